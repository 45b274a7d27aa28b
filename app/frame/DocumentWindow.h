// DocumentWindow: the window of one open document inside the main frame. It owns the document
// and its view, and asks whether to save a changed document before it closes.
#pragma once

#include <QWidget>

#include <memory>
#include <string>
#include <utility>

#include "cloud/UiConfig.h"

class PdfDocument;
class DocumentView;

class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    // The navigation panel of the window follows the UI configuration.
    explicit DocumentWindow(std::unique_ptr<PdfDocument> document, QWidget* parent = nullptr,
                            const UiConfigState& configuration = {});
    ~DocumentWindow() override;

    PdfDocument* GetActiveDocument() const { return document_.get(); }
    // The document window's view.
    DocumentView* GetDocumentView() const { return view_; }
    // The document's title, or the window's text without a document.
    QString GetTabTitle() const;
    // The views show the document's engine document again (after it was replaced).
    void ReloadView();

    // The close of the window: a changed document is saved first when the user wants it.
    // False when the window stays open (the user cancelled, or the save did not happen);
    // true once the document has been told it is closing.
    bool RequestClose();
    // The save question alone: true when the window may close (nothing changed, the user
    // said No, or the document was saved); false when the user cancelled or the save did
    // not happen.
    bool AskToSave();
    // Tells the document it is closing; nothing is asked.
    void CloseDocument();

    // The tool the window had when it was last left; empty for a window never left. A tool
    // belongs to its window: it comes back with it and stays out of the others.
    void RememberTool(std::string name) { tool_ = std::move(name); }
    const std::string& RememberedTool() const { return tool_; }

protected:
    // The view's first update, once the window is first shown at its place.
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<PdfDocument> document_;
    DocumentView* view_ = nullptr;
    bool updated_ = false;
    std::string tool_;
};
