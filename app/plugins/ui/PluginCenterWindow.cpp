/*
 * Shows one catalog list at a time and installs the entry selected in it. StartCatalogLoad fetches
 * in a background job, ShowCatalog takes the result over, and FillCatalogList makes rows that
 * refer to catalog_ by index. handled_ is false while a fetch is open and holds back tab changes
 * and refreshes. Portable entries are installed straight away; packs are only downloaded, after
 * which the program is asked to close. Questions and messages go through prompts_, which a caller
 * can replace.
 */
#include "plugins/ui/PluginCenterWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QTreeWidget>

#include <memory>

#include "base/lang/LanguageLayer.h"
#include "base/resources/SentenceText.h"
#include "base/resources/StringTable.h"
#include "cloud/HttpRequest.h"
#include "plugins/ui/PluginMessageBox.h"
#include "plugins/CheckHelpers.h"
#include "plugins/catalog/PortableInstall.h"
#include "plugins/ui/PluginInstallPromptDialog.h"
#include "plugins/ui/PluginInstallTexts.h"
#include "plugins/ui/PluginRunTexts.h"
#include "plugins/ui/PluginWorkProgress.h"
#include "ui/kit/PushButton.h"

namespace {

namespace texts = plugin_install_texts;

constexpr int kMargin = 16;
constexpr int kClientHeight = 550;
constexpr int kEntryRole = Qt::UserRole;
// Indexed by column number, so a new column needs a width here. The four add up to 680 of the
// list's 732 pixels.
constexpr int kColumnWidths[] = {300, 80, 60, 240};

// The installer works on offers, not catalog entries: a field it comes to need must be copied here
// too, or it arrives empty. An entry without a title is offered under its name.
plugins::PluginOffer OfferOf(const plugins::CatalogEntry& entry) {
    plugins::PluginOffer offer;
    offer.name = entry.name;
    offer.title = entry.title.empty() ? entry.name : entry.title;
    offer.version = entry.version;
    offer.packFile = entry.packFile;
    offer.packSha256 = entry.packSha256;
    offer.packSignatureAlg = entry.packSignatureAlg;
    offer.packSignature = entry.packSignature;
    offer.packDescriptor = entry.packDescriptor;
    offer.sha256 = entry.sha256;
    offer.explain = entry.explain;
    offer.packSize = entry.packSize;
    return offer;
}

// Letter case is ignored, so "Portable" matches too. Every other kind, an empty one included,
// takes the pack route.
bool IsPortable(const plugins::CatalogEntry& entry) { return plugins::AsciiLower(entry.installKind) == "portable"; }

QString TitleOf(const plugins::CatalogEntry& entry) {
    return QString::fromStdString(entry.title.empty() ? entry.name : entry.title);
}

}  // namespace

// The functions for ask, tell and prompt keep the bare window pointer, so they must not be called
// once that window is gone.
PluginCenterPrompts PluginCenterPrompts::Program(QWidget* window) {
    PluginCenterPrompts prompts;
    prompts.ask = [window](const QString& question) { return AskPluginQuestion(window, question); };
    prompts.tell = [window](const QString& message) { TellPluginMessage(window, message); };
    prompts.prompt = [window](PromptMode mode, const std::vector<MyPluginEntry>& entries) {
        return PluginInstallPromptDialog::Ask(mode, entries, window);
    };
    // The top-level window above the Plugin Center closes; its exit installs the packs.
    const QPointer<QWidget> top(window && window->parentWidget() ? window->parentWidget()->window() : nullptr);
    // Climbs from window to window until one has no parent, so the outermost one is closed. The
    // call is queued: closeProgram returns first, and InstallPack can still end its own loop. The
    // QPointer turns null if the window is destroyed meanwhile.
    prompts.closeProgram = [top] {
        QWidget* main = top;
        while (main && main->parentWidget())
            main = main->parentWidget()->window();
        if (main)
            QMetaObject::invokeMethod(main, &QWidget::close, Qt::QueuedConnection);
    };
    return prompts;
}

// Without an ask function the whole set of prompts is replaced by the program's own. A caller that
// passes ask must therefore fill in the other members as well.
PluginCenterWindow::PluginCenterWindow(PluginCenterPlaces places, QWidget* parent, PluginCenterPrompts prompts)
    : PluginPopupWindow(parent), places_(std::move(places)),
      prompts_(prompts.ask ? std::move(prompts) : PluginCenterPrompts::Program(this)) {
    Create(LoadLangString(strings::kPluginCenter), kWidth, kCaptionHeight + kClientHeight + kFrameWidth);
    const QRect client = ClientArea();
    const auto at = [&client](int x, int y, int width, int height) {
        return QRect(client.left() + x, client.top() + y, width, height);
    };
    status_ = new QLabel(texts::Text(texts::kCenterLoading), this);
    // A long refusal of the catalog wraps onto a second line within the window.
    status_->setWordWrap(true);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    status_->setGeometry(at(kMargin, 4, 732, 36));
    search_ = new QLineEdit(this);
    search_->setPlaceholderText(texts::Text(texts::kCenterSearch));
    search_->setClearButtonEnabled(true);
    search_->setGeometry(at(kMargin, 42, 436, 26));
    FrameEdit(search_);
    const unsigned tabTexts[] = {texts::kCenterPublic, texts::kCenterPrivate, texts::kCenterTeam};
    // The tab number picks the text and the button here and is cast to plugins::CatalogList in
    // StartCatalogLoad, so these orders must agree. The buttons start at 464, 560 and 656; the
    // last ends at 748, flush with the list (16 + 732).
    for (int tab = kPublic; tab <= kTeam; ++tab) {
        tabs_[tab] = new PushButton(texts::Text(tabTexts[tab]), this);
        ApplyDialogButtonColors(nullptr, tabs_[tab]);
        // Wide enough that every tab's text keeps clear of its frame.
        tabs_[tab]->setGeometry(at(464 + 96 * tab, 42, 92, 26));
        connect(tabs_[tab], &QAbstractButton::clicked, this, [this, tab] { ShowTab(tab); });
    }
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setHeaderLabels({texts::Text(texts::kCenterColumnPlugin), texts::Text(texts::kCenterColumnVersion),
                            texts::Text(texts::kCenterColumnType), texts::Text(texts::kCenterColumnPermissions)});
    for (int column = kPluginColumn; column <= kPermissionsColumn; ++column)
        list_->setColumnWidth(column, kColumnWidths[column]);
    list_->setGeometry(at(kMargin, 78, 732, 414));
    install_ = new PushButton(texts::Text(texts::kCenterInstall), this);
    refresh_ = new PushButton(texts::Text(texts::kCenterRefresh), this);
    auto* done = new PushButton(plugin_run_texts::Text(plugin_run_texts::kDone), this);
    ApplyDialogButtonColors(install_, refresh_);
    ApplyDialogButtonColors(nullptr, done);
    install_->setGeometry(at(620, 508, 128, 30));
    refresh_->setGeometry(at(500, 508, 110, 30));
    done->setGeometry(at(kMargin, 508, 120, 30));
    install_->setEnabled(false);
    connect(search_, &QLineEdit::textChanged, this, &PluginCenterWindow::FillCatalogList);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] {
        const plugins::CatalogEntry* entry = SelectedEntry();
        install_->setEnabled(entry && Installable(*entry));
    });
    connect(install_, &QAbstractButton::clicked, this, &PluginCenterWindow::InstallSelected);
    connect(refresh_, &QAbstractButton::clicked, this, &PluginCenterWindow::Refresh);
    connect(done, &QAbstractButton::clicked, this, &PluginCenterWindow::OnCloseRequest);
    // Has to come last, because it already uses the list, the Install button and the status line.
    StartCatalogLoad();
}

PluginCenterWindow::~PluginCenterWindow() = default;

void PluginCenterWindow::StartCatalogLoad() {
    handled_ = false;
    catalog_ = {};
    list_->clear();
    install_->setEnabled(false);
    status_->setText(texts::Text(texts::kCenterLoading));
    // Written by the job and read by the completion handler; both closures share ownership, so it
    // lives as long as either. The job captures this and copies of the settings, but no window
    // pointer, so it does not touch members from its thread.
    const auto result = std::make_shared<plugins::CatalogResult>();
    const cloud::RequestContext service = places_.service;
    const std::vector<plugins::RootKey> roots = places_.checks.roots;
    const std::string catalogKeyId = places_.checks.catalogKeyId;
    const int64_t now = places_.checks.now;
    const auto list = static_cast<plugins::CatalogList>(tab_);
    fetch_.Start(
        this,
        [result, service, roots, catalogKeyId, now, list](const BackgroundJob::Control& control) {
            // Must be declared before the fetch and live as long as it does, since it answers from
            // the job's cancel state.
            const cloud::ThreadAbortScope abortWhenCancelled([&control] { return control.IsCancelled(); });
            *result = plugins::FetchCatalogList(service, list, roots, catalogKeyId, now);
        },
        [this, result](const BackgroundJob::Outcome& outcome) { ShowCatalog(outcome, std::move(*result)); });
}

void PluginCenterWindow::ShowCatalog(const BackgroundJob::Outcome& outcome, plugins::CatalogResult result) {
    // Set before the early return, so that tabs and Refresh work again after a cancelled fetch
    // too.
    handled_ = true;
    if (outcome.end == BackgroundJob::End::Cancelled)
        return;
    catalog_ = std::move(result);
    // A failed job may have left the result half filled, so ok is forced to false and the job's
    // error is shown. A fetch that ends normally but is refused brings its own ok and error.
    if (outcome.end == BackgroundJob::End::Failed) {
        catalog_.ok = false;
        catalog_.error = outcome.failure.toStdString();
    }
    if (catalog_.ok) {
        // Counts all entries, not the rows that pass the search. It must come before
        // FillCatalogList, which replaces this text when no row is left.
        status_->setText(
            QStringLiteral("%1: %2").arg(LoadLangString(strings::kPluginCenter)).arg(catalog_.entries.size()));
        FillCatalogList();
    } else {
        status_->setText(texts::Text(texts::kCenterLoadFailed).arg(QString::fromStdString(catalog_.error)));
    }
}

// Rebuilds the rows from catalog_ without a new fetch. The filter is looked for in name, title and
// explanation joined by spaces, so it can match across two of them: "c def" finds name "abc" with
// title "Def tool".
void PluginCenterWindow::FillCatalogList() {
    const QString filter = search_->text().trimmed().toLower();
    list_->clear();
    for (size_t i = 0; i < catalog_.entries.size(); ++i) {
        const plugins::CatalogEntry& entry = catalog_.entries[i];
        const QString text = QString::fromStdString(entry.name + " " + entry.title + " " + entry.explain).toLower();
        if (!filter.isEmpty() && !text.contains(filter))
            continue;
        QStringList permissions;
        for (const std::string& permission : entry.permissions)
            permissions << QString::fromStdString(permission);
        auto* row = new QTreeWidgetItem(
            list_, {TitleOf(entry), QString::fromStdString(entry.version), QString::fromStdString(entry.pluginClass),
                    permissions.join(QStringLiteral(", "))});
        // Stores the index in catalog_.entries, as filtering makes row numbers differ: if only
        // entry 2 of three matches, row 0 holds 2.
        row->setData(kPluginColumn, kEntryRole, static_cast<qulonglong>(i));
        if (!entry.explain.empty())
            row->setToolTip(kPluginColumn, QString::fromStdString(entry.explain));
    }
    if (list_->topLevelItemCount() == 0)
        status_->setText(texts::Text(texts::kCenterEmpty));
    // The new rows carry no selection, so there is nothing to install yet.
    install_->setEnabled(false);
}

const plugins::CatalogEntry* PluginCenterWindow::SelectedEntry() const {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    // The returned pointer leads into catalog_.entries and is valid only until the next load
    // replaces them. An index beyond the end gives null.
    const size_t index = selected.front()->data(kPluginColumn, kEntryRole).toULongLong();
    return index < catalog_.entries.size() ? &catalog_.entries[index] : nullptr;
}

// A portable entry needs at least one package file, and its pack fields are not looked at. For a
// pack the file name, hash and descriptor must all be present.
bool PluginCenterWindow::Installable(const plugins::CatalogEntry& entry) const {
    if (IsPortable(entry))
        return !entry.packageFiles.empty();
    return !entry.packFile.empty() && !entry.packSha256.empty() && !entry.packDescriptor.empty();
}

void PluginCenterWindow::ShowTab(int tab) {
    // Ignoring clicks during a fetch keeps tab_ matched to the list being loaded and avoids a
    // second fetch beside the first.
    if (!handled_ || tab == tab_)
        return;
    tab_ = tab;
    StartCatalogLoad();
}

void PluginCenterWindow::Refresh() {
    if (handled_)
        StartCatalogLoad();
}

void PluginCenterWindow::OnCloseRequest() {
    // Cancelled before the loop ends; ShowCatalog shows nothing for a cancelled outcome.
    fetch_.Cancel();
    EndLoop(kClosed);
}

void PluginCenterWindow::InstallSelected() {
    const plugins::CatalogEntry* selected = SelectedEntry();
    if (!selected)
        return;
    // A copy, because the pointer would dangle if catalog_ were replaced while the questions or
    // the progress below are open.
    const plugins::CatalogEntry entry = *selected;
    if (!Installable(entry)) {
        prompts_.tell(texts::Text(texts::kCenterNotInstallable).arg(TitleOf(entry)));
        return;
    }
    if (IsPortable(entry))
        InstallPortable(entry);
    else
        InstallPack(entry);
}

// A refusal or a failure leaves the window open for another try; success ends it with kConfirmed.
void PluginCenterWindow::InstallPortable(const plugins::CatalogEntry& entry) {
    if (!prompts_.ask(texts::Text(texts::kCenterPortableQuestion).arg(TitleOf(entry))))
        return;
    const std::string baseUrl = places_.service.baseUrl.toStdString();
    const PluginCenterPlaces places = places_;
    std::string error;
    const bool installed = RunPluginWorkWithProgress(
        this, texts::Text(texts::kCenterInstalling).arg(TitleOf(entry)),
        [&](const plugins::DownloadControl& control, std::string& message) {
            // The plugins:: prefix is needed: the bare name would find this member function
            // instead.
            return plugins::InstallPortable(entry, baseUrl, places.installer.userPlugins, places.checks, control,
                                            message);
        },
        error);
    if (!installed) {
        TellInstallFailed(entry, error);
        return;
    }
    prompts_.tell(texts::Text(texts::kCenterInstalled).arg(TitleOf(entry)));
    EndLoop(kConfirmed);
}

// Asks twice: before the download whether to install, and after it whether to close the program
// now. Both prompts show the same single entry.
void PluginCenterWindow::InstallPack(const plugins::CatalogEntry& entry) {
    const plugins::PluginOffer offer = OfferOf(entry);
    const std::vector<MyPluginEntry> entries{{offer.name, offer.title, offer.version, offer.explain}};
    plugins::PluginInstaller installer(places_.installer, places_.checks);
    const PromptAnswer answer = prompts_.prompt(PromptMode::Offer, entries);
    // NotNow snoozes the offer and then leaves through the next check, like every answer but
    // Accept.
    if (answer == PromptAnswer::NotNow)
        installer.SnoozePendingInstall({offer});
    if (answer != PromptAnswer::Accept)
        return;
    const cloud::RequestContext service = places_.service;
    std::string error;
    const bool ready = RunPluginWorkWithProgress(
        this, texts::Text(texts::kCenterInstalling).arg(TitleOf(entry)),
        [&](const plugins::DownloadControl& control, std::string& message) {
            return installer.DownloadInstallerPack(offer, service, control, message);
        },
        error);
    if (!ready) {
        TellInstallFailed(entry, error);
        return;
    }
    // The pack is already downloaded here, so a refusal defers the installation instead of
    // snoozing the offer. The window stays open and the name is not recorded as ready.
    if (prompts_.prompt(PromptMode::Ready, entries) != PromptAnswer::Accept) {
        installer.DeferPendingInstall({offer});
        return;
    }
    // Recorded before the loop ends, because OpenPluginCenter reads the names as soon as
    // RunModalLoop returns.
    packReadyIds_.push_back(offer.name);
    prompts_.closeProgram();
    EndLoop(kConfirmed);
}

// Blocks until the window is done. The result names the packs accepted for installation; a
// portable install adds nothing to it.
std::vector<std::string> OpenPluginCenter(QWidget* parent, const PluginCenterPlaces& places) {
    PluginCenterWindow center(places, parent);
    center.RunModalLoop();
    return center.PackReadyIds();
}

void PluginCenterWindow::TellInstallFailed(const plugins::CatalogEntry& entry, const std::string& error) {
    // Both values go into one arg() call, so a "%2" within a title is not taken for the place of
    // the error.
    prompts_.tell(
        texts::Text(texts::kCenterInstallFailed).arg(TitleOf(entry), AsSentence(QString::fromStdString(error))));
}
