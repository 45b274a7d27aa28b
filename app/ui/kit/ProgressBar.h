// ProgressBar: the owner-drawn progress bar of the kit, a capsule filled from the
// left in the accent on a track capsule, with an optional centred percentage. It takes its
// colours from the theme at every paint and keeps none of its own.
#pragma once

#include <QWidget>

class ProgressBar : public QWidget {
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    void SetRange32(int lower, int upper);
    int Lower() const { return lower_; }
    int Upper() const { return upper_; }
    // Each answers the value it replaces.
    int SetStep(int step);
    int SetPos(int position);
    int GetPos() const { return position_; }
    void SetShowPercent(bool show);
    bool ShowsPercent() const { return showPercent_; }

    // The share of the range reached, in whole percent (truncated); 0 for an empty range.
    static int PercentOf(int lower, int upper, int position);
    // The width of the filled capsule: the reached share of the width, never narrower than
    // the bar is high (a circle at the left end) nor wider than the bar.
    static int FilledWidth(int lower, int upper, int position, int width, int height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int lower_ = 0;
    int upper_ = 100;
    int step_ = 10;
    int position_ = 0;
    bool showPercent_ = false;
};
