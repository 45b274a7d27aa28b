// The optimizer dialog: writes a smaller copy of the open document into
// "Pelcaro Compressed" under Documents. The user picks a preset or tunes five
// categories of options, may ask for an estimate of what each saves, and
// compresses on a worker with progress and Cancel; the original file is only
// read. Every screen is painted here (header, preset band, category column and
// pages, analysis band, footer, and the cards over them); the painters register
// the clickable regions that mouse input is matched against.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QRect>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <vector>

#include "base/jobs/BackgroundJob.h"
#include "batch/optimizer/OptimizerRuns.h"
#include "batch/optimizer/OptimizerSettings.h"

class QWheelEvent;
class ScreenFitScroller;
class SkinnedEdit;
class QPainter;

struct HitRegion {
    QRect rect;  // right and bottom exclusive, as QRect(left, top, width, height)
                 // holds them
    int kind = 0;
    int item = 0;
    int extra = 0;
};

class PdfOptimizeDialog : public QDialog, public OptimizeProgressSink {
    Q_OBJECT
public:
    // The name of the runs' thread, as the system lists it.
    static constexpr char kThreadName[] = "optimizer-run";
    enum HitKind : int {
        kCloseButton = 1,
        kPresetCard = 2,
        kCategoryCheck = 3,
        kCategoryRow = 4,
        kButton = 5,
        kOptionRow = 6,
        kDropDownBox = 7,
        kQualitySlider = 8,
        kDropDownItem = 9,
        kDropDownCatcher = 10,
        kAcknowledgeRow = 11,
    };
    enum ButtonNumber : int {
        kAnalyzeButton = 2,
        kDetailsButton = 3,
        kRestoreDefaultsButton = 4,
        kFooterCancelButton = 5,
        kCompressButton = 6,
        kCloseDetailsButton = 7,
        kBackButton = 8,
        kContinueButton = 9,
        kDoneButton = 10,
        kOpenFileButton = 11,
        kOpenFolderButton = 12,
        kProgressCancelButton = 13,
    };
    enum DropDown : int { kColorModeList = 1, kDpiList = 2, kMonoModeList = 3 };
    enum RunState : int { kSettingsScreen = 0, kCompressing = 1, kFinished = 2 };
    enum Overlay : int { kNoOverlay = 0, kAnalysisCard = 1, kConfirmCard = 2 };
    static constexpr int kThresholdEditId = 34320;
    static constexpr int kClientWidth = 880;
    static constexpr int kClientHeight = 690;

    // openFile opens a written copy in the editor.
    PdfOptimizeDialog(const QString& sourcePath, const QByteArray& password,
                      std::function<void(const QString&)> openFile, QWidget* parent = nullptr);
    ~PdfOptimizeDialog() override;

    // Where "Compress and save…" writes: asked with the suggested path, empty when the user
    // cancels. A save dialog unless set otherwise (tests answer in its place).
    void SetOutputChooser(std::function<QString(const QString& suggested)> chooser) {
        chooseOutput_ = std::move(chooser);
    }

    const OptimizerSettings& Settings() const { return settings_; }
    const OptimizerDocumentInfo& DocumentInfo() const { return documentInfo_; }
    int CurrentRunState() const { return runState_; }
    int CurrentOverlay() const { return overlay_; }
    int SelectedCategory() const { return selectedCategory_; }
    bool IsAnalysing() const { return analysing_; }
    bool IsAnalysisValid() const { return analysisValid_; }
    const PdfOptimizeResult& AnalysisResult() const { return analysisResult_; }
    int ResultCode() const { return resultCode_; }
    const QString& OutputPath() const { return outputPath_; }
    const QString& ErrorText() const { return errorText_; }
    uint64_t NewSize() const { return newSize_; }
    bool IsDropDownOpen() const { return dropDownOpen_; }
    SkinnedEdit* ThresholdEdit() const { return thresholdEdit_; }
    // On a screen smaller than the dialog the part between the header and the footer scrolls;
    // the regions are in the coordinates of the whole, unscrolled dialog.
    ScreenFitScroller& ScreenFit() { return *fit_; }
    // The regions of the last paint, in drawing order.
    const std::vector<HitRegion>& HitRegions() const { return hitRegions_; }
    // The last region of that kind and item (and extra, when not negative); -1
    // when none.
    int FindRegion(int kind, int item, int extra = -1) const;
    // The region under a client point: the last registered one that holds it; -1
    // for none.
    int HitTest(const QPoint& point) const;

    // Esc, the close buttons and the footer's Cancel: while compressing only asks
    // the run to stop; with a card up closes the card; otherwise closes the
    // dialog.
    void reject() override;

    // The worker's side: progress is passed on to the window through queued
    // calls.
    void Report(int percent) override;
    bool IsCancelled() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Runs and their results (PdfOptimizeDialog.cpp).
    void HandleClick(int index);
    void ApplyDropDownChoice(int list, int row);
    // Scrolls the category page by the wheel; false when it has nothing to scroll.
    bool ScrollPage(QWheelEvent& event);
    void SetQualityFromX(int x);
    void OnThresholdEdited(const QString& text);
    void UpdateThresholdEdit();
    void UpdateEditVisibility();
    void OpenDropDown(int list);
    void CloseDropDown();
    void ResetAnalysis();
    void SettingChanged();
    void StartAnalysis();
    void StartCompression();
    QString AskOutputPath(const QString& suggested);
    void RequestCompression();
    void OnProgress(int percent);
    void OnAnalysisFinished(int code, const PdfOptimizeResult& result);
    void OnCompressionFinished(int code);
    // Runs work as the dialog's job; its progress reports go through the job's control.
    void StartJob(BackgroundJob::Work work);
    void JoinWorker();
    bool CanStartRun() const { return !analysing_ && !jobPending_; }

    // Painting (OptimizerScreens.cpp, OptimizerPages.cpp, OptimizerCards.cpp).
    void PaintAll(QPainter& painter);
    void AddHitRegion(const QRect& rect, int kind, int item = 0, int extra = 0);
    bool NextRegionHovered() const { return hoverRegion_ == static_cast<int>(hitRegions_.size()); }
    enum class ButtonLook { Primary, Danger, Secondary, Ghost };
    void PaintButton(QPainter& painter, const QRect& rect, const QString& text, ButtonLook look, bool enabled,
                     bool hovered);
    void PaintHeader(QPainter& painter);
    void PaintPresetBand(QPainter& painter);
    void PaintCategoryColumn(QPainter& painter);
    void PaintAnalysisBand(QPainter& painter);
    void PaintFooter(QPainter& painter);
    void PaintDropDownList(QPainter& painter);
    void PaintCategoryPage(QPainter& painter);
    QRect PaintGroupBox(QPainter& painter, const QRect& rect, int icon, const QString& title, const QString& tag);
    void PaintOptionRow(QPainter& painter, const QRect& row, int option, unsigned title, unsigned description,
                        bool enabled);
    struct OptionLine {
        int option;
        unsigned title;
        unsigned description;  // 0: none
    };
    // Option rows one under the other from the top of a group's inner rectangle.
    void PaintOptionRows(QPainter& painter, const QRect& inner, std::initializer_list<OptionLine> lines);
    void PaintDropDownBox(QPainter& painter, const QRect& box, int list, const QString& text, bool enabled);
    int PaintImagesPage(QPainter& painter, int x0, int width, int y);
    int PaintFontsPage(QPainter& painter, int x0, int width, int y);
    int PaintDiscardObjectsPage(QPainter& painter, int x0, int width, int y);
    int PaintUserDataPage(QPainter& painter, int x0, int width, int y);
    int PaintCleanUpPage(QPainter& painter, int x0, int width, int y);
    void PaintCardFrame(QPainter& painter, const QRect& card, bool headerRule = true);
    void PaintCardCross(QPainter& painter, const QRect& card, int button);
    int PaintFooterButtonLeftOf(QPainter& painter, const QRect& card, int right, unsigned text, ButtonLook look,
                                bool enabled, int button, int minimumWidth = 0);
    void PaintAnalysisCard(QPainter& painter);
    void PaintConfirmCard(QPainter& painter);
    void PaintProgressCard(QPainter& painter);
    void PaintResultCard(QPainter& painter);
    QRect CardRect() const;
    // The header's close button, kept at the window's right edge.
    QRect CloseButtonRect() const;

    const QString sourcePath_;
    const QString sourceFileName_;
    const QByteArray password_;
    std::function<void(const QString&)> openFile_;
    std::function<QString(const QString&)> chooseOutput_;

    OptimizerSettings settings_;
    OptimizerSettings defaultSettings_;
    OptimizerDocumentInfo documentInfo_;
    int selectedCategory_ = 0;
    int runState_ = kSettingsScreen;
    int overlay_ = kNoOverlay;
    bool analysing_ = false;
    bool analysisValid_ = false;
    PdfOptimizeResult analysisResult_{};
    OptimizerSettings analysedSettings_{};  // what the running or last analysis estimated
    std::atomic<int> cancelRequested_{0};
    int lastReportedPercent_ = -1;  // the worker's side of Report only
    int percent_ = 0;
    int stage_ = 0;
    // From a run's start until its end has reached the dialog and its thread was waited for.
    bool jobPending_ = false;
    // The run's control, set on the worker while it runs.
    const BackgroundJob::Control* control_ = nullptr;
    int resultCode_ = 0;
    uint64_t originalSize_ = 0;
    uint64_t newSize_ = 0;
    QString outputPath_;
    QString errorText_;
    bool confirmChecked_ = false;
    bool dropDownOpen_ = false;
    int dropDownId_ = 0;
    QRect dropDownAnchor_;
    QStringList dropDownItems_;
    int detailScroll_ = 0;
    int detailScrollMax_ = 0;
    int hoverRegion_ = -1;
    int pressedRegion_ = -1;
    bool draggingSlider_ = false;
    bool hoverClose_ = false;
    QRect sliderTrack_;
    QRect colorModeAnchor_;
    QRect dpiAnchor_;
    QRect monoModeAnchor_;
    QRect thresholdEditPlace_;
    std::vector<HitRegion> hitRegions_;
    ScreenFitScroller* fit_;
    SkinnedEdit* thresholdEdit_ = nullptr;
    bool updatingEdit_ = false;
    // Last, so that it goes first: a run ends before what it reads goes.
    BackgroundJob job_{kThreadName};
};
