/*
 * Runs text recognition on one document from a dialog made of five stacked screens. The
 * constructor builds the screens and opens on the settings, or on the no-engine screen when the
 * engine reports itself unavailable. Starting a run copies the choices into a worker job, which
 * posts its progress and result back to the dialog; success leads to the done screen, failure back
 * to the settings. Installing a language is a side path that returns to the screen it came from.
 * The current screen guards the entry points, and closing the dialog cancels both kinds of work
 * but waits for the recognition job alone.
 */
#include "scan-ocr/OcrDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>

#include "IPDF_Progress.h"
#include "pdsdk.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "base/values/FileSizeText.h"
#include "dialogs/PromptDialog.h"
#include "platform/ocr/OcrEngineWrapper.h"
#include "platform/ocr/OcrLanguageCodes.h"
#include "platform/shell/FileManager.h"
#include "scan-ocr/OcrInstallMessages.h"
#include "scan-ocr/OcrLanguageInstaller.h"
#include "scan-ocr/OcrLanguages.h"
#include "scan-ocr/OcrOutputPath.h"
#include "scan-ocr/ScannerStyle.h"
#include "scan-ocr/SearchablePdfJob.h"
#include "scan-ocr/ScreenWidgets.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/ProgressBar.h"
#include "ui/kit/PushButton.h"

namespace {

constexpr int kDialogWidth = 472;
constexpr int kDialogHeight = 382 + SkinnedDialog::kCaptionHeight;
constexpr int kMargin = 24;
constexpr int kFieldHeight = 30;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 32;
constexpr char kFallbackPackageCode[] = "eng";
constexpr char kFallbackTag[] = "en-US";

QString Text(unsigned id) { return LoadLangString(id); }

// Hands the job's progress to the dialog's thread and its cancel query to the job.
class RunProgress : public IPDF_Progress {
public:
    // The flag is held by reference, so it must outlive this object; the report function is moved
    // in and owned.
    RunProgress(const std::atomic<bool>& cancel, std::function<void(int)> report)
        : cancel_(cancel), report_(std::move(report)) {}
    int IsCancelled() override { return cancel_.load() ? 1 : 0; }
    // The lower bound is ignored: positions are taken to count from zero.
    void SetRange(float, float maximum) override { total_ = maximum; }
    void SetPos(float position) override {
        // Adding 0.5 before the cast rounds to the nearest percent: 2 of 3 gives 66.67 + 0.5, cut
        // to 67. Until a range has been set the total is 0 and the guard reports 0 instead of
        // dividing by it.
        const int percent = total_ <= 0 ? 0 : std::clamp(int(position * 100 / total_ + 0.5f), 0, 100);
        report_(percent);
    }

private:
    const std::atomic<bool>& cancel_;
    std::function<void(int)> report_;
    float total_ = 0;
};

}  // namespace

OcrDialog::OcrDialog(Kind kind, const QString& sourcePath, const QString& password,
                     std::function<void(const QString&)> openFile, QWidget* parent)
    : SkinnedDialog(parent), kind_(kind), sourcePath_(sourcePath), password_(password),
      openResult_(std::move(openFile)), installer_(new OcrLanguageInstaller(this)) {
    connect(installer_, &OcrLanguageInstaller::Finished, this,
            [this](int result, const QString& errorText) { OnInstalled(result, errorText); });
    setWindowTitle(Text(kind == Kind::Recognize ? strings::kOcrRecognizeTitle : strings::kDoubleLayerTitle));
    resize(kDialogWidth, kDialogHeight);
    // Results go to the Documents folder, made when a new user has none yet; the source's
    // folder when it cannot be made.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && !QDir().mkpath(documents))
        documents.clear();
    // The suffix depends on the kind of dialog. An empty documents folder tells the helper to fall
    // back to the source's own folder.
    outputPath_ = DefaultOcrOutputPath(
        sourcePath_, Text(kind == Kind::Recognize ? strings::kOcrSuffix : strings::kDoubleLayerSuffix), documents);

    screens_ = new QStackedWidget(this);
    screens_->setGeometry(ClientArea());
    auto* settings = new QWidget(screens_);
    auto* installing = new QWidget(screens_);
    auto* running = new QWidget(screens_);
    auto* done = new QWidget(screens_);
    auto* noEngine = new QWidget(screens_);
    // The pages must be added in the order of the Screen enumeration, because ShowScreen uses the
    // enumeration value as the stack index.
    for (QWidget* page : {settings, installing, running, done, noEngine})
        screens_->addWidget(page);
    BuildSettings(settings);
    BuildInstalling(installing);
    BuildProgress(running, progressTitle_, progress_, cancelRun_);
    BuildDone(done);
    BuildNoEngine(noEngine);
    const OcrAvailability availability = OcrEngineWrapper::QueryAvailability();
    // The choice is made once here; OnInstalled asks the engine again after an installation
    // started from the no-engine screen.
    ShowScreen(availability.available ? Screen::Settings : Screen::NoEngine);
}

// The worker's posted calls use this dialog, so the job has to end before the members go. This
// also covers closing through accept(), which does not pass through reject().
OcrDialog::~OcrDialog() {
    installer_->Cancel();
    CancelAndWait();
}

// Builds the page for both kinds of dialog. Only one of outputType_ and pageRange_ is created; the
// other stays null, and the code that reads them later relies on that test.
void OcrDialog::BuildSettings(QWidget* page) {
    const int width = ClientArea().width() - 2 * kMargin;
    const QFileInfo source(sourcePath_);
    QString info = Text(strings::kOcrOnDeviceRecognition);
    // The size is shown only when the source exists on disk; otherwise the line keeps the general
    // text.
    if (source.exists())
        info = Text(strings::kOcrFileInfo).arg(FileSizeText(source.size()));
    AddScreenText(page, source.fileName(), QRect(kMargin, 12, width, 22), true);
    AddScreenText(page, info, QRect(kMargin, 36, width, 20));

    int top = 68;
    AddScreenText(page, Text(strings::kOcrLanguageLabel), QRect(kMargin, top, 120, kFieldHeight));
    language_ = new ComboBox(page);
    language_->SetControlId(kind_ == Kind::Recognize ? kLanguageSelectorId : kDoubleLayerLanguageSelectorId);
    language_->setGeometry(kMargin + 130, top, width - 130, kFieldHeight);
    // The list is filled before the signal is connected, so this first fill cannot reach
    // OnLanguageChosen.
    FillLanguageList(QString());
    connect(language_, &ComboBox::SelectionChanged, this, [this] { OnLanguageChosen(); });

    top += 44;
    if (kind_ == Kind::Recognize) {
        AddScreenText(page, Text(strings::kOcrOutputTypeLabel), QRect(kMargin, top, 120, kFieldHeight));
        outputType_ = new ComboBox(page);
        outputType_->SetControlId(kOutputTypeSelectorId);
        outputType_->setGeometry(kMargin + 130, top, width - 130, kFieldHeight);
        // The order of these two entries carries meaning: index 1 is read as "editable" by the
        // hint below, by StartRecognition and by OnFinished.
        outputType_->AddString(Text(strings::kOcrSearchablePdf));
        outputType_->AddString(Text(strings::kOcrEditablePdf));
        outputType_->SetCurSel(0);
        outputTypeHint_ = AddScreenText(page, Text(strings::kOcrSearchableHint), QRect(kMargin, top + 34, width, 36));
        connect(outputType_, &ComboBox::SelectionChanged, this, [this] {
            outputTypeHint_->setText(
                Text(outputType_->GetCurSel() == 1 ? strings::kOcrEditableHint : strings::kOcrSearchableHint));
        });
    } else {
        AddScreenText(page, Text(strings::kDoubleLayerPageRange), QRect(kMargin, top, 120, kFieldHeight));
        pageRange_ = new SkinnedEdit(page);
        pageRange_->SetPlaceholder(Text(strings::kDoubleLayerAllPages));
        pageRange_->setGeometry(kMargin + 130, top, width - 130, kFieldHeight);
        AddScreenText(page, Text(strings::kDoubleLayerPageRangeHint), QRect(kMargin, top + 34, width, 36));
    }

    top += 84;
    AddScreenText(page, Text(strings::kOcrSaveToLabel), QRect(kMargin, top, width, 20));
    outputLabel_ = AddScreenText(page, QDir::toNativeSeparators(outputPath_), QRect(kMargin, top + 22, width - 90, 40));
    auto* change = AddScreenButton(page, Text(strings::kOcrChange), QRect(kMargin + width - 80, top + 22, 80, 28));
    connect(change, &QAbstractButton::clicked, this, [this] { ChooseOutputFile(); });
    AddScreenText(page, Text(strings::kOcrOnDevice), QRect(kMargin, top + 70, width, 20));

    const int bottom = ClientArea().height() - kMargin - kButtonHeight;
    // Buttons are placed from the right edge inwards: the start button first, then the cancel
    // button one button width and a gap of 10 further left.
    int right = kMargin + width - kButtonWidth;
    start_ = AddScreenButton(page, Text(kind_ == Kind::Recognize ? strings::kOcrStart : strings::kDoubleLayerGenerate),
                             QRect(right, bottom, kButtonWidth, kButtonHeight));
    connect(start_, &QAbstractButton::clicked, this, [this] { StartRecognition(); });
    right -= kButtonWidth + 10;
    auto* cancel = AddScreenButton(page, Text(strings::kOcrCancel), QRect(right, bottom, kButtonWidth, kButtonHeight));
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    if (kind_ == Kind::DoubleLayer) {
        // The dialog closes and the multi-file task dialog takes over.
        auto* batch =
            AddScreenButton(page, Text(strings::kDoubleLayerBatch), QRect(kMargin, bottom, 90, kButtonHeight));
        // The flag is set before reject(), so whoever opened the dialog can read BatchChosen() as
        // soon as it closes.
        connect(batch, &QAbstractButton::clicked, this, [this] {
            batchChosen_ = true;
            reject();
        });
    }
}

// The title, bar and cancel button are returned through references to the caller's pointers, while
// the percent label is stored directly in its member. OnProgress needs both the bar and the label.
void OcrDialog::BuildProgress(QWidget* page, QLabel*& title, ProgressBar*& bar, PushButton*& cancel) {
    const int width = ClientArea().width() - 2 * kMargin;
    title =
        AddScreenText(page, Text(kind_ == Kind::Recognize ? strings::kOcrRecognizing : strings::kDoubleLayerGenerating),
                      QRect(kMargin, 80, width, 30), true);
    bar = new ProgressBar(page);
    bar->setGeometry(kMargin, 130, width, 8);
    // The range matches the whole percents that RunProgress reports, so OnProgress can set them
    // unscaled.
    bar->SetRange32(0, 100);
    percent_ = AddScreenText(page, QStringLiteral("0%"), QRect(kMargin, 146, width, 24));
    cancel = AddScreenButton(page, Text(strings::kOcrCancel),
                             QRect(kMargin + width - kButtonWidth, ClientArea().height() - kMargin - kButtonHeight,
                                   kButtonWidth, kButtonHeight));
    // Cancelling a run closes the whole dialog: reject() stops the job and waits for it rather
    // than going back to the settings.
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void OcrDialog::BuildDone(QWidget* page) {
    const int width = ClientArea().width() - 2 * kMargin;
    AddScreenText(page, Text(strings::kOcrDone), QRect(kMargin, 80, width, 30), true);
    doneText_ = AddScreenText(page, QString(), QRect(kMargin, 120, width, 40));
    const int bottom = ClientArea().height() - kMargin - kButtonHeight;
    openFile_ = AddScreenButton(page, Text(strings::kOcrOpenFile),
                                QRect(kMargin + width - kButtonWidth, bottom, kButtonWidth, kButtonHeight));
    connect(openFile_, &QAbstractButton::clicked, this, [this] {
        if (outputPath_.isEmpty())
            return;
        // The result is handed over before the dialog accepts. Without a callback the button just
        // closes the dialog.
        if (openResult_)
            openResult_(outputPath_);
        accept();
    });
    auto* folder = AddScreenButton(page, Text(strings::kOcrOpenFolder),
                                   QRect(kMargin + width - 2 * kButtonWidth - 10, bottom, kButtonWidth, kButtonHeight));
    connect(folder, &QAbstractButton::clicked, this, [this] { platform::ShowInFolder(outputPath_); });
}

void OcrDialog::BuildNoEngine(QWidget* page) {
    const int width = ClientArea().width() - 2 * kMargin;
    AddScreenText(page, Text(strings::kOcrNoEngineTitle), QRect(kMargin, 60, width, 30), true);
    AddScreenText(page, Text(strings::kOcrNoEngineText).arg(OcrPackageForCode(QLatin1String(kFallbackPackageCode))),
                  QRect(kMargin, 100, width, 80));
    const int bottom = ClientArea().height() - kMargin - kButtonHeight;
    auto* close = AddScreenButton(page, Text(strings::kOcrClose),
                                  QRect(kMargin + width - kButtonWidth, bottom, kButtonWidth, kButtonHeight));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    installEngineData_ =
        AddScreenButton(page, Text(strings::kOcrInstallLanguageData), QRect(kMargin, bottom, 200, kButtonHeight));
    // No language can be chosen on this screen, so the fallback language is installed.
    // StartInstall records this screen as the origin, which makes OnInstalled check the engine
    // again.
    connect(installEngineData_, &QAbstractButton::clicked, this, [this] {
        StartInstall(QLatin1String(kFallbackTag), QLocale(QLatin1String(kFallbackTag)).nativeLanguageName());
    });
}

void OcrDialog::BuildInstalling(QWidget* page) {
    const int width = ClientArea().width() - 2 * kMargin;
    AddScreenText(page, Text(strings::kOcrInstalling), QRect(kMargin, 80, width, 30), true);
    installingText_ = AddScreenText(page, QString(), QRect(kMargin, 120, width, 24));
    AddScreenText(page, Text(strings::kOcrInstallPermissionHint), QRect(kMargin, 150, width, 44));
    cancelInstall_ =
        AddScreenButton(page, Text(strings::kOcrCancel),
                        QRect(kMargin + width - kButtonWidth, ClientArea().height() - kMargin - kButtonHeight,
                              kButtonWidth, kButtonHeight));
    // The screen stays until the package service has answered the cancel.
    connect(cancelInstall_, &QAbstractButton::clicked, this, [this] {
        // Set before the installer is told to cancel, so that OnInstalled finds the flag whenever
        // the answer comes. Disabling the button keeps a second click from repeating the request.
        installCancelled_ = true;
        cancelInstall_->setText(Text(strings::kOcrCanceling));
        cancelInstall_->setEnabled(false);
        installer_->Cancel();
    });
}

// Rebuilds the selector together with languageTags_ and languageInstalled_, which must stay
// parallel: one index addresses the same language in all three. Index 0 is the automatic choice,
// with an empty tag and counted as installed. An empty wantedTag means keeping the current
// language.
void OcrDialog::FillLanguageList(const QString& wantedTag) {
    // Emptying and refilling the selector can change its selection; the flag makes
    // OnLanguageChosen ignore that until the lists agree again.
    refillingLanguages_ = true;
    QString wanted = wantedTag;
    // The current tag must be read before the lists are reset below, since languageIndex_ refers
    // to the old order.
    if (wanted.isEmpty() && languageIndex_ > 0 && languageIndex_ < languageTags_.size())
        wanted = languageTags_[languageIndex_];
    language_->SetCurSel(-1);
    language_->ResetContent();
    languageTags_ = {QString()};
    languageInstalled_ = {true};
    language_->AddString(Text(strings::kOcrAutoLanguage));
    for (const OcrLanguageChoice& choice : ListOcrLanguages()) {
        language_->AddString(choice.displayName + (choice.installed ? Text(strings::kOcrInstalledSuffix) : QString()));
        languageTags_ << choice.tag;
        languageInstalled_ << choice.installed;
    }
    // The automatic entry is the fallback: it stays selected when no tag is wanted or the wanted
    // one is no longer listed. The search starts at 1 and ignores case, so "en-us" finds "en-US".
    int index = 0;
    for (int i = 1; !wanted.isEmpty() && i < languageTags_.size(); ++i) {
        if (languageTags_[i].compare(wanted, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    language_->SetCurSel(index);
    languageIndex_ = index;
    refillingLanguages_ = false;
}

// languageIndex_ holds the last accepted language, not simply what the selector shows. An
// installed language is accepted at once; for one that is not installed the index stays put until
// AskToInstall has settled the matter.
void OcrDialog::OnLanguageChosen() {
    if (refillingLanguages_ || screen_ != Screen::Settings)
        return;
    const int index = language_->GetCurSel();
    if (index < 0 || index >= languageTags_.size() || index == languageIndex_)
        return;
    if (languageInstalled_[index]) {
        languageIndex_ = index;
        return;
    }
    // Asked once the selector has finished its own work.
    QMetaObject::invokeMethod(
        this, [this, index] { AskToInstall(index); }, Qt::QueuedConnection);
}

// Runs later from the event queue, so the screen, the lists and the accepted index may have
// changed since the choice was made. That is why the checks of OnLanguageChosen are made again.
void OcrDialog::AskToInstall(int index) {
    if (screen_ != Screen::Settings || index <= 0 || index >= languageTags_.size() || index == languageIndex_)
        return;
    if (languageInstalled_[index]) {
        languageIndex_ = index;
        return;
    }
    // The item text is the plain name here, because the installed suffix is added only to
    // languages that have been installed.
    const QString name = language_->GetItemText(index);
    const QString package = OcrLanguageInstaller::PackageForTag(languageTags_[index]);
    if (!AskToInstallLanguage(name, package, this)) {
        // A refusal puts the selector back on the accepted language. If this raises a selection
        // change, OnLanguageChosen returns early because the index equals languageIndex_.
        language_->SetCurSel(languageIndex_);
        return;
    }
    StartInstall(languageTags_[index], name);
}

// Prepares the state that OnInstalled will need and then starts the installer, one installation at
// a time. Install() comes last so that the tag, name and origin are in place before a result can
// arrive.
void OcrDialog::StartInstall(const QString& tag, const QString& name) {
    if (installer_->IsRunning())
        return;
    pendingTag_ = tag;
    pendingName_ = name;
    // Must be read before ShowScreen below overwrites screen_.
    installFrom_ = screen_;
    installCancelled_ = false;
    installingText_->setText(Text(strings::kOcrInstallingPackage).arg(name, OcrLanguageInstaller::PackageForTag(tag)));
    cancelInstall_->setText(Text(strings::kOcrCancel));
    cancelInstall_->setEnabled(true);
    ShowScreen(Screen::InstallingLanguage);
    installer_->Install(tag);
}

// Ends an installation in one of two ways, depending on where it began. From the no-engine screen
// it moves on only if the engine is now available; from the settings it refills the list and
// selects the new language.
void OcrDialog::OnInstalled(int result, const QString& errorText) {
    const bool cancelled = installCancelled_;
    // A package that finished installing despite a cancel is treated as not installed: the earlier
    // language stays chosen and no message appears.
    const bool installed = result == OcrLanguageInstaller::kInstalled && !cancelled;
    if (installFrom_ == Screen::NoEngine) {
        // Asked whatever the result was, since the engine's own answer decides which screen can be
        // shown.
        const bool available = OcrEngineWrapper::QueryAvailability().available;
        if (available)
            FillLanguageList(QString());
        ShowScreen(available ? Screen::Settings : Screen::NoEngine);
        if (installed && !available)
            ShowMessage(Text(strings::kOcrInstalledNotUsable));
    } else {
        // Taken before the refill, which changes both the index and the tags it refers to.
        const QString previous =
            languageIndex_ > 0 && languageIndex_ < languageTags_.size() ? languageTags_[languageIndex_] : QString();
        ShowScreen(Screen::Settings);
        FillLanguageList(installed ? pendingTag_ : previous);
        // The installer's success is checked against the fresh list. Index 0 means the tag was not
        // listed; a higher index can still be marked as not installed.
        if (installed && (languageIndex_ <= 0 || !languageInstalled_[languageIndex_])) {
            // Back to the language chosen before, not to the one that cannot be used yet.
            languageIndex_ = 0;
            // With languageIndex_ at 0, an empty previous tag selects the automatic entry.
            // Otherwise FillLanguageList would read the empty tag as a wish to keep the language
            // that just failed the check.
            FillLanguageList(previous);
            ShowMessage(Text(strings::kOcrInstalledNotUsable));
        }
    }
    // A cancelled installation is the user's own decision and gets no failure message.
    if (!installed && !cancelled)
        ShowMessage(
            OcrInstallFailureText(result, pendingName_, OcrLanguageInstaller::PackageForTag(pendingTag_), errorText));
}

void OcrDialog::SetOutputPath(const QString& path) {
    outputPath_ = path;
    outputLabel_->setText(QDir::toNativeSeparators(path));
}

void OcrDialog::ChooseOutputFile() {
    const QString chosen = QFileDialog::getSaveFileName(this, QString(), outputPath_, QStringLiteral("PDF (*.pdf)"));
    // An empty answer means the file dialog was cancelled and leaves the path alone. A missing
    // extension is added: "report" becomes "report.pdf", while "report.PDF" stays as it is.
    if (!chosen.isEmpty())
        SetOutputPath(chosen.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? chosen
                                                                                  : chosen + QStringLiteral(".pdf"));
}

QString OcrDialog::PageRange() const {
    if (!pageRange_)
        return {};
    const QString text = pageRange_->text().trimmed();
    // Typing the placeholder's words for all pages counts the same as leaving the field empty.
    return text == Text(strings::kDoubleLayerAllPages) ? QString() : text;
}

// Checks the choices, freezes them into options and starts the worker. True means only that the
// job was started; its outcome arrives later in OnFinished.
bool OcrDialog::StartRecognition() {
    // Being on the settings screen is the condition for a start, so a second call during a run is
    // turned away.
    if (screen_ != Screen::Settings)
        return false;
    if (outputPath_.isEmpty()) {
        ShowMessage(Text(strings::kOcrNoOutputPath));
        return false;
    }
    // Reads the selector itself rather than languageIndex_. It can briefly show a language whose
    // installation question is still queued, hence the installed check below.
    const int index = language_->GetCurSel();
    QString language;
    if (index > 0 && index < languageTags_.size()) {
        if (!languageInstalled_[index]) {
            ShowMessage(Text(strings::kOcrLanguageNotInstalled));
            return false;
        }
        language = languageTags_[index];
    }
    SearchablePdfOptions options;
    options.language = language;
    // The double-layer dialog has no output type selector, so its result is not editable.
    options.editable = outputType_ && outputType_->GetCurSel() == 1;
    options.password = password_;
    options.pageRange = PageRange();
    // Clears the bar and percent text left by an earlier failed run before the screen appears.
    OnProgress(0);
    ShowScreen(Screen::Recognizing);
    // Options and both paths are captured by value, so the worker does not read members that the
    // dialog's thread may change. The captured dialog pointer is used only inside the posted
    // calls.
    recognition_.Start(
        this, [this, options, source = sourcePath_, output = outputPath_](const BackgroundJob::Control& control) {
            PDSDK_UseOwnThreadContext();
            RunProgress progress(control.CancelFlag(), [this, &control](int percent) {
                control.Post([this, percent] { OnProgress(percent); });
            });
            QString errorText;
            const bool ok = SearchablePdfJob::Run(source, output, options, &progress, errorText);
            // Posted as the worker's last step, after Run has returned, so the wait in OnFinished
            // is short.
            control.Post([this, ok, errorText] { OnFinished(ok, errorText); });
        });
    return true;
}

void OcrDialog::OnProgress(int percent) {
    progress_->SetPos(percent);
    // Only "%1" is a placeholder; the last sign is printed, so 45 becomes "45%".
    percent_->setText(QStringLiteral("%1%").arg(percent));
}

QString OcrDialog::DoneText() const { return doneText_->text(); }

// Runs through the job's post. Success shows the text that fits the kind of result; failure
// returns to the settings, where the choices are still in place for another start.
void OcrDialog::OnFinished(bool ok, const QString& errorText) {
    // Finishes with the ended worker before the settings screen allows a new start.
    recognition_.Wait();
    if (ok) {
        lastError_.clear();
        // An editable result rebuilds the page's text as objects: only a text layer leaves the
        // page as it looked.
        const bool editable = outputType_ && outputType_->GetCurSel() == 1;
        doneText_->setText(Text(kind_ == Kind::DoubleLayer ? strings::kDoubleLayerDoneText
                                : editable                 ? strings::kOcrEditableDoneText
                                                           : strings::kOcrDoneText));
        ShowScreen(Screen::Done);
        return;
    }
    lastError_ = errorText;
    ShowScreen(Screen::Settings);
    // LastError() keeps the text after the message is closed. A failure without a text returns to
    // the settings with no message.
    if (!errorText.isEmpty())
        ShowMessage(errorText);
}

// The one place that changes the screen after construction, so that screen_, which the guards
// test, and the visible page stay in step.
void OcrDialog::ShowScreen(Screen screen) {
    screen_ = screen;
    screens_->setCurrentIndex(static_cast<int>(screen));
}

// Cancel must come first; the other way round the wait would last for the whole job.
void OcrDialog::CancelAndWait() {
    recognition_.Cancel();
    recognition_.Wait();
}

void OcrDialog::reject() {
    // The job stops at its next check and the dialog ends only once the worker has; an
    // installation is cancelled and not waited for.
    installCancelled_ = true;
    // With installCancelled_ already set, an installer answer that still arrives is not reported
    // as a failure.
    installer_->Cancel();
    CancelAndWait();
    SkinnedDialog::reject();
}

// open() returns at once, so callers carry on while the message is showing. The box therefore
// lives on the heap and deletes itself on closing. Its cancel button is hidden because there is
// nothing to decide.
void OcrDialog::ShowMessage(const QString& text) {
    auto* box = new PromptDialog(windowTitle(), text, this);
    box->CancelButton()->hide();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
