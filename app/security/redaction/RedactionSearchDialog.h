// RedactionSearchDialog: finds text to redact (a literal text, or numbers and addresses by kind) on
// all pages or the current one, lists the finds, all selected, and turns the chosen ones into
// pending marks. Nothing is deleted here. The scan runs on a worker: the list fills page by
// page while the dialog stays live; a new scan, marking, closing the dialog or a change of
// the document ends it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "security/look/RedactionUiDialog.h"
#include "security/redaction/RedactScan.h"
#include "security/redaction/RedactSearch.h"

class ComboBox;
class SkinnedEdit;
class PushButton;
class QLabel;
class QListWidget;
class DocumentInterface;

class RedactionSearchDialog : public RedactionUiDialog {
    Q_OBJECT
public:
    enum Scope { kAllPages = 0, kCurrentPage = 1 };
    // Marks one find: its rectangles (page space) on the page with the index, as one undo
    // step; answers the number of marks made.
    using FindMarker = std::function<int(int pageIndex, const std::vector<PageRect>& rects)>;

    RedactionSearchDialog(DocumentInterface* document, int currentPage, FindMarker markFind, QWidget* parent);
    ~RedactionSearchDialog() override;

    // "Scan": starts filling the list with the finds of the chosen kind and scope.
    void Scan();
    bool IsScanning() const { return scan_ && scan_->IsRunning(); }
    // "Mark selected": one mark per rectangle of each selected find, each find one undo step;
    // closes the dialog when any was made. Answers the number of marks made.
    int MarkSelected();

    const std::vector<RedactSearchMatch>& Finds() const { return finds_; }
    ComboBox* KindList() const { return kind_; }
    ComboBox* ScopeList() const { return scope_; }
    SkinnedEdit* TextEdit() const { return text_; }
    QListWidget* FindList() const { return list_; }
    QLabel* StatusLine() const { return status_; }
    PushButton* MarkButton() const { return mark_; }

protected:
    void done(int result) override;

private:
    void AddFinds(int page, std::vector<RedactSearchMatch> finds);
    void ScanEnded(RedactScan::End end);
    // The status line while the scan runs.
    void ShowProgress();

    DocumentInterface* document_;
    int currentPage_;
    FindMarker markFind_;
    std::vector<RedactSearchMatch> finds_;
    std::unique_ptr<RedactScan> scan_;
    int scanFirst_ = 0;
    int scanLast_ = 0;
    int pagesScanned_ = 0;
    SkinnedEdit* text_;
    ComboBox* kind_;
    ComboBox* scope_;
    QListWidget* list_;
    QLabel* status_;
    PushButton* mark_;
};
