// DialogLabel: a static text of the skinned dialogs, painted in one of their looks:
// a label (9 points, one line, trimmed with an ellipsis, left or right aligned as the label
// is), a section heading (10.5 points bold, followed by a thin rule to its right edge) or a
// read-only value (a label on a rounded box of the disabled-control colour). Colours come
// from the theme at every paint.
#pragma once

#include <QLabel>

class DialogLabel : public QLabel {
    Q_OBJECT
public:
    enum class Look { Label, Heading, ValueBox };
    static constexpr float kLabelPoints = 9.0f;
    static constexpr float kHeadingPoints = 10.5f;
    static constexpr int kRuleGap = 8;

    DialogLabel(const QString& text, Look look, QWidget* parent);

    Look GetLook() const { return look_; }
    // Where the heading's rule runs (empty for the other looks or without room).
    QLine HeadingRule() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
};
