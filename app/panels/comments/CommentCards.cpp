/*
 * Decides which annotations the comment list shows and turns each into what its card displays: a
 * picture number, text, a byline and a sort key. These functions read the annotation afresh on
 * every call and store nothing, and a null annotation gives an empty or zero result. The page
 * group methods work on the stored card rectangles, which must have been laid out before heights
 * or moves mean anything.
 */
#include "panels/comments/CommentCards.h"

#include <cstring>

#include "IPDF_Annot.h"
#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"
#include "base/values/PdfDateTime.h"

namespace {

// Pictures of the panel-sized annotation tool icons (the annotation tools followed by the
// measuring tools), numbered from 1.
enum TypeImage : int {
    // The values are positions in the icon set, so the gaps belong to pictures not used here, and
    // 0 stays free to mean no picture.
    kHighlightImage = 1,
    kUnderlineImage = 2,
    kStrikeOutImage = 3,
    kLineImage = 5,
    kSquareImage = 7,
    kCircleImage = 8,
    kPolygonImage = 9,
    kPolyLineImage = 10,
    kNoteImage = 11,
    kTypewriterImage = 12,
    kTextBoxImage = 13,
    kCalloutImage = 14,
    kInkImage = 15,
    kDistanceImage = 17,
    kPerimeterImage = 18,
    kAreaImage = 19,
};

// /IT of a free text annotation.
constexpr int kTypewriterIntent = 1;
constexpr int kCalloutIntent = 2;

QString FormatCreationDate(const char* date) {
    if (!date || std::strlen(date) == 0)
        return {};
    const PdfDateTime value(date);
    // Fixed widths with leading zeros, the largest unit first, make comparing the strings the same
    // as comparing the times.
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", value.year, value.month, value.day, value.hour,
                             value.minute, value.second);
}

}  // namespace

int CommentPageGroup::CardsHeight() const {
    if (cards.empty())
        return 0;
    // Both edges are inclusive: a first top of 100 and a last bottom of 219 give 120. Gaps between
    // the cards are counted.
    return cards.back()->rect.bottom() - cards.front()->rect.top() + 1;
}

void CommentPageGroup::Translate(int dy) {
    rect.translate(0, dy);
    // Cards hold absolute rectangles and not offsets into the group, so they have to move along
    // with it.
    for (const auto& card : cards)
        card->rect.translate(0, dy);
}

CommentCard* CommentPageGroup::FindCard(const IPDF_Annot* annotation) const {
    for (const auto& card : cards) {
        // Compares addresses only, so the annotation is not read and may already be gone.
        if (card->annotation == annotation)
            return card.get();
    }
    return nullptr;
}

bool IsListedAnnotation(IPDF_Annot* annotation) {
    if (!annotation)
        return false;
    const int type = annotation->GetType();
    return type != kAnnotLink && type != kAnnotPopup;
}

std::vector<IPDF_Annot*> ListedAnnotations(IPDF_AnnotList* list) {
    std::vector<IPDF_Annot*> listed;
    const int count = list ? list->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        if (IPDF_Annot* annotation = list->GetAnnot(i); IsListedAnnotation(annotation))
            listed.push_back(annotation);
    }
    return listed;
}

int CommentTypeImage(IPDF_Annot* annotation) {
    // A null annotation takes the unknown type and so ends at 0.
    switch (annotation ? annotation->GetType() : kAnnotUnknown) {
    case kAnnotText: return kNoteImage;
    case kAnnotFreeText: {
        const int intent = annotation->GetFreeTextIntent();
        if (intent == kTypewriterIntent)
            return kTypewriterImage;
        // A free text with neither intent counts as a plain text box.
        return intent == kCalloutIntent ? kCalloutImage : kTextBoxImage;
    }
    case kAnnotLine: return annotation->GetMeasureIntent() == kMeasureRuler ? kDistanceImage : kLineImage;
    case kAnnotSquare: return kSquareImage;
    case kAnnotCircle: return kCircleImage;
    case kAnnotPolygon: return annotation->GetMeasureIntent() == kMeasureArea ? kAreaImage : kPolygonImage;
    case kAnnotPolyLine: return annotation->GetMeasureIntent() == kMeasurePerimeter ? kPerimeterImage : kPolyLineImage;
    case kAnnotInk: return kInkImage;
    case kAnnotHighlight: return kHighlightImage;
    case kAnnotUnderline: return kUnderlineImage;
    case kAnnotStrikeOut: return kStrikeOutImage;
    default: return 0;
    }
}

QString CommentText(IPDF_Annot* annotation) {
    const char16_t* text = annotation ? annotation->GetContents() : nullptr;
    return text ? QString::fromUtf16(text) : QString();
}

QString CommentByline(IPDF_Annot* annotation) {
    if (!annotation)
        return {};
    const char16_t* author = annotation->GetAuthor();
    const QString name = author ? QString::fromUtf16(author) : QString();
    const QString date = FormatCreationDate(annotation->GetDate(0));
    // With one part empty the sum is just the other part, without a stray comma.
    if (name.isEmpty() || date.isEmpty())
        return name + date;
    return name + QStringLiteral(", ") + date;
}

QString CommentDateKey(IPDF_Annot* annotation) {
    return annotation ? FormatCreationDate(annotation->GetDate(0)) : QString();
}

QString CommentPageTitle(int page) {
    // Pages are counted from 0 inside the program and from 1 for the user.
    return LoadLangString(strings::kAttachmentPage) + QStringLiteral(" %1").arg(page + 1);
}

bool CommentMatches(IPDF_Annot* annotation, const QString& search) {
    // The empty check is needed because QString::contains finds an empty string in every text.
    return !search.isEmpty() && CommentText(annotation).contains(search, Qt::CaseInsensitive);
}
