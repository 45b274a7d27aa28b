// RedactionPanelDialog: the redaction page of the right panel. It lists the pending marks of the
// document, lets the user pick, find and delete single marks, set the fill and overlay text
// of new marks or of the chosen one, clear them all and apply them; after applying it shows
// what was done until new marks appear. It reads the marks again twice a second, so marks
// made with the tool or removed elsewhere show up by themselves.
#pragma once

#include <QPoint>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "security/redaction/RedactionMarks.h"
#include "security/redaction/RedactionWorkflow.h"

class QPainter;
class SkinnedEdit;
class PdfView;
struct SidePanelStyle;

class RedactionPanelDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 500;
    static constexpr int kMaxRows = 256;
    static constexpr int kRowHeight = 36;
    static constexpr int kHeaderHeight = 46;
    static constexpr int kFooterHeight = 55;
    // The fills offered as swatches (Windows colour values), the last one the empty swatch.
    static constexpr int kSwatches[] = {WindowsRgb(17, 19, 24), WindowsRgb(255, 255, 255), WindowsRgb(242, 105, 105),
                                        WindowsRgb(138, 144, 153), RedactionAppearance::kNoFill};

    // What a click can hit.
    enum class Zone {
        None,
        Close,
        Swatch,
        CustomColor,
        OverlaySwitch,
        Chip,
        MoreAppearance,
        ApplyToAll,
        Row,
        Locate,
        Delete,
        StartMarking,
        ClearAll,
        Apply,
        ViewReport,
        ContinueMarking
    };
    struct Hit {
        Zone zone = Zone::None;
        int index = -1;
    };

    // The page view gives the document, the host and the page; it must outlive the panel.
    RedactionPanelDialog(PdfView* pageView, QWidget* parent);

    // The view commands that reach the panel; false for any other id.
    bool RunCommand(int id);

    void RefreshMarks(bool force);
    // Marks the visible part of the current page, as one undo step.
    void MarkWholePage();
    // Marks the rectangles (page space) of one search find on the page, as one undo step;
    // answers the number of marks made.
    int MarkFind(int pageIndex, const std::vector<PageRect>& rects);
    void ApplyRedactions();
    void ShowSearchDialog();
    void ShowAppearanceDialog();
    void SelectMark(int index);
    void SetFillColor(int color);
    // Asks for any colour, starting from the fill of new marks, and takes it as SetFillColor.
    void ChooseCustomColor();
    void SetOverlayEnabled(bool on);
    void OnOverlayTextChanged(const QString& text);
    void ApplyToAll();
    void ClearAll();
    void RemoveMarkAt(int index);

    // The settings new marks and cover blocks take: the Redact tool's.
    RedactionAppearance& Appearance();
    const RedactionAppearance& Appearance() const;

    const std::vector<RedactMarkEntry>& Marks() const { return marks_; }
    // What the list's row of the mark says: its overlay text (its kind when it has none), then
    // its page and how it was made.
    QStringList RowText(int index) const;
    int Selected() const { return selected_; }
    bool InResultMode() const { return resultMode_ && marks_.empty(); }
    const QString& BackupPath() const { return backupPath_; }
    SkinnedEdit* OverlayEdit() const { return overlayEdit_; }
    Hit HitTest(QPointF point) const;
    // Acts as a click on the zone.
    void Activate(Hit hit);

    // What the panel asks and tells (tests replace them; unset: the program's windows).
    void SetPrompts(RedactionPrompts prompts) { prompts_ = std::move(prompts); }
    void SetClearQuestion(std::function<bool()> ask) { askClear_ = std::move(ask); }
    // Asks for a colour (Windows colour values) in a window placed at the screen point;
    // nothing when the user cancelled.
    using ColorQuestion = std::function<std::optional<int>(int initial, QPoint at)>;
    void SetColorQuestion(ColorQuestion ask) { askColor_ = std::move(ask); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Layout;
    // The Redact tool's settings; null without the tool.
    RedactionAppearance* ToolAppearance() const;
    Layout ComputeLayout() const;
    bool OverlayShown() const;
    int CurrentFill() const;
    void WriteEdit(const QString& text);
    // The page view shows the pages again after their content or annotations changed.
    void RepaintPages(bool contentChanged);
    void ScrollBy(int pixels);
    // The painting steps, in the order they paint: the cards of the scrolled part (after
    // applying, or while marking), then the fixed header and footer over it.
    QRectF PaintCard(QPainter& painter, const SidePanelStyle& style, const Layout& layout, double top,
                     double height) const;
    void PaintResult(QPainter& painter, const SidePanelStyle& style, const Layout& layout) const;
    void PaintStatus(QPainter& painter, const SidePanelStyle& style, const Layout& layout) const;
    void PaintAppearance(QPainter& painter, const SidePanelStyle& style, const Layout& layout) const;
    void PaintSwatches(QPainter& painter, const SidePanelStyle& style, const Layout& layout) const;
    void PaintOverlayChoice(QPainter& painter, const SidePanelStyle& style, const Layout& layout) const;
    void PaintMarkList(QPainter& painter, const SidePanelStyle& style, const Layout& layout) const;
    void PaintMarkRow(QPainter& painter, const SidePanelStyle& style, const QRectF& row, int index) const;
    void PaintHeaderAndFooter(QPainter& painter, const SidePanelStyle& style, const Layout& layout) const;
    void PlaceOverlayEdit(const Layout& layout);

    PdfView* pageView_;
    RedactionAppearance fallbackAppearance_;
    std::vector<RedactMarkEntry> marks_;
    int selected_ = -1;
    int lastCount_ = -1;
    bool suppressEditChange_ = false;
    bool resultMode_ = false;
    RedactApplyResult lastResult_;
    QString backupPath_;
    Hit hover_;
    int scroll_ = 0;
    SkinnedEdit* overlayEdit_;
    QTimer refresh_;
    RedactionPrompts prompts_;
    std::function<bool()> askClear_;
    ColorQuestion askColor_;
};
