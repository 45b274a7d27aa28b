// Application: the one application object. It starts the program (command-line jobs, the
// hand-over to a copy already running, the engine, the modules, the settings, the main
// window), serves as the host of every module, tool and plugin, and ends the program in order.
#pragma once

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

#include "base/jobs/BackgroundJob.h"
#include "base/settings/ViewHistory.h"
#include "dialogs/ProgramRestart.h"
#include "document/RecoveryStore.h"
#include "base/host/AppHostCore.h"

class MainWindow;
struct DirectPrintRequest;
struct ParsedCommandLine;
class PdfDocument;
class EngineStreamFiles;
class ServiceHub;
namespace translate {
class TranslationFeature;
}
class DocumentTemplate;
class ShellDocumentServices;
class Autosave;
class SessionEnd;

namespace plugins {
class PluginLoader;
}
namespace platform {
class SingleInstance;
class TerminationSignals;
}  // namespace platform

class Application : public QApplication, public AppHostCore {
    Q_OBJECT
public:
    enum class Start {
        Run,         // the main window is up: run the event loop, then ExitInstance
        EndInOrder,  // nothing more to do: ExitInstance, then end with JobExitCode()
        EndNow,      // a command-line job ran: end at once with JobExitCode()
    };

    Application(int& argc, char** argv);
    ~Application() override;

    Start InitInstance();
    int ExitInstance(int exitCode);
    int JobExitCode() const { return jobExitCode_; }

    // Opens a file in a new document window; null when it could not be opened.
    PdfDocument* OpenDocument(const QString& path);
    void OnAppAbout();
    MainWindow* MainFrame() const { return mainFrame_.get(); }
    // The cloud services; null before the start-up made them.
    ServiceHub* GetServiceHub() const { return serviceHub_.get(); }
    ViewHistory& History() { return history_; }
    int AlwaysShowFloatBar() const { return alwaysShowFloatBar_; }
    void SetAlwaysShowFloatBar(int value);
    // The tooltip colours of the theme.
    void ApplyTooltipParams();
    // The name of the default printer; empty when there is none.
    static QString GetPrinterDeviceName();
    // An integer option kept for the program's features.
    void SetAppFlag(int value) { appFlag_ = value; }
    int GetAppFlag() const { return appFlag_; }

    // AppHost
    DocumentInterface* GetActiveDocument() override;
    DocumentInterface* OpenDocumentWindow(IPDF_Document* document, const char16_t* path, int openKind) override;
    DocumentInterface* OpenDocumentFile(const char16_t* path) override;
    std::vector<DocumentInterface*> GetOpenDocuments() override;
    void SetToolButtonPopupAllViews(int commandId, QWidget* popup) override;

protected:
    bool FillUiThemeFromTheme(VktUiThemeRecord& record) override;

private:
    // The names of the program's own background threads, as the system lists them.
    static constexpr char kStartCounterThreadName[] = "start-counter";
    static constexpr char kSessionReadThreadName[] = "session-read";

    bool RunCommandLineJob();
    void CreateModules();
    void FinishPluginChangesOfLastRun();
    // Tells the user which plugins the last install run could not install, and why.
    void ReportPluginInstallFailures();
    // Checks and loads the in-process plugins; their entries go into the plugin registry.
    void LoadPlugins();
    // True when a copy of the program already runs and took the command line.
    bool HandOverToRunningCopy(const ParsedCommandLine& commandLine);
    // Prints the files the command line names with no window but the messages of what kept one
    // from printing; the exit code says whether every file printed.
    void PrintWithoutWindow(const DirectPrintRequest& request);
    // The web service's client takes its base URL, the program's version and platform; the
    // service hub is made over it.
    void ConfigureCloudClient();
    // What the first page does not wait for: the update check, the desktop entry, and the
    // reading of the stored session, after which the user's services start. Started once the
    // page view of the window in front has shown its pages, or once the window's first frame
    // is drawn when no page view is in front (a few seconds on at the latest).
    void StartServicesOncePagesShown();
    void StartServices();
    // The web service's client takes the stored session; then the service's configuration and
    // the user's plugins are fetched.
    void StartUserServices(const QString& sessionToken);
    // The desktop session's end and SIGTERM or SIGHUP keep every changed document for the
    // next start before the program ends.
    void WatchSessionEnd();
    void EndForSession();

    int jobExitCode_ = 0;
    int appFlag_ = 0;
    int alwaysShowFloatBar_ = 1;
    std::unique_ptr<platform::SingleInstance> instance_;
    std::unique_ptr<EngineStreamFiles> streamFiles_;
    std::unique_ptr<plugins::PluginLoader> pluginLoader_;
    std::vector<std::unique_ptr<ModuleInterface>> modules_;
    std::unique_ptr<ServiceHub> serviceHub_;
    std::unique_ptr<translate::TranslationFeature> translation_;
    std::unique_ptr<MainWindow> mainFrame_;
    std::unique_ptr<ShellDocumentServices> services_;
    std::unique_ptr<DocumentTemplate> template_;
    RecoveryStore recoveryStore_;
    std::unique_ptr<Autosave> autosave_;
    std::unique_ptr<SessionEnd> sessionEnd_;
    std::unique_ptr<platform::TerminationSignals> termination_;
    // Set once the session (or a signal) ends the program, cleared when the user closes the
    // window: the open files recorded for the next start stay only in the first case.
    bool endedBySession_ = false;
    ViewHistory history_;
    BackgroundJob startCounter_{kStartCounterThreadName};
    bool engineStarted_ = false;
    std::vector<std::string> pluginInstallFailures_;
    bool historyLoaded_ = false;
    BackgroundJob sessionRead_{kSessionReadThreadName};
    // Set once the program ends: a session read that comes back then starts nothing.
    bool ending_ = false;
    bool servicesStarted_ = false;
    // A restart after a language change: the program starts again once this copy has let go
    // of its single-instance claim and saved what it keeps.
    ProgramRestart restart_;
};
