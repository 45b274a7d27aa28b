/*
 * Handles the mouse on signature fields and marks the unsigned ones on the page. The mouse methods
 * first ask ToolAllows, then a release or a double click goes to ShowDetails, which either shows
 * the matching signature or starts signing in the field's rectangle. Fields are matched to widgets
 * by full name and page, both there and in IsSigned, which decides whether DrawOnPage paints its
 * mark. The handler keeps no state but the host, so signatures are looked up afresh each time.
 */
#include "annotations/signatures/SignatureWidgetHandler.h"

#include <QMessageBox>
#include <QPainter>

#include <cstring>
#include <strings.h>

#include "IPDF_Annot.h"
#include "IPDF_Document.h"
#include "base/host/DocumentWindowPanels.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "base/host/ToolInterface.h"
#include "security/signatures/SignatureDetailsDialog.h"
#include "security/signatures/SignatureTexts.h"
#include "security/signatures/UserDigitalIds.h"
#include "view/PdfView.h"
#include "view/PdfViewSignatures.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

namespace {

const QColor kFrameColor(150, 170, 200);
const QColor kTagColor(240, 148, 60);
constexpr int kTagWidth = 36;
constexpr int kTagHeight = 14;
constexpr int kTagTextPixels = 10;

IPDF_Document* EngineOf(PageViewItem* item) {
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    return document ? document->GetPDFDocument() : nullptr;
}

// A field is the widget's when the names agree and the page is the widget's (or unknown).
bool SameField(const QString& field, int page, IPDF_Annot* widget, int widgetPage) {
    // A widget without a name matches no field.
    const char16_t* name = widget->GetFieldFullName();
    return name && field == QString::fromStdU16String(name) && (page < 0 || page == widgetPage);
}

}  // namespace

int SignatureWidgetHandler::GetId() { return kAnnotWidget; }

// The id stands for widgets of every kind; this test narrows them to signature fields.
bool SignatureWidgetHandler::Accepts(IPDF_Annot* annotation) { return annotation && annotation->IsSignatureWidget(); }

// The engine is asked by field index, not by widget, so the document's signature fields are walked
// until one matches. DrawOnPage calls this at each draw, so work added here slows painting.
// Without a document or widget the answer is false.
bool SignatureWidgetHandler::IsSigned(PageViewItem* item, IPDF_Annot* widget) {
    IPDF_Document* engine = EngineOf(item);
    if (!engine || !widget)
        return false;
    const int count = engine->CountSignatureFields();
    for (int i = 0; i < count; ++i) {
        PDSDK_SignatureInfo info;
        // The engine gives information only for a field that holds a signature.
        if (engine->GetSignatureInfo(i, &info) == 0 && SameField(QString::fromStdU16String(info.SignatureFieldName),
                                                                 info.SignaturePageIndex, widget, item->GetIndex()))
            return true;
    }
    return false;
}

// No tool, or a tool without a name, counts as allowed. The names are compared without regard to
// case.
bool SignatureWidgetHandler::ToolAllows() {
    ToolInterface* tool = host_.GetCurrentTool();
    const char* name = tool ? tool->GetName() : nullptr;
    return !name || strcasecmp(name, "Hand") == 0 || strcasecmp(name, "SelectText") == 0;
}

// The press is only claimed; the action waits for the release, which checks the tool again.
int SignatureWidgetHandler::OnLButtonDown(PageViewItem* item, IPDF_Annot* annotation, uint32_t, IntPoint) {
    return item && annotation && ToolAllows() ? 1 : 0;
}

int SignatureWidgetHandler::OnLButtonUp(PageViewItem* item, IPDF_Annot* annotation, uint32_t, IntPoint) {
    if (!item || !annotation || !ToolAllows())
        return 0;
    ShowDetails(item, annotation, false);
    return 1;
}

int SignatureWidgetHandler::OnLButtonDblClk(PageViewItem* item, IPDF_Annot* annotation, uint32_t, IntPoint) {
    if (!item || !annotation || !ToolAllows())
        return 0;
    ShowDetails(item, annotation, true);
    return 1;
}

// The move is claimed even when there is no view whose cursor could change.
int SignatureWidgetHandler::OnMouseMove(PageViewItem* item, IPDF_Annot* annotation, uint32_t, IntPoint) {
    if (!item || !annotation || !ToolAllows())
        return 0;
    ViewHost* view = item->GetViewHost();
    if (view && view->GetView())
        view->GetView()->setCursor(Qt::PointingHandCursor);
    return 1;
}

void SignatureWidgetHandler::ShowDetails(PageViewItem* item, IPDF_Annot* widget, bool properties) {
    IPDF_Document* engine = EngineOf(item);
    if (!engine)
        return;
    ViewHost* view = item->GetViewHost();
    QWidget* parent = view && view->GetView() ? view->GetView()->window() : nullptr;
    // The signatures are checked anew on every call, so the dialog shows the present state of the
    // document. The first match ends the search, and exec blocks until the dialog is closed.
    for (const DocumentSignature& signature : CheckDocumentSignatures(engine, UserTrustSources())) {
        if (!SameField(signature.fieldName, signature.pageIndex, widget, item->GetIndex()))
            continue;
        const auto which =
            properties ? SignatureDetailsDialog::Which::Properties : SignatureDetailsDialog::Which::Validation;
        SignatureDetailsDialog(which, signature, parent).exec();
        return;
    }
    // A field that holds no signature yet is signed where it stands, on a click; the double
    // click that follows a click has nothing more to do.
    if (properties)
        return;
    PdfView* pageView = view ? view->GetView() : nullptr;
    // Page space has y growing upwards, so the bottom goes in as the first corner to give the
    // QRectF a height that is not negative.
    const PageRect r = widget->GetRect();
    if (pageView && item->GetIndex() >= 0) {
        pageView->ShowRightPanel(true, right_panel::kSignatures);
        SignPageOnCopy(*pageView, item->GetIndex(), QRectF(QPointF(r.left, r.bottom), QPointF(r.right, r.top)),
                       SigningKind::Sign);
        return;
    }
    using namespace signature_texts;
    // Reached only when there is no view to sign in or the item has no valid page index.
    QMessageBox::information(parent, SignatureText(kDigitalSignatureTitle), SignatureText(kFieldNotSigned));
}

void SignatureWidgetHandler::DrawOnPage(PageViewItem* item, IPDF_Annot* annotation, QPainter* painter) {
    if (!item || !annotation || !painter || IsSigned(item, annotation))
        return;
    const PageRect r = annotation->GetRect();
    // The frame is laid out in device pixels, so its line and the tag keep their size at any zoom.
    const IntRect shown = item->PageToDeviceRect(FloatRect{r.left, r.bottom, r.right, r.top});
    // A field without any area on the screen gets no frame and no tag.
    if (shown.right <= shown.left || shown.bottom <= shown.top)
        return;
    // Pen, brush and font are changed below; restore hands the painter back as it came, so an
    // early return between the two would leak them into later drawing.
    painter->save();
    painter->setPen(QPen(kFrameColor, 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    // QRect built from two points includes the second one, hence the minus 1: 10 to 110 gives a
    // width of 100.
    painter->drawRect(QRect(QPoint(shown.left, shown.top), QPoint(shown.right - 1, shown.bottom - 1)));
    // The tag has a fixed size and is not clipped to the field, so it can reach beyond a very
    // small one.
    const QRect tag(shown.left, shown.top, kTagWidth, kTagHeight);
    painter->fillRect(tag, kTagColor);
    QFont font = painter->font();
    font.setBold(true);
    font.setPixelSize(kTagTextPixels);
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(tag, Qt::AlignCenter, QStringLiteral("SIGN"));
    painter->restore();
}
