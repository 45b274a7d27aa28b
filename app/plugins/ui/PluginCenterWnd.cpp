/*
 * Shows one catalog list at a time and installs the entry the user picks from it. ShowList starts
 * a thread that fills a Fetch of its own, the timer has PollFetch take the finished result into
 * entries_, and FillList turns the entries that match the search into rows. Each row carries an
 * index into entries_, through which SelectedEntry and InstallSelected find the entry again.
 * Widgets and members are touched on the dialog's thread alone; a worker writes nothing but its
 * Fetch.
 */
#include "plugins/ui/PluginCenterWnd.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "plugins/CheckHelpers.h"
#include "plugins/catalog/PortableInstall.h"
#include "plugins/ui/PluginInstallTexts.h"
#include "plugins/ui/PluginWorkProgress.h"

namespace {

constexpr int kPollMs = 50;
constexpr int kEntryRole = Qt::UserRole;
constexpr int kWidth = 640;
constexpr int kHeight = 460;

// Gives, for instance, "Title  1.2" with the explanation on a second line; without a title the
// name stands in. FillList searches this text, so a version number typed into the search matches
// too.
QString EntryText(const plugins::CatalogEntry& entry) {
    const QString title = QString::fromStdString(entry.title.empty() ? entry.name : entry.title);
    QString text = title + QStringLiteral("  ") + QString::fromStdString(entry.version);
    if (!entry.explain.empty())
        text += QStringLiteral("\n") + QString::fromStdString(entry.explain);
    return text;
}

// The values go by position, so their order must stay the one PluginOffer expects.
plugins::PluginOffer OfferOf(const plugins::CatalogEntry& entry) {
    return {entry.name,         entry.title,         entry.version,          entry.packFile, entry.packSha256,
            entry.packSignatureAlg, entry.packSignature, entry.packDescriptor, entry.sha256};
}

}  // namespace

PluginCenterWnd::PluginCenterWnd(PluginCenterPlaces places, QWidget* parent)
    : QDialog(parent), places_(std::move(places)) {
    setWindowTitle(LoadLangString(strings::kPluginCenter));
    resize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabBar(this);
    // The position of a tab is the number that ShowList casts to plugins::CatalogList, so the tabs
    // must keep that order.
    for (const unsigned text : {plugin_install_texts::kCenterPublic, plugin_install_texts::kCenterPrivate,
                                plugin_install_texts::kCenterTeam})
        tabs_->addTab(plugin_install_texts::Text(text));
    layout->addWidget(tabs_);
    search_ = new QLineEdit(this);
    search_->setPlaceholderText(plugin_install_texts::Text(plugin_install_texts::kCenterSearch));
    search_->setClearButtonEnabled(true);
    layout->addWidget(search_);
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(list_, 1);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    layout->addWidget(status_);
    auto* buttons = new QHBoxLayout;
    install_ = new QPushButton(plugin_install_texts::Text(plugin_install_texts::kCenterInstall), this);
    install_->setEnabled(false);
    auto* close = new QPushButton(LoadLangString(strings::kClose), this);
    buttons->addStretch(1);
    buttons->addWidget(install_);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    poll_ = new QTimer(this);
    poll_->setInterval(kPollMs);
    connect(poll_, &QTimer::timeout, this, &PluginCenterWnd::PollFetch);
    // Connected only after the tabs are added: QTabBar reports a current change for its first tab,
    // which would call ShowList before the widgets it uses exist. The first fetch is started by
    // the explicit call at the end instead.
    connect(tabs_, &QTabBar::currentChanged, this, &PluginCenterWnd::ShowList);
    connect(search_, &QLineEdit::textChanged, this, &PluginCenterWnd::FillList);
    connect(list_, &QListWidget::itemSelectionChanged, this,
            [this] { install_->setEnabled(SelectedEntry() != nullptr); });
    connect(install_, &QPushButton::clicked, this, &PluginCenterWnd::InstallSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    ShowList(0);
}

// Every worker must be joined before its Fetch is freed: it writes there through a plain pointer,
// and destroying a std::thread that is still joinable ends the program. Closing therefore waits
// for fetches that are still running.
PluginCenterWnd::~PluginCenterWnd() {
    if (fetch_)
        finished_.push_back(std::move(fetch_));
    for (const std::unique_ptr<Fetch>& fetch : finished_)
        if (fetch->worker.joinable())
            fetch->worker.join();
}

void PluginCenterWnd::ShowList(int list) {
    // A fetch that is still running is set aside, not waited for. Moving the unique_ptr leaves the
    // Fetch at its address, so the worker's pointer stays good, and since PollFetch looks at
    // fetch_ alone, a late result of the previous tab cannot replace the new list.
    if (fetch_)
        finished_.push_back(std::move(fetch_));
    entries_.clear();
    list_->clear();
    install_->setEnabled(false);
    status_->setText(plugin_install_texts::Text(plugin_install_texts::kCenterLoading));
    fetch_ = std::make_unique<Fetch>();
    Fetch* fetch = fetch_.get();
    const cloud::RequestContext service = places_.service;
    const std::vector<plugins::RootKey> roots = places_.checks.roots;
    const int64_t now = places_.checks.now;
    // The worker gets copies of the settings and no pointer to the dialog. It sets done after
    // result is written; the atomic store makes the result visible to the thread that reads done
    // as true, so this order must stay.
    fetch->worker = std::thread([fetch, service, roots, now, list] {
        fetch->result = plugins::FetchCatalogList(service, static_cast<plugins::CatalogList>(list), roots, now);
        fetch->done = true;
    });
    poll_->start();
}

// Runs on each tick until the current fetch is done. The join is short, as setting done is the
// worker's last step.
void PluginCenterWnd::PollFetch() {
    if (!fetch_ || !fetch_->done)
        return;
    poll_->stop();
    fetch_->worker.join();
    const plugins::CatalogResult result = std::move(fetch_->result);
    fetch_.reset();
    entries_ = result.entries;
    status_->setText(result.ok ? (entries_.empty() ? plugin_install_texts::Text(plugin_install_texts::kCenterEmpty) : QString())
                               : QString::fromStdString(result.error));
    FillList();
}

// Rebuilds the rows from entries_ without fetching again, after each change of the search and each
// finished fetch. Rows and entries do not line up under a filter: if only the third entry matches,
// it is row 0 but carries index 2. The name is searched separately because a title hides it in the
// row's text.
void PluginCenterWnd::FillList() {
    list_->clear();
    const QString wanted = search_->text().trimmed();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const plugins::CatalogEntry& entry = entries_[i];
        const QString text = EntryText(entry);
        if (!wanted.isEmpty() && !text.contains(wanted, Qt::CaseInsensitive) &&
            !QString::fromStdString(entry.name).contains(wanted, Qt::CaseInsensitive))
            continue;
        auto* item = new QListWidgetItem(text, list_);
        item->setData(kEntryRole, static_cast<qulonglong>(i));
    }
    install_->setEnabled(SelectedEntry() != nullptr);
}

// The pointer leads into entries_ and is good only until ShowList or PollFetch replaces that list;
// null when no row is selected.
const plugins::CatalogEntry* PluginCenterWnd::SelectedEntry() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const size_t index = selected.front()->data(kEntryRole).toULongLong();
    return index < entries_.size() ? &entries_[index] : nullptr;
}

bool PluginCenterWnd::InstallSelected() {
    const plugins::CatalogEntry* selected = SelectedEntry();
    if (!selected)
        return false;
    // Copied, so that the work and the messages after it do not depend on entries_, which a new
    // fetch replaces.
    const plugins::CatalogEntry entry = *selected;
    const QString title = QString::fromStdString(entry.title.empty() ? entry.name : entry.title);
    const bool portable = plugins::AsciiLower(entry.installKind) == "portable";
    const std::string baseUrl = places_.service.baseUrl.toStdString();
    const PluginCenterPlaces places = places_;
    std::string error;
    const bool installed = RunPluginWorkWithProgress(
        this, plugin_install_texts::Text(plugin_install_texts::kCenterInstalling).arg(title),
        [&](const plugins::DownloadControl& control, std::string& message) {
            if (portable)
                return plugins::InstallPortable(entry, baseUrl, places.installer.userPlugins, places.checks, control,
                                                message);
            plugins::PluginInstaller installer(places.installer, places.checks);
            return installer.DownloadInstallerPack(OfferOf(entry), baseUrl, control, message);
        },
        error);
    if (!installed) {
        status_->setText(QString::fromStdString(error));
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(error));
        return false;
    }
    // A portable plugin is in place now and needs only the flag; any other has just its pack
    // downloaded and is remembered by name for the restart.
    if (portable)
        installedAny_ = true;
    else
        packReadyIds_.push_back(entry.name);
    status_->setText(plugin_install_texts::Text(portable ? plugin_install_texts::kCenterInstalled
                                                               : plugin_install_texts::kCenterPackReady)
                         .arg(title));
    return true;
}
