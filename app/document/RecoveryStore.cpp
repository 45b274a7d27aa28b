/*
 * Keeps each recovery copy as a pair of files in one folder, tied together only by a shared id:
 * the PDF and a JSON record of the document it belongs to. Prepare comes first, then ReserveCopy,
 * and Record once the copy has been written; Record itself does not make the folder. Entries
 * rebuilds the list from the folder's file names and passes incomplete pairs to SetAside. The list
 * of open files goes through the same JSON helpers into one file of its own. The object holds
 * nothing but the folder path, so answers come from the disk.
 */
#include "document/RecoveryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/crypto/PrivateFile.h"

namespace {

// The name patterns in Entries repeat these two suffixes as literals, so they have to change
// together.
constexpr char kCopySuffix[] = ".pdf";
constexpr char kRecordSuffix[] = ".json";
constexpr char kSessionFile[] = "session.json";
constexpr char kUnreadableFolder[] = "unreadable";
// How much of the document's name an id keeps.
constexpr int kIdNameLength = 40;

// These keys are the format on disk. With another document key, records already written would read
// as having no path, and Entries would move their copies aside.
const QString kDocumentKey = QStringLiteral("document");
const QString kUntitledKey = QStringLiteral("untitled");
const QString kWrittenKey = QStringLiteral("written");
const QString kOpenFilesKey = QStringLiteral("openFiles");

bool WriteRecordFile(const QString& path, const QJsonObject& record) {
    const QByteArray bytes = QJsonDocument(record).toJson(QJsonDocument::Compact);
    return platform::crypto::WritePrivateFile(QFile::encodeName(path).toStdString(),
                                              std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// A missing file, one that cannot be opened, broken JSON and JSON that is not an object all give
// the same empty answer.
std::optional<QJsonObject> ReadObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Moves a file into the folder under a name no earlier file there has; answers its new path,
// empty when there was no file.
QString MoveInto(const QString& path, const QString& folder) {
    if (!QFileInfo::exists(path))
        return {};
    const QFileInfo info(path);
    QString target = QDir(folder).filePath(info.fileName());
    // With a.pdf already in the folder the next names tried are a-1.pdf, then a-2.pdf, until one
    // is free.
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = QDir(folder).filePath(info.completeBaseName() + QStringLiteral("-%1.").arg(n) + info.suffix());
    // A failed rename answers the old path, so a non-empty result still names the place where the
    // file lies.
    return QFile::rename(path, target) ? target : path;
}

}  // namespace

// The emptiness test is evaluated before the move, so folder is still intact when it is read.
// Nothing on disk is touched here.
RecoveryStore::RecoveryStore(QString folder) : folder_(folder.isEmpty() ? DefaultFolder() : std::move(folder)) {}

QString RecoveryStore::DefaultFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is not to be used: the default stands in for it.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Pelcaro/recovery");
}

QString RecoveryStore::UnreadableFolder() const { return QDir(folder_).filePath(QLatin1String(kUnreadableFolder)); }

// Succeeds for a folder that already exists too, and tightens its mode when that is wider: 0755 is
// not 0700, so chmod runs.
bool RecoveryStore::Prepare() const {
    if (!QDir().mkpath(folder_))
        return false;
    const QByteArray path = QFile::encodeName(folder_);
    struct stat info {};
    // The folder must be the user's own: a copy never lands where others can read it.
    if (lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return false;
    return (info.st_mode & 0777) == 0700 || chmod(path.constData(), 0700) == 0;
}

// Dots and slashes become underscores, so the id is a plain file name and completeBaseName in
// Entries gives it back whole: "report.v2.pdf" starts an id with "report_v2". The time and the
// random number keep two documents of the same name apart.
QString RecoveryStore::NewId(const QString& documentName) {
    QString name = QFileInfo(documentName).completeBaseName().left(kIdNameLength);
    for (QChar& c : name) {
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_')
            c = u'_';
    }
    const quint64 random = QRandomGenerator::system()->generate64();
    return name + u'-' + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")) + u'-' +
           QString::number(random, 16);
}

QString RecoveryStore::CopyPathOf(const QString& id) const {
    return QDir(folder_).filePath(id + QLatin1String(kCopySuffix));
}

QString RecoveryStore::RecordPathOf(const QString& id) const {
    return QDir(folder_).filePath(id + QLatin1String(kRecordSuffix));
}

QString RecoveryStore::SessionPath() const { return QDir(folder_).filePath(QLatin1String(kSessionFile)); }

bool RecoveryStore::ReserveCopy(const QString& id) const {
    const QByteArray path = QFile::encodeName(CopyPathOf(id));
    // Without O_TRUNC a copy already there keeps its content, and O_NOFOLLOW makes the open fail
    // on a symbolic link.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // The mode given to open counts only for a file it creates, so an existing file gets its
    // permissions here.
    const bool isPrivate = fchmod(fd, 0600) == 0;
    ::close(fd);
    return isPrivate;
}

bool RecoveryStore::Record(const RecoveryEntry& entry) const {
    QJsonObject record;
    record.insert(kDocumentKey, entry.documentPath);
    record.insert(kUntitledKey, entry.untitled);
    // Stored in UTC and turned back to local time by Entries, so a change of time zone does not
    // shift the moment. The format keeps whole seconds.
    record.insert(kWrittenKey, entry.written.toUTC().toString(Qt::ISODate));
    return WriteRecordFile(RecordPathOf(entry.id), record);
}

std::vector<RecoveryEntry> RecoveryStore::Entries(QStringList* setAside) const {
    std::vector<RecoveryEntry> entries;
    const QDir folder(folder_);
    QStringList ids;
    // Both kinds of file are listed so that a copy or a record left alone is found as well. The
    // unreadable folder is no file and stays out; the session file matches the pattern and is
    // skipped by name.
    for (const QString& name : folder.entryList({QStringLiteral("*.pdf"), QStringLiteral("*.json")}, QDir::Files)) {
        if (name != QLatin1String(kSessionFile))
            ids << QFileInfo(name).completeBaseName();
    }
    // A complete pair yields its id twice, once from each file.
    ids.removeDuplicates();
    for (const QString& id : ids) {
        const std::optional<QJsonObject> record = ReadObject(RecordPathOf(id));
        const QFileInfo copy(CopyPathOf(id));
        RecoveryEntry entry;
        entry.id = id;
        entry.copyPath = copy.absoluteFilePath();
        if (record) {
            entry.documentPath = record->value(kDocumentKey).toString();
            entry.untitled = record->value(kUntitledKey).toBool();
            entry.written = QDateTime::fromString(record->value(kWrittenKey).toString(), Qt::ISODate).toLocalTime();
        }
        // A copy without its record cannot be put back where it belongs; an empty copy is one
        // whose first write never ended.
        if (!record || entry.documentPath.isEmpty() || !copy.isFile() || copy.size() == 0) {
            const QString kept = SetAside(id);
            if (setAside && !kept.isEmpty())
                *setAside << kept;
            continue;
        }
        entries.push_back(std::move(entry));
    }
    // Times are whole seconds, and entries with equal times come in no particular order.
    std::sort(entries.begin(), entries.end(),
              [](const RecoveryEntry& a, const RecoveryEntry& b) { return a.written < b.written; });
    return entries;
}

// The record goes first: if the program stops between the two lines, the copy left alone is moved
// aside by Entries, not offered as an entry.
void RecoveryStore::Remove(const QString& id) const {
    QFile::remove(RecordPathOf(id));
    QFile::remove(CopyPathOf(id));
}

QString RecoveryStore::SetAside(const QString& id) const {
    const QString aside = UnreadableFolder();
    if (!QDir().mkpath(aside))
        return {};
    // mkpath creates the folder with default permissions, so it is narrowed to the owner before
    // anything is moved in.
    QFile::setPermissions(aside, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString record = MoveInto(RecordPathOf(id), aside);
    const QString copy = MoveInto(CopyPathOf(id), aside);
    // Falls back to the record's path when there was no copy, so Entries can still report what it
    // moved; empty when neither file existed.
    return copy.isEmpty() ? record : copy;
}

bool RecoveryStore::RecordOpenFiles(const QStringList& paths) const {
    // The session file may be the first thing written to the store, so the folder is made ready
    // here.
    if (!Prepare())
        return false;
    QJsonObject record;
    record.insert(kOpenFilesKey, QJsonArray::fromStringList(paths));
    return WriteRecordFile(SessionPath(), record);
}

// Tests only that the file exists: this can be true while OpenFilesOfLastSession answers an empty
// list, as for a record that does not parse.
bool RecoveryStore::HasOpenFilesRecord() const { return QFileInfo::exists(SessionPath()); }

QStringList RecoveryStore::OpenFilesOfLastSession() const {
    const std::optional<QJsonObject> record = ReadObject(SessionPath());
    QStringList paths;
    if (record) {
        for (const QJsonValue& value : record->value(kOpenFilesKey).toArray())
            paths << value.toString();
    }
    return paths;
}

void RecoveryStore::ForgetOpenFiles() const { QFile::remove(SessionPath()); }
