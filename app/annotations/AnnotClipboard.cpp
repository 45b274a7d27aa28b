/*
 * Turns annotations into an XML container and back, and carries that container over the system
 * clipboard. Writing marks the elements with the source page's index and size; reading makes the
 * annotations anew on a page's list, after which the caller moves them and records the undo steps.
 * Copying resets the paste offset, and each paste that reaches a page advances it. Whether the
 * clipboard holds annotations is remembered until its change signal arrives, while the paste
 * itself reads the clipboard afresh.
 */
#include "annotations/AnnotClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "IPDF_Annot.h"
#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotUndo.h"
#include "annotations/AnnotXmlFilter.h"
#include "annotations/AnnotItem.h"
#include "annotations/TextBoxText.h"
#include "IPDF_XmlElement.h"
#include "pdsdk.h"
#include "base/host/DocumentInterface.h"
#include "view/PageViewItem.h"
#include "view/PermissionGate.h"
#include "document/UndoManager.h"

namespace {

// Bit of the engine's permission word that allows changing annotations.
constexpr uint32_t kPermissionAnnotate = 0x20;

// The mark of the source page. While known is false no attribute is written at all, so a reader
// can tell a missing size from a real one.
struct PageOfCopy {
    int index = -1;
    float width = 0;
    float height = 0;
    bool known = false;
};

void MarkPage(IPDF_XmlElement* element, const PageOfCopy& page) {
    if (!page.known)
        return;
    if (page.index >= 0)
        element->SetAttributeInteger("PageIndex", page.index);
    element->SetAttributeFloat("PageWidth", page.width);
    element->SetAttributeFloat("PageHeight", page.height);
}

// False for a null annotation or a failed export; the caller then leaves out the popup as well.
bool AppendExport(IPDF_XmlElement* root, IPDF_Annot* annotation, const PageOfCopy& page) {
    XmlElementPtr element(annotation ? annotation->ExportXml() : nullptr);
    if (!element)
        return false;
    MarkPage(element.get(), page);
    root->AppendChild(element.get());
    return true;
}

}  // namespace

IPDF_Annot* AddAnnotFromXml(IPDF_XmlElement* element, IPDF_Document* engine, IPDF_AnnotList* list) {
    IPDF_Annot* annotation = element ? PDSDK_NewAnnotFromXML(element, engine) : nullptr;
    if (!annotation)
        return nullptr;
    // Whether the list took the annotation is judged by looking it up afterwards. One that is not
    // there is released here, as no caller learns of it.
    list->Append(annotation);
    if (list->IndexOf(annotation) < 0) {
        annotation->Release();
        return nullptr;
    }
    return annotation;
}

QByteArray WriteAnnotationContainer(const std::vector<IPDF_Annot*>& annotations, PageViewItem* item, int pageIndex) {
    XmlElementPtr root(PDSDK_NewXmlElement("", "Annots"));
    if (!root)
        return QByteArray();
    PageOfCopy page;
    if (IPDF_Page* engine = item ? item->GetPage() : nullptr) {
        page.index = pageIndex;
        page.width = engine->GetWidth();
        page.height = engine->GetHeight();
        page.known = true;
    }
    bool any = false;
    for (IPDF_Annot* annotation : annotations) {
        if (!AppendExport(root.get(), annotation, page))
            continue;
        any = true;
        if (IPDF_Annot* popup = annotation->GetPopup())
            AppendExport(root.get(), popup, page);
    }
    if (!any)
        return QByteArray();
    // The first call has no buffer and only yields the byte count; the second fills an array of
    // exactly that size.
    const int size = root->Serialize(nullptr, -1);
    if (size <= 0)
        return QByteArray();
    QByteArray bytes(size, '\0');
    root->Serialize(bytes.data(), size);
    return bytes;
}

std::vector<AddedAnnotation> AddAnnotationsFromContainer(PageViewItem* item, const QByteArray& container) {
    std::vector<AddedAnnotation> added;
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    IPDF_Document* engine = document ? document->GetPDFDocument() : nullptr;
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
    if (!engine || !list || container.isEmpty())
        return added;
    AnnotationContainer read = ReadAnnotationContainer(container.constData(), static_cast<int>(container.size()));
    for (PastedAnnotation& entry : read.annotations) {
        // The source page's height travels in the element's mark and is handed on, so that a paste
        // can allow for pages of different height.
        const float copiedHeight = entry.annotation->GetAttributeFloat("PageHeight");
        IPDF_Annot* annotation = AddAnnotFromXml(entry.annotation.get(), engine, list);
        // A refused annotation is skipped together with its popup; the remaining entries are still
        // added.
        if (!annotation)
            continue;
        LayOutTextFromContents(annotation, engine);
        IPDF_Annot* popup = AddAnnotFromXml(entry.popup.get(), engine, list);
        if (popup)
            annotation->SetPopup(popup);
        // The window is told once the text is laid out and the popup linked, but before the caller
        // moves the annotation.
        TellAnnotationAdded(item, annotation);
        added.push_back({annotation, popup, copiedHeight});
    }
    return added;
}

QByteArray AnnotClipboard::SerializeSelection(DocumentInterface* document) const {
    if (!document)
        return QByteArray();
    // When the current object is not a page item, current is null and the container is written
    // without page marks.
    int index = -1;
    auto* current = dynamic_cast<PageViewItem*>(document->GetCurrentPageObject(&index));
    std::vector<IPDF_Annot*> annotations;
    for (const SelectedAnnotationEntry& entry : SelectedAnnotations(document))
        annotations.push_back(entry.annotation);
    return WriteAnnotationContainer(annotations, current, index);
}

bool AnnotClipboard::Copy(DocumentInterface* document) {
    const QByteArray container = SerializeSelection(document);
    if (container.isEmpty())
        return false;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kAnnotClipboardMimeType), container);
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    offsetX_ = kPasteStep;
    offsetY_ = kPasteStep;
    return true;
}

namespace {

// Tests the permission word alone. PasteContainer asks MayMakeChange as well before it touches the
// page.
bool MayAnnotate(DocumentInterface* document) {
    IPDF_Document* engine = document ? document->GetPDFDocument() : nullptr;
    return engine && (engine->GetPermissions() & kPermissionAnnotate) != 0;
}

}  // namespace

AnnotClipboard::AnnotClipboard(AppHost& host) : host_(host) {
    // Each change only drops the remembered answer; the clipboard is asked again when the answer
    // is next needed.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboardWatch_ = QObject::connect(clipboard, &QClipboard::dataChanged, [this] { holdsAnnotations_.reset(); });
}

// The lambda captures this and was connected without a context object that would end the
// connection, so it must be cut here, or a later clipboard change would write into a destroyed
// object.
AnnotClipboard::~AnnotClipboard() { QObject::disconnect(clipboardWatch_); }

bool AnnotClipboard::HoldsAnnotations() {
    if (!holdsAnnotations_) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        holdsAnnotations_ = data && data->hasFormat(QString::fromLatin1(kAnnotClipboardMimeType));
    }
    return *holdsAnnotations_;
}

// The permission comes first, so the clipboard is not asked for a document that may not be
// annotated.
bool AnnotClipboard::CanPaste(DocumentInterface* document) { return MayAnnotate(document) && HoldsAnnotations(); }

int AnnotClipboard::Paste(DocumentInterface* document) {
    if (!document)
        return 0;
    // PasteContainer adds each new annotation to the selection, so the old one must go first for
    // the pasted ones to end up selected alone.
    ClearAnnotationSelection(document);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString type = QString::fromLatin1(kAnnotClipboardMimeType);
    if (!data || !data->hasFormat(type))
        return 0;
    return PasteContainer(document, data->data(type));
}

int AnnotClipboard::PasteContainer(DocumentInterface* document, const QByteArray& container) {
    if (!MayAnnotate(document) || !MayMakeChange(document, DocumentRight::AnnotateAndFill))
        return 0;
    int index = -1;
    auto* item = dynamic_cast<PageViewItem*>(document->GetCurrentPageObject(&index));
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    if (!page)
        return 0;
    UndoManager* undo = document->GetUndoManager();
    undo->BeginGroup(UndoNamePasteAnnots(), 1);
    const std::vector<AddedAnnotation> pasted = AddAnnotationsFromContainer(item, container);
    for (const AddedAnnotation& entry : pasted) {
        // The annotation keeps its distance from the top of the page.
        const float copiedHeight = entry.copiedPageHeight;
        // The page's y grows upwards, so the difference in height is added. From a page 792 high
        // to one 842 high the first paste moves up by 842 - 792 + 4 = 54. With no copied height
        // only the paste offset applies.
        const float dy = (copiedHeight > 0 ? page->GetHeight() - copiedHeight : 0) + offsetY_;
        entry.annotation->Move(offsetX_, dy);
        if (entry.popup)
            entry.popup->Move(offsetX_, dy);
        undo->AddAction(new AnnotAddUndo(host_, AnnotRef::Of(item, entry.annotation),
                                         entry.popup ? entry.popup->GetDict() : nullptr));
        // Keeps the others, so that the whole batch ends up selected.
        SelectAnnotation(item, entry.annotation, true);
    }
    undo->EndGroup();
    // After a copy the pastes are offset by (4, 4), (8, 0), (12, -4) and so on: each lands one
    // step further right and one step lower than the one before.
    offsetX_ += kPasteStep;
    offsetY_ -= kPasteStep;
    if (!pasted.empty())
        AfterAnnotationsChanged(item, true);
    return static_cast<int>(pasted.size());
}
