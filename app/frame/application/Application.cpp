#include "frame/application/Application.h"

#include <QDir>
#include <QFont>
#include <QPrinterInfo>
#include <QSessionManager>
#include <QTimer>
#include <QToolTip>

#include <unistd.h>

#include "cloud/ApiClient.h"
#include "cloud/ServiceHub.h"
#include "cloud/SessionTokenStore.h"
#include "dialogs/PromptDialog.h"
#include "pdsdk.h"
#include "platform/instance/SingleInstance.h"
#include "platform/instance/TerminationSignals.h"
#include "platform/print/PrinterBackend.h"
#include "platform/shell/DesktopIntegration.h"
#include "plugins/CertificateTime.h"
#include "plugins/InstalledPlugins.h"
#include "plugins/PluginFolders.h"
#include "plugins/PluginListFiles.h"
#include "plugins/PluginPack.h"
#include "plugins/catalog/MyPluginsFetch.h"
#include "plugins/install/PluginInstaller.h"
#include "plugins/ui/PluginOfferFlow.h"
#include "plugins/ui/PluginInstallTexts.h"
#include "plugins/runtime/PluginLoader.h"
#include "plugins/tasks/PluginTaskCommand.h"
#include "plugins/runtime/PluginPanelTables.h"
#include "base/resources/StringTable.h"
#include "base/values/AppVersion.h"
#include "frame/application/CommandLine.h"
#include "frame/application/EngineStreamFiles.h"
#include "frame/application/ModuleTable.h"
#include "frame/application/ProgramDesktopEntry.h"
#include "dialogs/RestartDialog.h"
#include "dialogs/AboutDialog.h"
#include "document/PdfDocument.h"
#include "frame/DocumentWindow.h"
#include "frame/MainWindow.h"
#include "frame/update/UpdateSchedule.h"
#include "frame/DocumentTemplate.h"
#include "frame/ShellDocumentServices.h"
#include "frame/recovery/Autosave.h"
#include "frame/recovery/LastRunRecovery.h"
#include "frame/recovery/SessionEnd.h"
#include "print-mail/DirectPrint.h"
#include "print-mail/ProgramMailJob.h"
#include "view/PdfView.h"
#include "translate-compare/translate/TranslationFeature.h"
#include "base/lang/LanguageLayer.h"
#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"
#include "ui/ThemeManager.h"
#include "ui/ThemeSlots.h"

namespace {

constexpr int kHandOverTimeoutMs = 5000;
// How long a start waits for a copy that holds the profile but takes no files: one that is
// closing lets go well within it.
constexpr int kRunningCopyWaitMs = 15000;
// What waits for the first page shown starts by then at the latest.
constexpr int kServicesLatestStartMs = 3000;
// The theme's fill colour of tooltips.
constexpr int kTooltipFillSlot = 473;

// The colours of a record are 0x00BBGGRR.
uint32_t RecordColor(uint32_t argb) { return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF); }

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // The settings live under Pelcaro/Pelcaro from the first read on.
    setOrganizationName(QStringLiteral("Pelcaro"));
    setApplicationName(ResourceString(strings::kAppTitle));
    // The desktop ties the program's windows to its entry by this id.
    setDesktopFileName(QLatin1String(kDesktopEntryId));
    setQuitOnLastWindowClosed(true);
}

Application::~Application() = default;

bool Application::RunCommandLineJob() {
    const CommandLineJob job = ParseCommandLineJob(arguments().mid(1));
    switch (job.kind) {
    case CommandLineJob::Kind::PluginPackVerify:
        jobExitCode_ = plugins::RunPluginPackVerifyJob(job.argument.toStdString());
        return true;
    case CommandLineJob::Kind::PluginTask:
        jobExitCode_ = plugins::RunPluginTaskJob(job.argument.toStdString());
        return true;
    case CommandLineJob::Kind::PluginInstall:
        jobExitCode_ = plugins::RunPluginInstallJob(job.argument.toStdString());
        return true;
    case CommandLineJob::Kind::Register: jobExitCode_ = MakeDefaultPdfReader() ? 0 : 1; return true;
    case CommandLineJob::Kind::None: return false;
    }
    return false;
}

void Application::CreateModules() {
    for (VktModuleFactory factory : kModuleFactories) {
        ModuleInterface* module = factory(nullptr, this);
        if (!module)
            continue;
        modules_.emplace_back(module);
        AddModule(module);
        module->Init();
    }
}

bool Application::HandOverToRunningCopy(const ParsedCommandLine& commandLine) {
    instance_ = std::make_unique<platform::SingleInstance>(applicationName());
    // Paths travel absolute: the running copy has a working folder of its own.
    switch (instance_->ClaimOrHandOver(BuildHandOverMessage(platform::ProgramPath(), HandOverArguments(commandLine)),
                                       kHandOverTimeoutMs, kRunningCopyWaitMs)) {
    case platform::SingleInstance::Claim::kPrimary:
    case platform::SingleInstance::Claim::kNoMarker: return false;
    case platform::SingleInstance::Claim::kHandedOver: return true;
    case platform::SingleInstance::Claim::kNoAnswer: break;
    }
    // Another copy has the profile and will not let go: this one must not run beside it.
    PromptDialog::ShowNotice(LoadLangString(strings::kAppTitle), LoadLangString(strings::kRunningCopyNoAnswer),
                             nullptr);
    return true;
}

void Application::PrintWithoutWindow(const DirectPrintRequest& request) {
    const std::unique_ptr<PrinterBackend> printers = NewSystemPrinterBackend();
    const int printed = PrintFilesDirectly(request, *printers, nullptr, [](const QString& text) {
        PromptDialog::ShowNotice(LoadLangString(strings::kAppTitle), text, nullptr);
    });
    jobExitCode_ = printed == request.files.size() ? 0 : 1;
}

void Application::ConfigureCloudClient() {
    cloud::ApiClient& client = cloud::ApiClient::Instance();
    // A URL the client refuses (plain http to a remote host, say) leaves it without one.
    client.SetBaseUrl(Settings().Read(setting::kCloudServiceBaseUrl));
    client.SetClientVersion(GetAppVersionString(true));
    client.SetPlatform(QStringLiteral("linux"));
    serviceHub_ = CreateServiceHub();
    SetConvertServiceSource([this] { return serviceHub_ ? serviceHub_->GetConvertService() : nullptr; });
    SetAiServiceSource([this] { return serviceHub_ ? serviceHub_->GetAiService() : nullptr; });
    translation_ = std::make_unique<translate::TranslationFeature>(*this, *serviceHub_);
}

// What the last run left for this start: the staging folder of older versions, and the
// plugins the user uninstalled, whose folders go now that nothing has them loaded. Neither
// can stop the start.
void Application::FinishPluginChangesOfLastRun() {
    const std::filesystem::path stateFolder = plugins::GetPluginStateFolder();
    if (stateFolder.empty())
        return;
    plugins::CleanLegacyStaging(stateFolder);
    plugins::PluginInstaller installer(plugins::InstallerPlaces::Program(), plugins::PluginChecks::ProgramSetting());
    pluginInstallFailures_ = installer.CheckLastInstallResult(plugins::CurrentCertificateTime() / 1000);
    plugins::ProcessPendingUninstalls(stateFolder, plugins::GetProgramPluginsFolder(), plugins::GetUserPluginsFolder());
}

void Application::ReportPluginInstallFailures() {
    if (pluginInstallFailures_.empty())
        return;
    QStringList lines;
    for (const std::string& failure : pluginInstallFailures_)
        lines << QString::fromStdString(failure);
    pluginInstallFailures_.clear();
    PromptDialog::ShowNotice(LoadLangString(strings::kPluginsTitle),
                             plugin_install_texts::Text(plugin_install_texts::kInstallFailed).arg(lines.join(u'\n')),
                             mainFrame_.get());
}

// Every plugin folder is checked (self-test, revocation list, manifest, package), what was
// found is logged, and the in-process plugins that pass are loaded.
void Application::LoadPlugins() {
    plugins::PluginHostEnvironment environment;
    environment.hostVersion = GetAppVersionString(true).toStdString();
    environment.mainWindow = [this] {
        return reinterpret_cast<PluginWindow*>(static_cast<QWidget*>(mainFrame_.get()));
    };
    environment.fillPanelUiApi = plugins::FillPluginPanelUiApi;
    environment.fillDrawApi = plugins::FillPluginDrawApi;
    environment.setPanelPainter = plugins::SetPluginPanelPainter;
    pluginLoader_ =
        std::make_unique<plugins::PluginLoader>(plugins::PluginEntryRegistry::Instance(), std::move(environment));
    const std::filesystem::path programFolder = plugins::GetProgramFolder();
    pluginLoader_->LoadAll(plugins::PluginChecks::ProgramSetting(), plugins::GetProgramPluginsFolder(),
                           programFolder.empty() ? programFolder : programFolder / "plugin-backup");
}

Application::Start Application::InitInstance() {
    if (RunCommandLineJob())
        return Start::EndNow;

    if (ThemeManager* theme = ThemeManager::GetInstance())
        theme->InitMetricsAndFonts();
    ResetState();
    PDF_LoadSDK();
    engineStarted_ = true;
    streamFiles_ = std::make_unique<EngineStreamFiles>();
    PDSDK_SetSysCallbacks(streamFiles_.get());
    FinishPluginChangesOfLastRun();
    InstallDefaultHandlers();
    CreateModules();
    LoadPlugins();

    if (ThemeManager* theme = ThemeManager::GetInstance())
        theme->LoadAppearanceSettings();
    alwaysShowFloatBar_ = Settings().Read(setting::kAlwaysShowFloatBar);
    ApplyTooltipParams();

    const QStringList arguments = this->arguments().mid(1);
    const ParsedCommandLine commandLine = ParseCommandLine(arguments, QDir::currentPath());
    if (commandLine.registerShell) {
        MakeDefaultPdfReader();
        return Start::EndInOrder;
    }
    if (HandOverToRunningCopy(commandLine))
        return Start::EndInOrder;

    Languages().LoadLanguagePack();
    if (!commandLine.print.files.isEmpty()) {
        PrintWithoutWindow(commandLine.print);
        return Start::EndInOrder;
    }
    ConfigureCloudClient();
    // The windows are made in the theme's face: none of them measures its texts twice.
    if (const ThemeManager* theme = ThemeManager::PeekInstance()) {
        QFont font = QApplication::font();
        font.setFamily(theme->FaceName());
        QApplication::setFont(font);
    }
    MainWindow::Commands commands;
    commands.open = [this](const QString& path) { OpenDocument(path); };
    commands.about = [this] { OnAppAbout(); };
    commands.confirmRestart = [this] { return RestartDialog(mainFrame_.get()).exec() == QDialog::Accepted; };
    commands.restart = [this] { restart_.CloseAndSchedule(mainFrame_.get(), mainFrame_->OpenDocumentPaths()); };
    commands.cloudFiles = [this] { return serviceHub_ ? serviceHub_->GetCloudFileService() : nullptr; };
    commands.serviceContext = [] { return cloud::ApiClient::Instance().Context(); };
    commands.showHomePage = commandLine.files.isEmpty();
    commands.closed = [this] {
        // A later start waits for this copy to end rather than hand its files to a closed window.
        if (instance_)
            instance_->CloseChannel();
        endedBySession_ = false;
    };
    mainFrame_ = std::make_unique<MainWindow>(*this, std::move(commands));
    services_ = std::make_unique<ShellDocumentServices>(*this, *mainFrame_);
    template_ = std::make_unique<DocumentTemplate>(*mainFrame_, *services_);
    QObject::connect(instance_.get(), &platform::SingleInstance::MessageReceived, mainFrame_.get(),
                     &MainWindow::HandOver);
    autosave_ = std::make_unique<Autosave>(*this, recoveryStore_, [this] { return mainFrame_->OpenDocuments(); });
    QObject::connect(mainFrame_.get(), &MainWindow::DocumentTabChanged, autosave_.get(), &Autosave::DocumentChanged);
    sessionEnd_ = std::make_unique<SessionEnd>(*mainFrame_, *autosave_, recoveryStore_);
    WatchSessionEnd();
    history_.Load();
    historyLoaded_ = true;

    // The window stays when a named file cannot be opened: the user is told why over it.
    mainFrame_->ShowAsLastTime();
    ReportPluginInstallFailures();
    startCounter_.Start(nullptr, [](const BackgroundJob::Control&) { CountStartup(); });
    for (const QString& path : commandLine.files)
        OpenDocument(path);
    LastRunRecovery{recoveryStore_, *autosave_, *template_, *mainFrame_}.Run(instance_->TookOverStaleMarker());
    autosave_->Start(Settings().Read(setting::kAutosaveMinutes));
    // Asked to end while it started (a dialog above was open): nothing more starts.
    if (endedBySession_)
        return Start::EndInOrder;
    // Named files none of which opened leave the home page to show.
    if (!commandLine.files.isEmpty() && !mainFrame_->IsDocumentAreaShown()) {
        StartServices();
        mainFrame_->ShowHomePage(true);
    } else {
        StartServicesOncePagesShown();
    }
    return Start::Run;
}

void Application::StartServicesOncePagesShown() {
    PdfView* view = mainFrame_->IsDocumentAreaShown() ? mainFrame_->GetActivePDFView() : nullptr;
    if (view ? view->HasShownPages() : mainFrame_->HasBeenPainted()) {
        StartServices();
        return;
    }
    // Without a document the window itself is what the user waits for.
    if (view)
        QObject::connect(
            view, &PdfView::PagesShown, mainFrame_.get(), [this] { StartServices(); }, Qt::QueuedConnection);
    else
        QObject::connect(
            mainFrame_.get(), &MainWindow::FirstFrameDrawn, mainFrame_.get(), [this] { StartServices(); },
            Qt::QueuedConnection);
    // A window that is never drawn (minimised at start, say) still gets its services.
    QTimer::singleShot(kServicesLatestStartMs, mainFrame_.get(), [this] { StartServices(); });
}

void Application::StartServices() {
    if (servicesStarted_)
        return;
    servicesStarted_ = true;
    ScheduleWeeklyUpdateCheck(mainFrame_.get());
    // The desktop's menu names the program as its window does, in the chosen language.
    PublishProgramDesktopEntry();
    // The stored session is a round trip to the desktop's secret store, which may first have
    // to be started: it is read on a thread of its own, and the window answers meanwhile.
    sessionRead_.Start(this, [this](const BackgroundJob::Control& control) {
        const QString token = cloud::LoadSessionToken();
        control.Post([this, token] { StartUserServices(token); });
    });
}

void Application::StartUserServices(const QString& sessionToken) {
    if (ending_)
        return;
    cloud::ApiClient::Instance().SetSessionToken(sessionToken);
    mainFrame_->StartServiceFetches();
    // The user's own plugins are fetched in the background and offered.
    MainWindow* frame = mainFrame_.get();
    plugins::StartMyPluginsFetch(
        frame, false, [frame](std::vector<plugins::PluginOffer> offers) { OfferMyPluginsOver(frame, offers); });
}

void Application::WatchSessionEnd() {
    termination_ = std::make_unique<platform::TerminationSignals>();
    QObject::connect(termination_.get(), &platform::TerminationSignals::EndRequested, this,
                     [this] { EndForSession(); });
    QObject::connect(
        this, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager& manager) {
            if (sessionEnd_->CommitData(manager.allowsInteraction()))
                endedBySession_ = true;
            else
                manager.cancel();
            manager.release();
        },
        Qt::DirectConnection);
    QObject::connect(
        this, &QGuiApplication::saveStateRequest, this,
        [this](QSessionManager& manager) {
            manager.setRestartCommand(sessionEnd_->RestartCommand(platform::ProgramPath()));
            manager.setRestartHint(QSessionManager::RestartIfRunning);
        },
        Qt::DirectConnection);
}

void Application::EndForSession() {
    if (ending_ || !sessionEnd_)
        return;
    sessionEnd_->KeepForNextStart();
    endedBySession_ = true;
    // Every event loop ends, those of open dialogs too; no question is asked.
    QCoreApplication::exit(0);
}

int Application::ExitInstance(int exitCode) {
    ending_ = true;
    // What the session or a signal ended keeps its open files for the next start; a normal
    // quit closed every document, and with them their copies.
    if (!endedBySession_)
        recoveryStore_.ForgetOpenFiles();
    sessionEnd_.reset();
    autosave_.reset();
    // A later start takes no hand-over from here now; it waits until this copy has written
    // what it keeps and let go of the profile at the end.
    if (instance_)
        instance_->CloseChannel();
    sessionRead_.Wait();
    plugins::StopMyPluginsFetch();
    // Packs downloaded in this run are installed by a run of their own once this one ends;
    // that run starts the program again.
    const bool installing = mainFrame_ && plugins::PluginInstaller(plugins::InstallerPlaces::Program(),
                                                                   plugins::PluginChecks::ProgramSetting())
                                              .LaunchRelauncher(platform::ProgramPath().toStdString(), getpid());
    // The plugins go first: their panels live in the main window, and their entries must
    // be gone before they are destroyed.
    if (pluginLoader_)
        pluginLoader_->UnloadAll();
    // The document windows and their engine documents go while the host and engine are up.
    mainFrame_.reset();
    template_.reset();
    services_.reset();
    // Translation requests still under way end before the services they use.
    translation_.reset();
    serviceHub_.reset();
    ThemeManager::DestroyInstance();
    // A start that never loaded the history (it handed its files over) leaves it as stored.
    if (historyLoaded_)
        history_.Save();
    // The mail program had the whole run to read the attachments it took.
    ProgramMailJob::RemoveCopies();
    Shutdown();
    modules_.clear();
    if (engineStarted_) {
        PDSDK_SetSysCallbacks(nullptr);
        PDF_UnLoadSDK();
    }
    streamFiles_.reset();
    startCounter_.Wait();
    termination_.reset();
    if (instance_)
        instance_->Release();
    if (!installing)
        restart_.StartIfScheduled(platform::ProgramPath());
    return exitCode;
}

PdfDocument* Application::OpenDocument(const QString& path) {
    return template_ ? template_->OpenDocumentFile(path) : nullptr;
}

void Application::OnAppAbout() {
    AboutDialog about(mainFrame_.get());
    about.exec();
}

void Application::SetAlwaysShowFloatBar(int value) {
    Settings().Write(setting::kAlwaysShowFloatBar, value);
    alwaysShowFloatBar_ = ClampSetting(setting::kAlwaysShowFloatBar, value);
}

void Application::ApplyTooltipParams() {
    const ThemeManager* theme = ThemeManager::PeekInstance();
    if (!theme || !theme->IsReady())
        return;
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, QColor::fromRgba(theme->Color(kTooltipFillSlot)));
    palette.setColor(QPalette::ToolTipText, QColor::fromRgba(theme->Color(theme_slot::kText)));
    QToolTip::setPalette(palette);
}

QString Application::GetPrinterDeviceName() { return QPrinterInfo::defaultPrinterName(); }

DocumentInterface* Application::GetActiveDocument() {
    DocumentWindow* frame = mainFrame_ ? mainFrame_->ActiveFrame() : nullptr;
    return frame ? frame->GetActiveDocument() : nullptr;
}

DocumentInterface* Application::OpenDocumentWindow(IPDF_Document* document, const char16_t* path, int openKind) {
    if (!document || !template_)
        return nullptr;
    return template_->OpenEngineDocument(document, path ? QString::fromUtf16(path) : QString(), openKind);
}

DocumentInterface* Application::OpenDocumentFile(const char16_t* path) {
    return path ? OpenDocument(QString::fromUtf16(path)) : nullptr;
}

std::vector<DocumentInterface*> Application::GetOpenDocuments() {
    std::vector<DocumentInterface*> documents;
    if (!mainFrame_)
        return documents;
    for (DocumentWindow* child : mainFrame_->findChildren<DocumentWindow*>()) {
        if (PdfDocument* document = child->GetActiveDocument())
            documents.push_back(document);
    }
    return documents;
}

void Application::SetToolButtonPopupAllViews(int commandId, QWidget* popup) {
    if (mainFrame_)
        mainFrame_->SetToolButtonPopupAllViews(commandId, popup);
}

bool Application::FillUiThemeFromTheme(VktUiThemeRecord& record) {
    const ThemeManager* theme = ThemeManager::PeekInstance();
    if (!theme || !theme->IsReady())
        return false;
    static constexpr int kSlots[19] = {31, 67, 66, 65, 110, 111, 51, 59, 70, 68, 69, 72, 54, 55, 62, 64, 200, 131, 132};
    record.dpiScaleX = 1.0f;
    record.dpiScaleY = 1.0f;
    for (size_t i = 0; i < std::size(kSlots); ++i)
        record.colors[i] = RecordColor(theme->Color(kSlots[i]));
    record.colors[19] = 0xF0F0F0;
    record.fontFace = reinterpret_cast<const char16_t*>(theme->FaceName().utf16());
    // The theme's text sizes of the control kit, the spin edit, the panels' dialogs and the
    // push buttons, then the first again.
    static constexpr int kSizeSlots[5] = {82, 113, 169, 170, 82};
    for (size_t i = 0; i < std::size(kSizeSlots); ++i)
        record.fontSizes[i] = theme->FontSize(kSizeSlots[i]);
    return true;
}
