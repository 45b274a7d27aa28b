// ComparisonView: the result of a document compare as a tab of the main window: a top
// bar with the three view modes, the change navigator, Export and Close; the page pane on the
// left; on the right the change list under its title, the totals and four kind filters.
#pragma once

#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

#include "translate-compare/compare/AiCompareTypes.h"
#include "translate-compare/compare/CompareTypes.h"

class CompareChangeList;
class ComparePagePane;

class ComparisonView : public QWidget {
    Q_OBJECT
public:
    // What the view asks of the user: a path to save to (empty when cancelled; the dialog asks
    // before replacing a file), the export format (kMergedPdfChoice, kReportChoice, 0 when
    // cancelled) and a message. The standard dialogs until replaced.
    struct Prompts {
        std::function<QString(QWidget* parent, const QString& defaultName, const QString& filter)> savePath;
        std::function<int(QWidget* parent)> exportChoice;
        std::function<void(QWidget* parent, const QString& text)> message;
    };

    enum Element { kNone = 0, kModeTab = 1, kNavigate = 2, kExport = 3, kClose = 4, kChip = 5 };
    enum ExportChoice { kMergedPdfChoice = 1, kReportChoice = 2 };
    static constexpr int kTopBarHeight = 54;

    explicit ComparisonView(QWidget* parent = nullptr);
    ~ComparisonView() override;

    void SetPrompts(Prompts prompts) { prompts_ = std::move(prompts); }

    // Takes copies; an AI result counts only when it is ok. The selection is cleared, the mode
    // and the filter stay.
    void SetCompareResult(const CompareSource& oldFile, const CompareSource& newFile,
                          const std::vector<ComparePageResult>* pages, const std::vector<RevisionStream>* streams,
                          const CompareOptions& options, const AiCompareResult* ai);

    void SetViewMode(int mode);
    void SetKindFilter(int filter);
    void Navigate(int step);
    void SelectChange(int page, int item, int linkedChange);
    void ExportMergedPdf();
    void ExportTextReport();
    void OnExport();

    int ViewMode() const { return viewMode_; }
    int KindFilter() const { return kindFilter_; }
    int SelectedPage() const { return selectedPage_; }
    int SelectedItem() const { return selectedItem_; }
    bool AiMode() const { return aiMode_; }
    QString CounterText() const;
    QString TotalsText() const;
    // The element at the point, with its index (mode tab, chip) or step (navigator).
    std::pair<int, int> HitTest(const QPoint& point) const;
    ComparePagePane* PagePane() const { return pagePane_; }
    CompareChangeList* ChangeList() const { return changeList_; }
    int SidePanelWidth() const;

signals:
    // The user closed the compare: the main window removes its tab.
    void CloseRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void LayoutPanes();
    void DrawHeader(QPainter& painter);
    void DrawSidePanelHeader(QPainter& painter);
    void Message(const QString& text);

    Prompts prompts_;
    CompareSource oldFile_;
    CompareSource newFile_;
    std::vector<ComparePageResult> pages_;
    std::vector<RevisionStream> streams_;
    CompareOptions options_;
    AiCompareResult aiResult_;
    bool aiMode_ = false;
    ComparePagePane* pagePane_ = nullptr;
    CompareChangeList* changeList_ = nullptr;
    int viewMode_ = 0;
    int kindFilter_ = 0;
    int selectedPage_ = -1;
    int selectedItem_ = -1;
    QRect modeTabs_[3];
    QRect previous_;
    QRect next_;
    QRect export_;
    QRect close_;
    QRect chips_[4];
};
