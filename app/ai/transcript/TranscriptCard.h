// The one card the transcript can show below its entries: the welcome of a mode, a notice or a
// warning, with at most two buttons whose action codes the panel gives meaning to.
#pragma once

#include <QString>

#include <vector>

inline constexpr int kCardNotice = 0;
inline constexpr int kCardWarning = 1;
inline constexpr int kCardWelcome = 2;  // centred icon, title, document badge, description

struct CardButton {
    QString label;
    int action = 0;
    bool primary = false;   // filled with the accent colour
    bool vertical = false;  // read from the first button: buttons stacked full width
};

struct TranscriptCard {
    int kind = kCardNotice;
    QString title;
    QString body;        // Markdown subset of answers, plain text in the welcome layout
    QString badgeTitle;  // first line of the document badge; empty hides the badge
    QString badgeSubtitle;
    std::vector<CardButton> buttons;
    bool muted = false;  // the body in the small secondary text

    bool HasText() const { return !title.isEmpty() || !body.isEmpty() || !badgeTitle.isEmpty(); }
};
