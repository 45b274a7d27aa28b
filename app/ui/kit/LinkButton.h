// LinkButton: a button drawn as its text, underlined, in the accent colour unless
// the owner sets another. It is pressed with the pointer or, while focused, with Space.
#pragma once

#include <QAbstractButton>

#include <cstdint>
#include <optional>

class LinkButton : public QAbstractButton {
public:
    explicit LinkButton(QWidget* parent = nullptr);

    void SetTextColor(uint32_t argb);
    uint32_t TextColor() const;
    void SetUnderline(bool underline);
    // Draws the text on one line instead of breaking it at words.
    void SetSingleLine(bool singleLine);
    bool WasPressed() const { return pressedOnce_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::optional<uint32_t> textColor_;
    bool underline_ = true;
    bool singleLine_ = false;
    bool pressedOnce_ = false;
};
