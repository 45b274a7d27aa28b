/*
 * Keeps a UI configuration text on disk and turns such a text into the layout settings the program
 * applies. Loading and saving deal in raw text and do not look at its content. The caller links
 * the steps: the text goes through ParseUiLayoutConfig into a UiLayoutConfig, and
 * UiConfigState::Apply takes that over for later questions such as IsIdHidden.
 */
#include "cloud/UiConfig.h"

#include "cloud/JsonReply.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <json/value.h>

namespace {

constexpr qint64 kMaxCacheBytes = 65536;

// Appends rather than replaces, so two lists can be gathered in one. A missing list adds nothing,
// and entries that are not strings are skipped.
void AppendStrings(const Json::Value& layout, const char* name, QStringList& out) {
    const Json::Value& list = layout[name];
    if (!list.isArray())
        return;
    for (const Json::Value& entry : list)
        if (entry.isString())
            out << QString::fromStdString(entry.asString());
}

}  // namespace

QString GetSessionFilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/session.dat");
}

// From "data/app/session.dat" the part up to and including the last slash, "data/app/", is kept
// and the cache's name added.
QString GetUiConfigCachePath() {
    const QString session = GetSessionFilePath();
    const qsizetype slash = session.lastIndexOf(u'/');
    return slash < 0 ? QString() : session.left(slash + 1) + QStringLiteral("ui-config.json");
}

bool LoadUiConfigCache(std::string& text) {
    text.clear();
    const QString path = GetUiConfigCachePath();
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0 || file.size() > kMaxCacheBytes)
        return false;
    const QByteArray bytes = file.read(kMaxCacheBytes);
    // A short read is refused, as a cut-off text would be of no use to the parser.
    if (bytes.size() != file.size())
        return false;
    text = bytes.toStdString();
    return !text.empty();
}

bool SaveUiConfigCache(const std::string& text) {
    const QString path = GetUiConfigCachePath();
    // QStandardPaths only names the folder, so it may have to be created first.
    if (text.empty() || path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // The old cache stays in place until commit, so a failed write does not damage it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool DeleteUiConfigCache() {
    const QString path = GetUiConfigCachePath();
    return !path.isEmpty() && QFile::remove(path);
}

bool ParseUiLayoutConfig(const std::string& text, UiLayoutConfig& layout) {
    layout = UiLayoutConfig{};
    Json::Value document;
    if (text.empty() || !cloud::ParseJsonText(text, document))
        return false;
    // Stands in for a missing level, so the lookups below work on an object in either case.
    static const Json::Value kEmpty(Json::objectValue);
    const Json::Value& config = document.isObject() && document["config"].isObject() ? document["config"] : kEmpty;
    const Json::Value& members = config["layout"].isObject() ? config["layout"] : kEmpty;
    AppendStrings(members, "toolbar_hidden", layout.hiddenIds);
    AppendStrings(members, "sidebar_hidden", layout.hiddenIds);
    AppendStrings(members, "home_hidden", layout.homeHiddenIds);
    AppendStrings(members, "sidebar_default_open", layout.sidebarDefaultOpen);
    // The two flags encode differently: false gives -1 here but 0 for fileGroupRight, and a value
    // that is not a boolean counts as absent.
    if (members["sidebar_expanded"].isBool())
        layout.sidebarExpanded = members["sidebar_expanded"].asBool() ? 1 : -1;
    if (members["file_group_right"].isBool())
        layout.fileGroupRight = members["file_group_right"].asBool() ? 1 : 0;
    return true;
}

void UiConfigState::Apply(const UiLayoutConfig& layout) {
    hiddenIds_ = layout.hiddenIds;
    homeHiddenIds_ = layout.homeHiddenIds;
    sidebarDefaultOpen_ = layout.sidebarDefaultOpen;
    sidebarExpanded_ = layout.sidebarExpanded;
    // After a document with true, one without the flag leaves 1 in place; Clear puts it back to 0.
    if (layout.fileGroupRight >= 0)
        fileGroupRight_ = layout.fileGroupRight;
}

bool UiConfigState::IsIdHidden(const QString& id) const { return hiddenIds_.contains(id, Qt::CaseInsensitive); }
