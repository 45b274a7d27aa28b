// The cards of the comment list: one card per listed annotation of a page, the cards of a
// page under one page group, and what a card shows and how it is looked up. Links and popups
// are never listed. Cards keep the engine's annotations without owning them; the list drops a
// card when its annotation leaves the page.
#pragma once

#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class IPDF_Annot;
class IPDF_AnnotList;
class QImage;

struct CommentCard {
    int page = -1;  // set on the copies in the search result only
    IPDF_Annot* annotation = nullptr;
    QRect rect;
    bool pressed = false;
    bool hovered = false;
    bool selected = false;
    bool deleteShown = false;
    bool deleteHot = false;
    bool deletePressed = false;
    const QImage* typeImage = nullptr;  // owned by the theme
};

struct CommentPageGroup {
    static constexpr int kHeaderHeight = 60;

    int page = 0;
    bool expanded = true;
    int width = 0;
    QRect rect;
    bool chevronHot = false;
    bool chevronPressed = false;
    std::vector<std::unique_ptr<CommentCard>> cards;

    QRect HeaderRect() const { return {rect.left(), rect.top(), rect.width(), kHeaderHeight}; }
    // The bottom of what shows: the header alone while collapsed.
    int EffectiveBottom() const { return expanded ? rect.bottom() : rect.top() + kHeaderHeight - 1; }
    // The height of the cards from the first card's top to the last card's bottom; 0 without.
    int CardsHeight() const;
    // Moves the group and its cards.
    void Translate(int dy);
    CommentCard* FindCard(const IPDF_Annot* annotation) const;
};

// Every annotation type but links and popups is listed.
bool IsListedAnnotation(IPDF_Annot* annotation);
// The listed annotations of a page in the order of its list; empty for a missing list.
std::vector<IPDF_Annot*> ListedAnnotations(IPDF_AnnotList* list);
// The picture of the annotation's type: its number in the panel-sized annotation tool icons
// (from 1), 0 for types without one.
int CommentTypeImage(IPDF_Annot* annotation);
// The annotation's text; empty when it has none.
QString CommentText(IPDF_Annot* annotation);
// "author, yyyy-mm-dd hh:mm:ss" of the creation date (the date alone without an author, the
// author alone without a date).
QString CommentByline(IPDF_Annot* annotation);
// What the list sorts comments by: the creation date as "yyyy-mm-dd hh:mm:ss", which orders
// as text; empty without a date.
QString CommentDateKey(IPDF_Annot* annotation);
// The header of a page's group: "Page" and the page number.
QString CommentPageTitle(int page);
// Whether the annotation's text holds the search text, letter case aside; the empty search
// matches nothing.
bool CommentMatches(IPDF_Annot* annotation, const QString& search);
