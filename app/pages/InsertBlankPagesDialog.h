// InsertBlankPagesDialog: asks how many blank pages to insert, from 1 to kMaximumPages, in a
// number box with step buttons. It has OK alone; the close box and Escape cancel. OK refuses
// an amount outside the limits and says which amounts it takes.
#pragma once

#include "pages/PageDialogFrame.h"

class SpinEdit;

class InsertBlankPagesDialog : public PageDialogFrame {
    Q_OBJECT
public:
    static constexpr int kDialogId = 405;
    static constexpr int kAmountEditId = 1166;
    static constexpr int kMaximumPages = 1000;

    explicit InsertBlankPagesDialog(QWidget* parent = nullptr);

    // After OK: the number of pages, 1 to kMaximumPages.
    int PageAmount() const { return amount_; }

    SpinEdit* AmountEdit() const { return edit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void OnOk() override;

private:
    int amount_ = 1;
    SpinEdit* edit_ = nullptr;
};
