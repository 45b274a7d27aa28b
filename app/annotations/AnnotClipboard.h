// AnnotClipboard: copying the selected annotations to the system clipboard under the
// program's own MIME type, and pasting them onto the current page of any open document.
//
// Successive pastes of one copy land further right each time (the paste offset), so that
// they do not cover each other; a new copy starts the offset again.
#pragma once

#include <QByteArray>
#include <QMetaObject>

#include <optional>
#include <vector>

class IPDF_Annot;
class IPDF_AnnotList;
class IPDF_Document;
class IPDF_XmlElement;
class PageViewItem;
class AppHost;
class DocumentInterface;

// The annotation the element describes, made anew on top of the list; null when there is no
// element or the engine refuses it.
IPDF_Annot* AddAnnotFromXml(IPDF_XmlElement* element, IPDF_Document* engine, IPDF_AnnotList* list);

// The container ("Annots") of the annotations, each followed by its popup, every element
// marked with the page's index and size when the page item is given; empty when none could be
// written out.
QByteArray WriteAnnotationContainer(const std::vector<IPDF_Annot*>& annotations, PageViewItem* page, int pageIndex);

// An annotation made anew from a container, with its popup (or null) and the height of the
// page it was written out from (0 when the container does not tell).
struct AddedAnnotation {
    IPDF_Annot* annotation;
    IPDF_Annot* popup;
    float copiedPageHeight;
};

// Makes the container's annotations anew on top of the page item's list, each with its popup
// linked, and tells the document window. They stand where they were written out: the caller
// moves them.
std::vector<AddedAnnotation> AddAnnotationsFromContainer(PageViewItem* item, const QByteArray& container);

// The MIME type of copied annotations.
inline constexpr char kAnnotClipboardMimeType[] = "application/x-norvanta-xml";

class AnnotClipboard {
public:
    static constexpr float kPasteStep = 4.0f;

    explicit AnnotClipboard(AppHost& host);
    ~AnnotClipboard();
    AnnotClipboard(const AnnotClipboard&) = delete;
    AnnotClipboard& operator=(const AnnotClipboard&) = delete;

    // The container of the selected annotations; empty when none is selected.
    QByteArray SerializeSelection(DocumentInterface* document) const;
    // Puts the selection on the clipboard; false when nothing was selected.
    bool Copy(DocumentInterface* document);
    // Whether the clipboard holds copied annotations and the document lets them be added.
    bool CanPaste(DocumentInterface* document);
    // Pastes the clipboard's annotations onto the document's current page; the number pasted.
    int Paste(DocumentInterface* document);
    // Pastes a container; the number pasted.
    int PasteContainer(DocumentInterface* document, const QByteArray& container);

private:
    // Whether the clipboard holds annotations. Asking the clipboard is a round
    // trip to the display server, and the paste command's state is asked on every
    // key: the answer is kept until the clipboard changes.
    bool HoldsAnnotations();

    AppHost& host_;
    std::optional<bool> holdsAnnotations_;
    QMetaObject::Connection clipboardWatch_;
    float offsetX_ = kPasteStep;
    float offsetY_ = kPasteStep;
};
