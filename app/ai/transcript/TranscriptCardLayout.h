// Where the parts of the transcript's card go at a given content width. The icon, title, badge and
// description boxes are relative to the card's content origin (kCardTextLeft, or kCardWelcomeLeft
// for the welcome layout, and kCardInset below the card top); button boxes are relative to
// (kCardWelcomeLeft, card top + kCardInset) whatever the kind.
#pragma once

#include <QFont>
#include <QRect>

#include <vector>

#include "ai/transcript/TranscriptCard.h"

class QTextDocument;

inline constexpr int kCardWelcomeLeft = 25;
inline constexpr int kCardTextLeft = 41;
inline constexpr int kCardInset = 12;
inline constexpr int kCardMaxButtons = 2;
inline constexpr int kCardMinHeight = 44;

struct CardFonts {
    QFont caption;  // welcome description
    QFont label;    // button labels
    QFont title;    // welcome title
};

struct TranscriptCardLayout {
    int height = 0;
    QRect icon;
    QRect title;  // welcome title, or the title line of other kinds
    QRect badge;
    QRect badgeTitle;     // the document's name in the badge
    QRect badgeSubtitle;  // the line about the file under it, wrapped
    QRect description;    // welcome description, or where the formatted body sits
    std::vector<QRect> buttons;
};

// Lays the card out in a content width; the body of kinds other than welcome is written into
// body (formatted like an answer) and placed in the description box.
TranscriptCardLayout LayoutCard(const TranscriptCard& card, int contentWidth, const CardFonts& fonts,
                                QTextDocument& body);
// Panel face fonts at the caption and label sizes of the current style.
CardFonts CardFontsOfStyle();
