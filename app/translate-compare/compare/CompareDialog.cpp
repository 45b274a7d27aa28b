/*
 * Drives a compare from the choice of files to the finished result. Mouse and keys lead to Start,
 * which checks the files, fixes the options and launches either the local run or the AI job; a
 * successful AI job is followed by the local run. Both report back through sinks set in the
 * constructor, and running_ spans the whole chain, blocking a second start and all clicks but
 * Cancel. The dialog accepts itself only after a local run has succeeded, so the results must be
 * read after that.
 */
#include "translate-compare/compare/CompareDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWindow>

#include "base/lang/LanguageLayer.h"
#include "base/resources/CompareStringTable.h"
#include "base/resources/CountText.h"
#include "base/values/FileSizeText.h"
#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"
#include "dialogs/PromptDialog.h"
#include "security/UnlockPromptLoop.h"
#include "translate-compare/compare/AiCompareJob.h"
#include "translate-compare/compare/AiCompareText.h"
#include "translate-compare/compare/CompareDocuments.h"

namespace {

constexpr int kWidth = 640;
// Set once the user agreed to send document text for an AI compare.
constexpr IntSetting kAiCompareAgreed{u"Common\\Compare", u"AiTextAgreed", 0, 0, 1};

CompareDialog::Services StandardServices() {
    CompareDialog::Services services;
    services.chooseFile = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), QStringLiteral("PDF (*.pdf)"));
    };
    // The prompt hands each attempt to the lambda, which tries to open the file with it. Only an
    // attempt that loads is kept, so giving up returns an empty password.
    services.unlock = [](const QString& path) {
        std::string password;
        EngineDocument document;
        UnlockWithPrompt(path, QFileInfo(path).fileName(), [&](const QByteArray& utf8) {
            const int loaded = OpenCompareDocument(CompareSource{path, utf8.toStdString()}, document);
            if (loaded == kLoadSuccess)
                password = utf8.toStdString();
            return loaded;
        });
        return password;
    };
    services.warn = [](QWidget* parent, const QString& text) {
        PromptDialog::ShowNotice(LoadLangString(strings::kCompareTitle), text, parent);
    };
    // Only a yes is stored. After a refusal the question comes again at the next AI compare.
    services.agreeToSend = [](QWidget* parent) {
        Settings settings;
        if (settings.Read(kAiCompareAgreed))
            return true;
        const bool agreed =
            PromptDialog(LoadLangString(strings::kCompareAi), LoadLangString(strings::kCompareAiConsent), parent)
                .DoModal() == kAnswerOk;
        if (agreed)
            settings.Write(kAiCompareAgreed, 1);
        return agreed;
    };
    services.serviceContext = [] {
        cloud::AiServiceContext context;
        cloud::FetchApiCredentials(context);
        return context;
    };
    return services;
}

}  // namespace

QString DescribeCompareFile(const CompareSource& file, unsigned captionId) {
    const QString caption = LoadLangString(captionId);
    if (file.path.isEmpty())
        return caption;
    EngineDocument document;
    // The file is opened just to count its pages, with the stored password. One that does not open
    // counts as 0 pages, and the line is still built.
    const int pages = OpenCompareDocument(file, document) == kLoadSuccess ? document->GetPageCount() : 0;
    const QFileInfo info(file.path);
    const QString size = info.exists() ? FileSizeText(info.size()) : QString();
    const QString pageCount =
        CountText(pages, LoadLangString(strings::kCompareOnePage), LoadLangString(strings::kComparePages));
    return caption + QStringLiteral(" \u00b7 ") + pageCount + QStringLiteral(" \u00b7 ") + size;
}

QString CompareStatusText(int status) {
    switch (status) {
    case kCompareNoPath: return LoadLangString(strings::kCompareChooseTwo);
    case kCompareOldCannotRead: return LoadLangString(strings::kCompareOldCannotRead);
    case kCompareOldNotPdf: return LoadLangString(strings::kCompareOldNotPdf);
    case kCompareOldPassword: return LoadLangString(strings::kCompareOldPassword);
    case kCompareOldFailed: return LoadLangString(strings::kCompareOldFailed);
    case kCompareNewCannotRead: return LoadLangString(strings::kCompareNewCannotRead);
    case kCompareNewNotPdf: return LoadLangString(strings::kCompareNewNotPdf);
    case kCompareNewPassword: return LoadLangString(strings::kCompareNewPassword);
    case kCompareNewFailed: return LoadLangString(strings::kCompareNewFailed);
    // Done and cancelled end here; Warn shows nothing for an empty text.
    default: return QString();
    }
}

CompareDialog::CompareDialog(QWidget* parent, const QString& oldPath, bool documentModified)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), services_(StandardServices()),
      documentModified_(documentModified), modifiedPath_(oldPath), run_(new CompareRun(this)),
      job_(new AiCompareJob(this)) {
    setWindowTitle(LoadLangString(strings::kCompareTitle));
    // Without tracking, Qt sends move events only while a button is held, and hovering would not
    // highlight anything.
    setMouseTracking(true);
    // Set directly rather than through SetFile, so no unlock prompt can open during construction.
    oldFile_.path = oldPath;
    run_->SetProgressSink([this](int done, int total) {
        pagesDone_ = done;
        pagesTotal_ = total;
        update(start_);
    });
    run_->SetFinishSink([this](CompareOutcome outcome) { OnLocalFinished(std::move(outcome)); });
    job_->SetProgressSink([this](int done, int total) {
        partsDone_ = done;
        partsTotal_ = total;
        update(start_);
    });
    job_->SetFinishSink([this](AiCompareResult result) { OnAiFinished(std::move(result)); });
    UpdateDescriptions();
    ApplyModeHeight();
}

CompareDialog::~CompareDialog() = default;

void CompareDialog::Warn(const QString& text) {
    if (!text.isEmpty() && services_.warn)
        services_.warn(this, text);
}

void CompareDialog::UpdateDescriptions() {
    oldDescription_ = DescribeCompareFile(oldFile_, strings::kCompareOldDocument);
    newDescription_ = DescribeCompareFile(newFile_, strings::kCompareNewDocument);
}

// The layout must follow the resize, because Cancel and Start are placed from the bottom edge:
// their top is 456 at height 512 and 516 at height 572.
void CompareDialog::ApplyModeHeight() {
    setFixedSize(kWidth, mode_ == kAi ? kAiHeight : kBasicHeight);
    Layout();
}

void CompareDialog::SetFile(bool old, const QString& path) {
    CompareSource file{path, {}};
    EngineDocument document;
    // The first try has an empty password, so the prompt appears only for a file that asks for
    // one. If the user gives up, the file is still set, without a password.
    if (!path.isEmpty() && OpenCompareDocument(file, document) == kLoadPassword && services_.unlock)
        file.password = services_.unlock(path);
    (old ? oldFile_ : newFile_) = file;
    UpdateDescriptions();
    update();
}

void CompareDialog::SwapFiles() {
    // Whole sources are swapped, so each password stays with its path.
    std::swap(oldFile_, newFile_);
    UpdateDescriptions();
    update();
}

void CompareDialog::SetMode(int mode) {
    if (mode == mode_)
        return;
    mode_ = mode;
    ApplyModeHeight();
    update();
}

// The index must be 0 to 3; it is not checked.
void CompareDialog::ToggleFilter(int index) {
    filters_[index] = !filters_[index];
    update();
}

QString CompareDialog::StartText() const {
    if (!running_)
        return LoadLangString(strings::kCompareStart);
    // An AI compare passes through both texts: the analysis while the job runs, then the page
    // compare. The figures wait for a known total, so 12 of 117 adds " 12/117" and a total of 0
    // adds nothing.
    if (job_->IsRunning()) {
        QString text = LoadLangString(strings::kCompareAnalyzing);
        if (partsTotal_ >= 1)
            text += QStringLiteral(" %1/%2").arg(partsDone_).arg(partsTotal_);
        return text;
    }
    QString text = LoadLangString(strings::kCompareComparing);
    if (pagesTotal_ >= 1)
        text += QStringLiteral(" %1/%2").arg(pagesDone_).arg(pagesTotal_);
    return text;
}

void CompareDialog::Start() {
    if (running_)
        return;
    if (oldFile_.path.isEmpty() || newFile_.path.isEmpty())
        return Warn(LoadLangString(strings::kCompareChooseTwo));
    // Compares the paths as text, ignoring case: "C:\a.pdf" and "c:\A.PDF" are the same file.
    if (oldFile_.path.compare(newFile_.path, Qt::CaseInsensitive) == 0)
        return Warn(LoadLangString(strings::kCompareSameFile));
    // The options are a copy taken here, in the order of the filter chips. A later toggle counts
    // only from the next start.
    options_.ignoreCase = filters_[0];
    options_.ignoreSpaces = filters_[1];
    options_.ignorePunctuation = filters_[2];
    options_.ignoreHeaderFooter = filters_[3];
    // Clears the result of an earlier try, so that it cannot be taken for this one's.
    aiResult_ = AiCompareResult();
    partsDone_ = partsTotal_ = pagesDone_ = pagesTotal_ = 0;
    if (mode_ == kBasic) {
        StartLocalCompare();
        return;
    }
    if (services_.agreeToSend && !services_.agreeToSend(this))
        return;
    const cloud::AiServiceContext context =
        services_.serviceContext ? services_.serviceContext() : cloud::AiServiceContext();
    if (!job_->Start(oldFile_, newFile_, context))
        return Warn(LoadLangString(strings::kAiCompareFailed));
    // Set only once the job has started, so a refused start leaves the dialog usable.
    running_ = true;
    update();
}

void CompareDialog::StartLocalCompare() {
    // Raised before the run starts, since OnLocalFinished is what lowers it. After an AI job it is
    // already true and simply stays so.
    running_ = true;
    run_->Start(oldFile_, newFile_, options_);
    update();
}

void CompareDialog::OnAiFinished(AiCompareResult result) {
    aiResult_ = std::move(result);
    partsDone_ = partsTotal_ = 0;
    if (aiResult_.ok) {
        // The AI changes are linked to the local ones, so the local compare follows.
        StartLocalCompare();
        return;
    }
    running_ = false;
    // Repaints before the warning, so the Start button no longer shows progress behind the
    // message.
    update();
    if (!aiResult_.cancelled)
        Warn(aiResult_.errorText);
}

void CompareDialog::OnLocalFinished(CompareOutcome outcome) {
    running_ = false;
    pagesDone_ = pagesTotal_ = 0;
    update();
    // A cancelled run leaves the dialog open without a message, ready for another start.
    if (outcome.status == kCompareCancelled)
        return;
    if (outcome.status != kCompareDone)
        return Warn(CompareStatusText(outcome.status));
    outcome_ = std::move(outcome);
    // Linking needs the local pages and must precede accept(), after which the caller reads both
    // results. Clicks cannot change mode_ during a run, so it is still the mode that was started.
    if (mode_ == kAi)
        LinkAiChanges(aiResult_, outcome_.pages);
    accept();
}

// During a run this only asks both workers to stop, whichever is active; the dialog stays open and
// running_ falls when a finish sink reports. The base reject is named explicitly because a plain
// reject() would come straight back here.
void CompareDialog::CancelOrClose() {
    if (running_) {
        run_->Cancel();
        job_->Cancel();
        return;
    }
    QDialog::reject();
}

// QDialog sends Escape and window closing through reject(), so during a run they cancel the
// compare instead of closing the dialog.
void CompareDialog::reject() { CancelOrClose(); }

void CompareDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Start();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Uses the rectangles of the latest Layout, and the first match wins. QRect includes both corners,
// so the two chip rows share y = 398, and a click there goes to the upper chip.
std::pair<int, int> CompareDialog::HitTest(const QPoint& point) const {
    const std::pair<QRect, std::pair<int, int>> order[] = {
        {closeBox_, {kCloseBox, 0}}, {oldChange_, {kOldChange, 0}},   {newChange_, {kNewChange, 0}},
        {swap_, {kSwap, 0}},         {modeCards_[0], {kModeCard, 0}}, {modeCards_[1], {kModeCard, 1}},
        {chips_[0], {kChip, 0}},     {chips_[1], {kChip, 1}},         {chips_[2], {kChip, 2}},
        {chips_[3], {kChip, 3}},     {cancel_, {kCancelButton, 0}},   {start_, {kStartButton, 0}},
    };
    for (const auto& [rect, element] : order) {
        if (rect.contains(point))
            return element;
    }
    return {kNone, 0};
}

void CompareDialog::mousePressEvent(QMouseEvent* event) {
    // The title band moves the dialog, as a window frame's title bar would.
    const QPoint at = event->position().toPoint();
    // The close box lies inside the band, hence the hit test. windowHandle() is null until the
    // native window exists.
    if (event->button() == Qt::LeftButton && at.y() < kTitleBandHeight && HitTest(at).first == kNone && windowHandle())
        windowHandle()->startSystemMove();
}

void CompareDialog::mouseMoveEvent(QMouseEvent* event) {
    const auto [element, index] = HitTest(event->position().toPoint());
    // Packs element and index into one number that the painting compares with: the AI card is 5 *
    // 100 + 1 = 501, the third chip 602.
    const int hover = element * 100 + index;
    if (hover != hover_) {
        hover_ = hover;
        update();
    }
}

void CompareDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const auto [element, index] = HitTest(event->position().toPoint());
    // During a run even the close box is ignored; only the Cancel button responds.
    if (running_) {
        if (element == kCancelButton)
            CancelOrClose();
        return;
    }
    switch (element) {
    case kCloseBox:
    case kCancelButton: CancelOrClose(); break;
    case kOldChange:
    case kNewChange:
        if (services_.chooseFile) {
            const QString path = services_.chooseFile(this);
            // An empty path means the choice was cancelled, and the present file stays.
            if (!path.isEmpty())
                SetFile(element == kOldChange, path);
        }
        break;
    case kSwap: SwapFiles(); break;
    // The card index doubles as the Mode value: 0 is kBasic, 1 is kAi.
    case kModeCard: SetMode(index); break;
    case kChip: ToggleFilter(index); break;
    case kStartButton: Start(); break;
    default: break;
    }
}
