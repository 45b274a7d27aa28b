// SpinEdit: the number box of the page-design and print dialogs. A self-drawn
// single-line edit with its own caret and selection, optional up and down buttons, an
// integer or one-decimal value with a range, and an optional unit text kept at its end.
//
// Typing is free while editing; the range is applied when the edit is committed (Enter or
// losing the focus), so a value whose first digits lie outside the range can be typed.
// Keys: printable text inserts, Backspace/Delete/Left/Right/Home/End edit, Ctrl+A selects
// the number, Up and Down step the value, Enter commits; Tab and Escape are left to the
// dialog. The editing keys come to the edit before the window's shortcuts.
#pragma once

#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class SpinEdit : public QWidget {
    Q_OBJECT
public:
    enum Alignment { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };
    enum Button { kNoButton = -1, kUpButton = 1, kDownButton = 2 };

    explicit SpinEdit(bool withButtons, QWidget* parent = nullptr);

    float GetValue() const;
    int GetIntValue() const;
    // The text without white space and unit characters at either end.
    QString GetText() const;
    // Out-of-range values are ignored; whole numbers show without decimals.
    void SetValue(float value);
    void SetIntValue(int value);
    // No range test.
    void SetText(const QString& text);
    void SetActive(bool active);
    bool IsActive() const { return active_; }

    void SetRange(int minimum, int maximum);
    void SetUnit(const QString& unit);
    void SetControlId(int id) { controlId_ = id; }
    void SetDigitsOnly(bool on) { digitsOnly_ = on; }
    void SetDecimal(bool on) { decimal_ = on; }
    void SetMask(bool on);
    void SetAlignment(Alignment alignment);
    // An explicit background; without one the window background of the theme is used.
    void SetBackgroundColor(uint32_t argb);

    // The full shown text, unit included.
    const QString& ShownText() const { return text_; }
    int CaretPosition() const { return caret_; }
    int SelectionAnchor() const { return anchor_; }
    QRect TextRect() const { return textRect_; }
    QRect UpButtonRect() const { return upRect_; }
    QRect DownButtonRect() const { return downRect_; }
    bool IsHovered() const { return hovered_; }
    Button HotButton() const { return hotButton_; }

signals:
    // Every change of the text, with the control id.
    void Changed(int controlId);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    static bool IsEditingKey(const QKeyEvent& key);
    // Selects the number, the unit left out.
    void SelectAll();
    QString Trimmed(const QString& text) const;
    QString Format(float value) const;
    QString DisplayText() const;
    void SetShownText(const QString& text);
    void MeasureCharBoxes();
    QRect CaretLine(int position) const;
    int HitTestChar(QPoint point);
    Button ButtonAt(QPoint point) const;
    bool HasSelection() const { return anchor_ >= 0 && anchor_ != caret_; }
    void DeleteSelection();
    void AfterEdit(const QString& candidate, int newCaret);
    void Step(int direction);
    void Commit();
    void PlaceCaret(int position);
    void RemoveCaret();

    QString text_;
    QString unit_;
    int minimum_ = -1000;
    int maximum_ = 1000;
    int controlId_ = 0;
    bool digitsOnly_ = false;
    bool decimal_ = false;
    bool mask_ = false;
    bool buttons_ = false;
    bool active_ = true;
    bool hovered_ = false;
    Button hotButton_ = kNoButton;
    Button pressedButton_ = kNoButton;
    QRect textRect_, upRect_, downRect_;
    int caret_ = -1;
    int anchor_ = -1;
    bool caretShown_ = false;
    std::vector<QRect> boxes_;
    std::optional<uint32_t> background_;
    Alignment alignment_ = kAlignLeft;
    QTimer blink_;
};
