// AdvancedSearchDialog: the advanced search window. It searches the current document, all open
// documents or the PDF files of a folder (and every folder below it) for a text, and lists
// each document with matches and each match; a click on one opens the document and shows the
// match in its page view. Its two pages take turns: the options, then the results. Closing
// the window only hides it; a search goes on while it is hidden.
#pragma once

#include <QDialog>

#include <functional>
#include <vector>

#include "base/engine/SearchCopy.h"

class AdvancedSearchOptionsDialog;
class AdvancedSearchResultsDialog;
class AppHost;
class DocumentInterface;

// What the panel asks the advanced search window to search.
struct AdvancedSearchRequest {
    QString text;
    QString folder;
    bool currentDocument = false;
    bool allOpenDocuments = false;
};

class AdvancedSearchDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kResultsHeight = 460;

    using DocumentList = std::function<std::vector<DocumentInterface*>()>;

    // The host must outlive the window.
    AdvancedSearchDialog(AppHost& host, DocumentList openDocuments, QWidget* parent = nullptr);
    ~AdvancedSearchDialog() override;

    // Puts the request on the options page and starts its search.
    void StartRequest(const AdvancedSearchRequest& request);
    // Starts a search from the options page.
    void Start();

    AdvancedSearchOptionsDialog* Options() const { return options_; }
    AdvancedSearchResultsDialog* Results() const { return results_; }

private:
    // What the chosen place to search names, as the results page shows it.
    QString LocationText() const;
    // Shows one match: opens its document and points its page view at it.
    void ShowMatch(const QString& path, int page, const std::vector<PageRect>& rects);
    void ShowOptions();

    AppHost& host_;
    DocumentList openDocuments_;
    AdvancedSearchOptionsDialog* options_;
    AdvancedSearchResultsDialog* results_;
    // Copies of open documents that cannot be read from their files as they are.
    SearchCopy copies_;
};
