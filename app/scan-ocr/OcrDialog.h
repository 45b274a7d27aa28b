// The two text recognition dialogs of the page view: "Recognize Text" (a searchable or an
// editable result) and "Double-layer PDF" (an invisible text layer over chosen pages). Both
// pick a language and an output file, run the searchable-PDF job on a worker and end with a
// screen that opens the result in a new tab or shows it in its folder.
#pragma once

#include <QString>

#include <functional>

#include "base/jobs/BackgroundJob.h"
#include "ui/kit/SkinnedDialog.h"

class ComboBox;
class SkinnedEdit;
class ProgressBar;
class PushButton;
class OcrLanguageInstaller;
class QLabel;
class QStackedWidget;

class OcrDialog : public SkinnedDialog {
    Q_OBJECT
public:
    enum class Kind { Recognize, DoubleLayer };
    enum class Screen { Settings, InstallingLanguage, Recognizing, Done, NoEngine };
    static constexpr int kLanguageSelectorId = 41032;
    static constexpr int kOutputTypeSelectorId = 41033;
    static constexpr int kDoubleLayerLanguageSelectorId = 42012;
    // The name of the recognition's thread, as the system lists it.
    static constexpr char kThreadName[] = "ocr-run";

    // openFile opens a written result in a new tab of the program.
    OcrDialog(Kind kind, const QString& sourcePath, const QString& password,
              std::function<void(const QString&)> openFile, QWidget* parent = nullptr);
    ~OcrDialog() override;

    Screen CurrentScreen() const { return screen_; }
    const QString& OutputPath() const { return outputPath_; }
    void SetOutputPath(const QString& path);
    // The text of the last failed run; empty otherwise.
    const QString& LastError() const { return lastError_; }
    ComboBox* LanguageSelector() const { return language_; }
    ComboBox* OutputTypeSelector() const { return outputType_; }
    SkinnedEdit* PageRangeEdit() const { return pageRange_; }
    PushButton* StartButton() const { return start_; }
    PushButton* OpenFileButton() const { return openFile_; }
    // What the finished screen says the result is.
    QString DoneText() const;
    PushButton* InstallCancelButton() const { return cancelInstall_; }
    PushButton* NoEngineInstallButton() const { return installEngineData_; }
    // The page range the run takes: empty for all pages.
    QString PageRange() const;
    // The double-layer dialog closed to hand over to the multi-file task dialog.
    bool BatchChosen() const { return batchChosen_; }

    // Starts the run; false (with a message) when the choices do not allow one.
    bool StartRecognition();

    void reject() override;

private:
    void BuildSettings(QWidget* page);
    void BuildProgress(QWidget* page, QLabel*& title, ProgressBar*& bar, PushButton*& cancel);
    void BuildDone(QWidget* page);
    void BuildNoEngine(QWidget* page);
    void BuildInstalling(QWidget* page);
    void AskToInstall(int index);
    void StartInstall(const QString& tag, const QString& name);
    void OnInstalled(int result, const QString& errorText);
    void FillLanguageList(const QString& wantedTag);
    void OnLanguageChosen();
    void ShowScreen(Screen screen);
    void ChooseOutputFile();
    void OnProgress(int percent);
    void OnFinished(bool ok, const QString& errorText);
    void CancelAndWait();
    void ShowMessage(const QString& text);

    const Kind kind_;
    const QString sourcePath_;
    const QString password_;
    std::function<void(const QString&)> openResult_;
    Screen screen_ = Screen::Settings;
    QString outputPath_;
    QString lastError_;
    QStringList languageTags_;
    QList<bool> languageInstalled_;
    int languageIndex_ = 0;
    bool refillingLanguages_ = false;
    bool batchChosen_ = false;

    OcrLanguageInstaller* installer_ = nullptr;
    QString pendingTag_;
    QString pendingName_;
    Screen installFrom_ = Screen::Settings;
    bool installCancelled_ = false;

    BackgroundJob recognition_{kThreadName};

    QStackedWidget* screens_ = nullptr;
    ComboBox* language_ = nullptr;
    ComboBox* outputType_ = nullptr;
    SkinnedEdit* pageRange_ = nullptr;
    QLabel* outputTypeHint_ = nullptr;
    QLabel* outputLabel_ = nullptr;
    PushButton* start_ = nullptr;
    QLabel* progressTitle_ = nullptr;
    ProgressBar* progress_ = nullptr;
    QLabel* percent_ = nullptr;
    PushButton* cancelRun_ = nullptr;
    PushButton* openFile_ = nullptr;
    QLabel* doneText_ = nullptr;
    QLabel* installingText_ = nullptr;
    PushButton* cancelInstall_ = nullptr;
    PushButton* installEngineData_ = nullptr;
};
