// BatchTaskDialog: the multi-file task dialog. The user lists files, chooses the task's options
// and where outputs go, and presses Start; one background job then works through the files
// (BatchRun) while the rows show their states. The job reports through queued calls and
// never waits for this window; Cancel and closing stop it and wait for it to end. Passwords
// are asked while files are added, and the failures of a run are told once, after it.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "base/jobs/BackgroundJob.h"
#include "batch/BatchRun.h"
#include "batch/BatchStatusCard.h"
#include "security/UnlockPromptLoop.h"
#include "ui/kit/SkinnedDialog.h"

class BatchFileList;
class CheckBox;
class CircleProgress;
class ComboBox;
class SkinnedEdit;
class ImageButton;
class PushButton;
class IConvertService;
class IPDF_PageDesigner;
class OcrLanguageInstaller;

class BatchTaskDialog : public SkinnedDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 575;
    // The name of the run's thread, as the system lists it.
    static constexpr char kThreadName[] = "batch-run";
    static constexpr int kTaskSelectorId = 34360;
    static constexpr int kLanguageSelectorId = 42002;
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    // What the opener sets before DoModal.
    QString operationName;
    QString outputExtension;
    int mode = -1;
    QString title;
    IPDF_PageDesigner* pageDesigner = nullptr;
    bool autoStart = false;
    QStringList presetFiles;
    bool presetSameFolder = false;
    QString acceptedExtensions;
    // In: the output folder the dialog starts with; out: the file to open when succeeded.
    QString resultPath;
    // The document the dialog was opened from ("Add Current File"); empty from the home page.
    QString currentFilePath;
    IConvertService* convertService = nullptr;
    // Told, after a run, of the sources that now hold their new version (an open tab reloads).
    std::function<void(const QStringList& paths)> sourcesReplaced;

    // What the opener reads afterwards.
    bool succeeded = false;
    bool hasResultFiles = false;
    QStringList resultFiles;

    explicit BatchTaskDialog(QWidget* parent = nullptr);
    ~BatchTaskDialog() override;

    // Sets the dialog up for its mode, then runs it modally.
    int DoModal();
    // The set-up DoModal does, for a dialog shown without it.
    void SetUp();

    // Adds files as the chooser does: the password of a protected PDF is asked now.
    void AddFiles(const QStringList& paths);
    void AddFolder(const QString& folder);
    // How a password is asked (the unlock prompt unless replaced): nothing when the user gave up.
    using PasswordQuestion = std::function<std::optional<QByteArray>(const QString& path, int attempt)>;
    void SetPasswordQuestion(PasswordQuestion question) { passwordQuestion_ = std::move(question); }
    // How the permission password of a file to combine is asked, when the file does not allow
    // its pages into another document (the permission prompt unless replaced); the check tells
    // a right one. Nothing when the user gave up.
    using PermissionQuestion =
        std::function<std::optional<QByteArray>(const QString& path, const PasswordCheck& isRight)>;
    void SetPermissionQuestion(PermissionQuestion question) { permissionQuestion_ = std::move(question); }
    // How the failures of a run are told (a message box unless replaced).
    void SetProblemTeller(std::function<void(const QString& text)> teller) { problemTeller_ = std::move(teller); }

    void Start();
    // Start in the done state: the results for the opener, then the dialog closes.
    void CloseWithResults();
    bool IsRunning() const { return running_ && !done_; }
    bool IsDone() const { return done_; }
    const batch::BatchOutcome& Outcome() const { return outcome_; }
    // The settings Start would run with now.
    batch::BatchSettings CurrentSettings() const;

    BatchFileList* FileList() const { return fileList_; }
    PushButton* StartButton() const { return start_; }
    PushButton* CancelButton() const { return cancel_; }
    ComboBox* TaskSelector() const { return taskSelector_; }
    ComboBox* LanguageSelector() const { return languageSelector_; }
    SkinnedEdit* OutputFolderEdit() const { return outputFolder_; }
    CircleProgress* ProgressRing() const { return ring_; }
    SkinnedEdit* MaxValueEdit() const { return maxValue_; }
    CheckBox* SameFolderCheck() const { return sameFolder_; }
    QRect AddFilesRect() const { return addMain_; }
    QRect AddMenuRect() const { return addMenu_; }
    // The picture left of the Add Files word; empty when there is none.
    QRect AddFilesIconRect() const;
    QRect LinkRect() const { return linkRect_; }
    int OverallPercent() const { return overallPercent_; }
    // What the status card of the recognising modes shows now.
    batch::StatusCardText StatusCard() const;
    void OpenOutputFolder();
    // The items "Open Output Folder" shows selected.
    QStringList OutputItems() const;
    // Shows files selected in the file manager (the desktop's one unless replaced).
    void SetItemShower(std::function<void(const QStringList&)> shower) { itemShower_ = std::move(shower); }

public slots:
    void reject() override;

protected:
    void PaintClient(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class QueuedReporter;

    bool IsOcrMode() const;
    void BuildControls();
    void SetUpSelector();
    void OnTaskChosen(int controlId);
    void ChooseFiles();
    void ShowAddMenu();
    void BrowseOutputFolder();
    void OnSameFolderClicked();
    void FillLanguages(const QString& preferredTag);
    void OnLanguageChosen();
    void OnLanguageInstalled(int result, const QString& errorText);
    // The password a PDF of the list opens with: its open password, or for combining, the
    // permission password of a file that does not allow its pages into another document;
    // empty when none was given.
    QByteArray AskPassword(const QString& path);
    void LoadPresetFiles();
    void OnRowState(int row, int state, const QString& reason);
    void OnRowProgress(int row, int percent);
    void OnRunProgress(int percent);
    void OnRunFinished(const batch::BatchOutcome& outcome);
    void StopWorker();
    void Tell(const QString& text);

    BatchFileList* fileList_ = nullptr;
    PushButton* start_ = nullptr;
    PushButton* cancel_ = nullptr;
    ComboBox* taskSelector_ = nullptr;
    ComboBox* languageSelector_ = nullptr;
    SkinnedEdit* outputFolder_ = nullptr;
    SkinnedEdit* maxValue_ = nullptr;
    ImageButton* browse_ = nullptr;
    CheckBox* sameFolder_ = nullptr;
    CircleProgress* ring_ = nullptr;
    OcrLanguageInstaller* installer_ = nullptr;

    QRect addMain_;
    QRect addMenu_;
    QRect linkRect_;
    int addHover_ = -1;
    bool linkHover_ = false;
    QPoint downPoint_;
    QImage addIcon_;

    // Options, as the selector and the controls set them.
    bool mergeIntoOne_ = false;
    bool ocrSearchableImage_ = false;
    batch::SplitKind splitKind_ = batch::SplitKind::ByPages;
    batch::PageMarkAction pageMarkAction_ = batch::PageMarkAction::Add;
    batch::CompressLevel compressLevel_ = batch::CompressLevel::High;
    QStringList languageTags_;
    QList<bool> languageInstalled_;
    int selectedLanguage_ = 0;
    bool fillingLanguages_ = false;
    QString installTag_;
    QString installName_;
    bool installCancelled_ = false;

    QMap<QString, QByteArray> filePasswords_;
    PasswordQuestion passwordQuestion_;
    PermissionQuestion permissionQuestion_;
    std::function<void(const QString&)> problemTeller_;
    std::function<void(const QStringList&)> itemShower_;

    std::vector<batch::BatchFile> runFiles_;
    batch::BatchSettings runSettings_;
    // From Start until the run's end reached the dialog, or the run was stopped.
    bool running_ = false;
    batch::BatchOutcome outcome_;
    bool done_ = false;
    int overallPercent_ = 0;
    int currentIndex_ = -1;
    bool setUp_ = false;
    // Last, so that it goes first: the run ends before what it reads goes.
    BackgroundJob job_{kThreadName};
};
