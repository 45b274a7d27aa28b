// PlacedSignaturePopup: the small bar shown beside a placed signature after a click on it.
// Copy puts a copy of the signature beside it; Delete removes the signature. A press outside,
// Esc or losing the activation hide it.
#pragma once

#include <QWidget>

#include <functional>

class PushButton;

class PlacedSignaturePopup : public QWidget {
    Q_OBJECT
public:
    PlacedSignaturePopup(std::function<void()> onCopy, std::function<void()> onDelete);

    PushButton* DeleteButton() const { return delete_; }
    PushButton* CopyButton() const { return copy_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> onCopy_;
    std::function<void()> onDelete_;
    PushButton* copy_;
    PushButton* delete_;
};
