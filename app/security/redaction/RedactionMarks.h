// Pending redaction marks: /Redact annotations on the pages (or squares this program tagged
// as marks) that stay until they are applied. They are saved with the document and found
// again by walking the pages' annotation lists, so marks made by other programs count too.
#pragma once

#include <QString>

#include <vector>

#include "pdsdk_types.h"
#include "security/redaction/RedactionAppearance.h"

class IPDF_Annot;
class IPDF_Page;
class DocumentInterface;

namespace redaction {

// The subject of a mark this program makes, and of the black box left where a cover block
// could not be written (never a mark again).
inline constexpr char16_t kMarkSubject[] = u"Pelcaro-Redact";
inline constexpr char16_t kBlackBoxSubject[] = u"Pelcaro-Redacted";
// The outline of a mark.
inline constexpr int kMarkBorderColor = WindowsRgb(242, 105, 105);
inline constexpr float kMarkOpacity = 0.62f;

}  // namespace redaction

// How a mark was made: a dragged area, selected text, a search find, a whole page or an
// image. Kept in the mark, so that lists name it after reopening too.
enum class RedactMarkKind { Area, Text, Search, Page, Image };

// One pending mark as the lists show it.
struct RedactMarkEntry {
    int pageIndex = 0;
    int annotIndex = 0;
    IPDF_Annot* annot = nullptr;  // owned by the page's list; valid until the list changes
    PageRect rect{};              // page space, left <= right and bottom <= top
    QString text;                 // the overlay text applying writes on its cover block
    RedactMarkKind kind = RedactMarkKind::Area;
};

// What a list calls a mark of that kind ("Area", "Text", "Search result", ...).
QString RedactMarkKindName(RedactMarkKind kind);

PageRect NormalizedRect(PageRect rect);

bool IsRedactionMark(IPDF_Annot* annot);

// Makes a mark of the kind over the rectangle (page space, any corner order) on the page of
// the document, with the appearance's fill and overlay text; marks the document modified.
// Null when the page has no annotation list or the annotation cannot be made. A mark made
// without a kind over the whole visible page counts as a page mark.
IPDF_Annot* CreateRedactionMark(DocumentInterface& document, IPDF_Page* page, PageRect rect,
                                const RedactionAppearance& appearance, RedactMarkKind kind = RedactMarkKind::Area);
// The kind a mark was made as.
RedactMarkKind RedactionMarkKind(IPDF_Annot* annot, IPDF_Page* page);

// The rectangle that covers exactly what the page shows: its crop box in the page's own
// space, whatever its origin and rotation.
PageRect VisiblePageRect(IPDF_Page* page);

// How many pages the marks lie on.
int CountMarkedPages(const std::vector<RedactMarkEntry>& marks);

// Every pending mark of the document in page order and, within a page, in list order.
std::vector<RedactMarkEntry> CollectRedactionMarks(DocumentInterface* document);
// The marks of one page's annotation list.
std::vector<RedactMarkEntry> CollectPageMarks(IPDF_Page* page, int pageIndex);

QString GetRedactionMarkText(IPDF_Annot* annot);
void SetRedactionMarkText(IPDF_Annot* annot, const QString& text);
// Sets a mark's fill (a Windows colour value); the empty swatch changes nothing.
void SetRedactionMarkFill(IPDF_Annot* annot, int fillColor);

// Removes one mark from the page it lies on; false when it is on no page of the document.
bool RemoveRedactionMark(DocumentInterface* document, IPDF_Annot* annot);
// Removes every mark of the document and, when there were any, clears its undo history;
// answers how many went.
int ClearRedactionMarks(DocumentInterface* document);
