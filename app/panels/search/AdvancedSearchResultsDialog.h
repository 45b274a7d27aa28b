// AdvancedSearchResultsDialog: the results page of the advanced search window: what is searched
// for and where, the counts, the results tree and a button that stops the running search or
// goes back to the options. It runs the search on a worker and takes its documents, matches
// and password questions on the user-interface thread, in the order the worker found them.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "panels/search/AdvancedSearchWorker.h"
#include "document/DocumentServices.h"

class AdvancedSearchWorker;
class PushButton;
class QLabel;
class SearchResultTree;

class AdvancedSearchResultsDialog : public QWidget {
    Q_OBJECT
public:
    // Asks for the password of a file; wrongBefore after a wrong one.
    using PasswordPrompt = std::function<PasswordAnswer(const QString& path, bool wrongBefore)>;

    explicit AdvancedSearchResultsDialog(QWidget* parent = nullptr);
    ~AdvancedSearchResultsDialog() override;

    // Starts a search of the sources, then of the PDF files under the folder (when not empty).
    void StartSearch(const QString& text, const QString& location, bool matchCase, bool wholeWord,
                     std::vector<AdvancedSearchSource> sources, const QString& folder);
    // Ends a running search; the results found stay.
    void StopSearch();
    // "Stop" while a search runs, else back to the options.
    void OnNewSearch();
    void SetPasswordPrompt(PasswordPrompt prompt) { prompt_ = std::move(prompt); }

    bool IsRunning() const { return running_; }
    // The documents with at least one match, as the count line shows them.
    int DocumentCount() const { return matchedDocuments_; }
    int InstanceCount() const { return instances_; }
    SearchResultTree* Tree() const { return tree_; }
    PushButton* NewSearchButton() const { return button_; }
    QString CountText() const;
    QString LocationText() const;
    // The header line: the template filled with the search text.
    QString HeaderText() const;

signals:
    // New Search while no search runs: the options page comes back.
    void BackToOptions();
    // The search ran through everything.
    void SearchFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The user's password for the file, asked for the running search.
    std::optional<std::string> AskPassword(const QString& path, bool wrongBefore);
    void OnDocumentOpened(int documents);
    void OnHit(const QString& path, FindHit hit);
    void OnFinished();
    void ShowCounts();

    QLabel* location_;
    QLabel* resultTitle_;
    QLabel* counts_;
    PushButton* button_;
    SearchResultTree* tree_;
    QString headerTemplate_;
    QString idleLabel_;
    QString searchText_;
    PasswordPrompt prompt_;
    std::unique_ptr<AdvancedSearchWorker> worker_;
    bool running_ = false;
    int documents_ = 0;  // opened so far
    int matchedDocuments_ = 0;
    int instances_ = 0;
    int documentOfLastEntry_ = 0;
};
