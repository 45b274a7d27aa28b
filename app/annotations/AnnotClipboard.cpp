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
#include "annotations/CVktEdt_AnnotItem.h"
#include "iVkt_XmlElement.h"
#include "pdsdk.h"
#include "shell/host/iVktEdt_Document.h"
#include "view/PageViewItem.h"
#include "view/UndoManager.h"

namespace {

// Bit of the engine's permission word that allows changing annotations.
constexpr uint32_t kPermissionAnnotate = 0x20;

struct PageOfCopy {
    int index = -1;
    float width = 0;
    float height = 0;
    bool known = false;
};

void MarkPage(iVkt_XmlElement* element, const PageOfCopy& page) {
    if (!page.known)
        return;
    if (page.index >= 0)
        element->SetAttributeInteger("PageIndex", page.index);
    element->SetAttributeFloat("PageWidth", page.width);
    element->SetAttributeFloat("PageHeight", page.height);
}

bool AppendExport(iVkt_XmlElement* root, IPDF_Annot* annotation, const PageOfCopy& page) {
    XmlElementPtr element(annotation ? annotation->ExportXml() : nullptr);
    if (!element)
        return false;
    MarkPage(element.get(), page);
    root->AppendChild(element.get());
    return true;
}

// The annotation of the element as a new annotation on the list, or null.
IPDF_Annot* AddFromXml(iVkt_XmlElement* element, IPDF_Document* engine, IPDF_AnnotList* list) {
    IPDF_Annot* annotation = element ? PDSDK_NewAnnotFromXML(element, engine) : nullptr;
    if (!annotation)
        return nullptr;
    list->Append(annotation);
    if (list->IndexOf(annotation) < 0) {
        annotation->Release();
        return nullptr;
    }
    return annotation;
}

}  // namespace

QByteArray AnnotClipboard::SerializeSelection(iVktEdt_Document* document) const {
    if (!document)
        return QByteArray();
    XmlElementPtr root(PDSDK_NewXmlElement("", "Annots"));
    if (!root)
        return QByteArray();
    PageOfCopy page;
    if (auto* current = dynamic_cast<PageViewItem*>(document->GetCurrentPageObject(&page.index))) {
        if (IPDF_Page* engine = current->GetPage()) {
            page.width = engine->GetWidth();
            page.height = engine->GetHeight();
            page.known = true;
        }
    }
    bool any = false;
    for (const SelectedAnnotationEntry& entry : SelectedAnnotations(document)) {
        IPDF_Annot* annotation = entry.annotation;
        if (!AppendExport(root.get(), annotation, page))
            continue;
        any = true;
        if (IPDF_Annot* popup = annotation->GetPopup())
            AppendExport(root.get(), popup, page);
    }
    if (!any)
        return QByteArray();
    const int size = root->Serialize(nullptr, -1);
    if (size <= 0)
        return QByteArray();
    QByteArray bytes(size, '\0');
    root->Serialize(bytes.data(), size);
    return bytes;
}

bool AnnotClipboard::Copy(iVktEdt_Document* document) {
    const QByteArray container = SerializeSelection(document);
    if (container.isEmpty())
        return false;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kAnnotClipboardMimeType), container);
    QGuiApplication::clipboard()->setMimeData(data);
    offsetX_ = kPasteStep;
    offsetY_ = kPasteStep;
    return true;
}

bool AnnotClipboard::CanPaste(iVktEdt_Document* document) {
    IPDF_Document* engine = document ? document->GetPDFDocument() : nullptr;
    return engine && (engine->GetPermissions() & kPermissionAnnotate) != 0;
}

int AnnotClipboard::Paste(iVktEdt_Document* document) {
    if (!document)
        return 0;
    ClearAnnotationSelection(document);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString type = QString::fromLatin1(kAnnotClipboardMimeType);
    if (!data || !data->hasFormat(type))
        return 0;
    return PasteContainer(document, data->data(type));
}

int AnnotClipboard::PasteContainer(iVktEdt_Document* document, const QByteArray& container) {
    if (!document || !CanPaste(document))
        return 0;
    AnnotationContainer read = ReadAnnotationContainer(container.constData(), container.size());
    std::vector<PastedAnnotation>& pasted = read.annotations;
    int index = -1;
    auto* item = dynamic_cast<PageViewItem*>(document->GetCurrentPageObject(&index));
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
    IPDF_Document* engine = document->GetPDFDocument();
    if (pasted.empty() || !list || !engine)
        return 0;
    UndoManager* undo = document->GetUndoManager();
    undo->BeginGroup(UndoNamePasteAnnots(), 1);
    int count = 0;
    for (PastedAnnotation& entry : pasted) {
        const float copiedHeight = entry.annotation->GetAttributeFloat("PageHeight");
        IPDF_Annot* annotation = AddFromXml(entry.annotation.get(), engine, list);
        if (!annotation)
            continue;
        // The annotation keeps its distance from the top of the page.
        const float dy = (copiedHeight > 0 ? page->GetHeight() - copiedHeight : 0) + offsetY_;
        annotation->Move(offsetX_, dy);
        IPDF_Annot* popup = AddFromXml(entry.popup.get(), engine, list);
        if (popup) {
            annotation->SetPopup(popup);
            popup->Move(offsetX_, dy);
        }
        undo->AddAction(new AnnotAddUndo(host_, AnnotRef::Of(item, annotation), popup ? popup->GetDict() : nullptr));
        TellAnnotationAdded(item, annotation);
        SelectAnnotation(item, annotation, true);
        ++count;
    }
    undo->EndGroup();
    offsetX_ += kPasteStep;
    offsetY_ -= kPasteStep;
    if (count > 0)
        AfterAnnotationsChanged(item, true);
    return count;
}
