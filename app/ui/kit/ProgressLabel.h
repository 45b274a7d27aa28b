// ProgressLabel: the text line of the progress window, drawn in the dialog body
// text colour on the window's own background, cut with an ellipsis where it does not fit.
#pragma once

#include <QWidget>

class ProgressLabel : public QWidget {
public:
    explicit ProgressLabel(QWidget* parent = nullptr);

    void SetText(const QString& text);
    const QString& Text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};
