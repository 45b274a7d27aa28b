// DocumentView: the view of one document window. It holds the reading view (navigation
// panel, page view, right panel) over its whole area and, in page-organiser mode, the page
// organiser in its place; the mode is one for every document window, and each window follows
// it when it becomes active. The view forwards the document window's commands to the page
// view, deletes the selected annotations, opens the search panel's replace page, answers the
// commands' check marks and enabled states, and takes F11 and Escape for full screen.
#pragma once

#include <QWidget>

#include "cloud/UiConfig.h"
#include "pages/PageImageFiles.h"
#include "view/ViewCommandStates.h"

class AppHostCore;
class PdfDocument;
class ThumbnailsPanel;
class PdfView;
class ReadingPane;

class DocumentView : public QWidget {
    Q_OBJECT
public:
    // The document and the host must outlive the view; the navigation panel follows the UI
    // configuration.
    DocumentView(PdfDocument* document, AppHostCore& host, QWidget* parent = nullptr,
                 const UiConfigState& configuration = {});

    PdfDocument* GetDocument() const { return document_; }
    ReadingPane* ReadingView() const { return readingView_; }
    // The page view of the reading view; null without one.
    PdfView* GetPDFView() const;

    // The page organiser; null until the organiser mode first showed in this window.
    ThumbnailsPanel* Organizer() const { return organizer_; }
    bool IsOrganizerShown() const;

    // The first update, once the window has its place: the reading view lays itself out and
    // the page view shows the document, in the mode of the moment.
    void OnInitialUpdate();
    // The document window became active (or inactive): it shows the mode of the moment.
    void OnActivateView(bool active);
    // The reading view, for every document window from now on.
    void ShowDocumentMode();
    // The page organiser (made on first use), for every document window from now on; the
    // hand tool is the current tool.
    void ShowPageOrganizerMode();
    // After the document was saved or reloaded: the page view and the organiser show the new
    // engine document.
    void RefreshAllPanels();
    // A 1-based page number to go to; numbers outside the document are ignored.
    void OnGoToPageNumber(int pageNumber);
    // Runs a command of the document window or forwards it to the page view; false when
    // nothing handled it.
    bool OnCommand(int id);
    CommandUpdate UpdateCommand(int id) const;
    // Asks for the properties of a new blank document and opens it in a window of its own.
    void OnNewBlankDocument();
    // Exports the document as it is shown as images of that format.
    void ExportImages(ImageFormat format);
    // The formats of the export, as a menu at the pointer.
    void ShowExportImagesMenu();
    // Whether the look at a signed document's signatures is still to come in this window.
    bool IsSignatureCheckPending() const { return signatureCheckPending_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Tells about the signatures of a signed document and opens the signatures page when the
    // user asks for it.
    void OnSignatureCheck();
    void CreateOrganizer();
    // Edit > Replace: the navigation panel opens its search panel on the replace page.
    void OpenReplacePanel();
    // Commands of the reading view that do nothing while the organiser is in front.
    static bool IsReadingOnlyCommand(int id);

    PdfDocument* document_;
    AppHostCore& host_;
    ReadingPane* readingView_;
    ThumbnailsPanel* organizer_ = nullptr;
    bool signatureCheckPending_ = false;
};
