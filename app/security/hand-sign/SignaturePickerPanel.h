// SignaturePickerPanel: the drop-down of the sign button while the hand-signature tool is
// current: the stored signatures as picture tiles (newest first), a hint, and Create, which
// opens "New Signature". Choosing a picture, or creating one, hands its file to onChosen.
// It hides on Esc, on losing the activation, on a press outside it and when the mouse, having
// been inside, leaves it.
#pragma once

#include <QWidget>

#include <array>
#include <functional>

#include "security/hand-sign/HandSignatureStore.h"

class PushButton;
class SignatureSlotButton;

class SignaturePickerPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 288;
    static constexpr int kSlotHeight = 64;
    static constexpr int kSlotGap = 8;

    SignaturePickerPanel(HandSignatureStore store, std::function<void(const QString&)> onChosen);

    // Reads the store again and lays the panel out for what it holds.
    void Reload();
    int Count() const { return count_; }
    SignatureSlotButton* Slot(int index) const { return slots_[static_cast<size_t>(index)]; }
    PushButton* CreateButton() const { return create_; }
    // Replaces the New Signature dialog (for tests): answers the new file, empty for none.
    void SetCreator(std::function<QString()> create) { create_signature_ = std::move(create); }
    // Where the hint above "Create" is written, and the room its wrapped text takes there.
    QRect HintRect() const;
    QRect HintTextBounds() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Choose(int index);
    void CreateSignature();
    QFont HintFont() const;
    // The hint's height at the panel's font, with a gap above the button.
    int HintHeight() const;

    HandSignatureStore store_;
    std::function<void(const QString&)> onChosen_;
    std::function<QString()> create_signature_;
    std::array<SignatureSlotButton*, HandSignatureStore::kSlots> slots_{};
    PushButton* create_;
    int count_ = 0;
    bool entered_ = false;
    bool creating_ = false;
};
