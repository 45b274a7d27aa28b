// PageStepper: steps through the pages of a preview with four buttons (first,
// previous, next, last) around a centred page number. Every button step emits Stepped();
// the owner reads the new page from CurrentPage(). Buttons are reached with Tab and pressed
// with Space; Escape goes on to the dialog that hosts the stepper.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

#include "ui/IconList.h"

class QAbstractButton;

class PageStepper : public QWidget {
    Q_OBJECT
public:
    enum Button : int { kFirst = 0, kPrevious = 1, kNext = 2, kLast = 3 };
    static constexpr int kWidth = 249;
    static constexpr int kHeight = 32;

    explicit PageStepper(QWidget* parent = nullptr);

    // Sets how many pages there are and which buttons lead anywhere; with no pages every
    // button is disabled and the page field is empty.
    void SetPageCount(int count);
    int PageCount() const { return pageCount_; }
    // Takes a 0-based page inside the count and shows it; other values are ignored. Neither
    // the buttons nor the owner hear of it.
    void SetCurrentPage(int index);
    int CurrentPage() const { return currentPage_; }
    // The plate colour; the window background of the theme until one is set.
    void SetBackgroundColor(uint32_t argb);

    QAbstractButton* StepButton(Button which) const { return buttons_[which]; }
    // What the page field shows: the 1-based current page, empty without pages.
    const QString& PageText() const { return pageText_; }

    void First();
    void Previous();
    void Next();
    void Last();

signals:
    void Stepped();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SetButtonStates(bool first, bool previous, bool next, bool last);
    void ShowCurrentPage();
    void FinishStep();

    std::array<QAbstractButton*, 4> buttons_{};
    QString pageText_;
    IconList icons_;
    std::optional<uint32_t> background_;
    int pageCount_ = 0;
    int currentPage_ = 0;
};
