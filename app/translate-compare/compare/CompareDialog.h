// CompareDialog: choosing what to compare: the old and the new file (each card with Change,
// and a swap between them), Basic or AI compare, four filters. Start runs the compare on a
// worker while the dialog stays responsive: the Start button shows the progress and Cancel
// stops it. The dialog closes with OK once the result is there; the caller then reads it.
// Protected files are opened after the unlock prompt; the AI compare asks once before text
// is sent and needs sign-in and both files' copy permission.
#pragma once

#include <QDialog>
#include <QRect>

#include <functional>

#include "cloud/AiServiceContext.h"
#include "translate-compare/compare/AiCompareTypes.h"
#include "translate-compare/compare/CompareRun.h"
#include "translate-compare/compare/CompareTypes.h"

class AiCompareJob;

class CompareDialog : public QDialog {
    Q_OBJECT
public:
    enum Mode { kBasic = 0, kAi = 1 };
    enum Element {
        kNone = 0,
        kCloseBox = 1,
        kOldChange = 2,
        kNewChange = 3,
        kSwap = 4,
        kModeCard = 5,
        kChip = 6,
        kCancelButton = 8,
        kStartButton = 9
    };
    static constexpr int kBasicHeight = 512;
    static constexpr int kAiHeight = 572;
    // The band at the top holding the title and the close box; it drags the dialog.
    static constexpr int kTitleBandHeight = 56;

    // What the dialog asks of the user and of the program; the standard ones until replaced.
    struct Services {
        // A PDF to open; empty when cancelled.
        std::function<QString(QWidget* parent)> chooseFile;
        // The password that opens the file, through the unlock prompt; empty when given up.
        std::function<std::string(const QString& path)> unlock;
        std::function<void(QWidget* parent, const QString& text)> warn;
        // Whether the user agrees to send the text (asked before the first AI compare only).
        std::function<bool(QWidget* parent)> agreeToSend;
        std::function<cloud::AiServiceContext()> serviceContext;
    };

    // The old file starts as the active document's file; documentModified says it has
    // changes that are not saved (they are not compared).
    CompareDialog(QWidget* parent, const QString& oldPath, bool documentModified = false);
    ~CompareDialog() override;

    void SetServices(Services services) { services_ = std::move(services); }
    AiCompareJob& Job() const { return *job_; }

    // Sets a file as the user's choice would (the unlock prompt included).
    void SetFile(bool old, const QString& path);
    void SwapFiles();
    void SetMode(int mode);
    void ToggleFilter(int index);
    void Start();
    void CancelOrClose();

    const CompareSource& OldFile() const { return oldFile_; }
    const CompareSource& NewFile() const { return newFile_; }
    const CompareOptions& Options() const { return options_; }
    int CompareMode() const { return mode_; }
    bool Running() const { return running_; }
    bool Filter(int index) const { return filters_[index]; }
    QString Description(bool old) const { return old ? oldDescription_ : newDescription_; }
    QString StartText() const;
    // After OK: the local result, and in AI mode the AI result with its changes linked.
    CompareOutcome& Outcome() { return outcome_; }
    AiCompareResult& AiResult() { return aiResult_; }
    std::pair<int, int> HitTest(const QPoint& point) const;
    void Layout();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void UpdateDescriptions();
    void ApplyModeHeight();
    void StartLocalCompare();
    void OnAiFinished(AiCompareResult result);
    void OnLocalFinished(CompareOutcome outcome);
    void DrawFileCard(QPainter& painter, const QRect& card, bool old);
    void DrawModeCard(QPainter& painter, const QRect& card, bool ai);
    void Warn(const QString& text);

    Services services_;
    CompareSource oldFile_;
    CompareSource newFile_;
    bool documentModified_ = false;
    QString modifiedPath_;
    CompareOptions options_;
    int mode_ = kBasic;
    bool filters_[4] = {false, false, false, true};
    bool running_ = false;
    int partsDone_ = 0;
    int partsTotal_ = 0;
    int pagesDone_ = 0;
    int pagesTotal_ = 0;
    int hover_ = -1;
    QString oldDescription_;
    QString newDescription_;
    CompareRun* run_ = nullptr;
    AiCompareJob* job_ = nullptr;
    CompareOutcome outcome_;
    AiCompareResult aiResult_;

    QRect closeBox_, oldCard_, newCard_, oldChange_, newChange_, swap_, modeCards_[2], chips_[4], cancel_, start_;
};

// "Old document · 12 pages · 2.4 MB"; the caption alone for an empty path.
QString DescribeCompareFile(const CompareSource& file, unsigned captionId);
// The text shown for a CompareStatus; empty for success and cancel.
QString CompareStatusText(int status);
