/*
 * Turns a wanted name into a file that can be written without disturbing others, and later offers
 * to show the results. ReserveNewFile cleans the stem, then tries numbered names until it may
 * reuse a file or manages to create an empty one. The caller gets a path rather than an open file,
 * and the created flag tells it whether the file is new.
 */
#include "pages/NewFileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/files/SameFile.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "dialogs/PromptDialog.h"
#include "platform/shell/FileManager.h"

namespace {

constexpr int kMostNameTries = 1000;
constexpr int kLongestName = 120;
constexpr mode_t kNewFileMode = 0644;

}  // namespace

QString CleanFileName(const QString& text) {
    QString clean;
    for (const QChar c : text) {
        const bool refused = c.unicode() < 0x20 || c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' ||
                             c == u'"' || c == u'<' || c == u'>' || c == u'|' || c.unicode() == 0x7F;
        clean += refused ? QChar(u'_') : c;
    }
    // Runs after the replacement, so "../a" has become ".._a" and ends as "_a". A text of dots and
    // blanks alone ends up empty.
    while (!clean.isEmpty() && (clean.front() == u'.' || clean.front().isSpace()))
        clean.remove(0, 1);
    // Trimming follows the cut because the cut itself can leave a blank at the end.
    return clean.left(kLongestName).trimmed();
}

NewFile ReserveNewFile(const QString& folder, const QString& stem, const QString& extension, bool overwrite,
                       const QString& avoid, const QStringList& taken) {
    const QString clean = CleanFileName(stem);
    const QDir dir(folder);
    for (int k = 0; k < kMostNameTries; ++k) {
        // The stem "Scan" with ".pdf" gives "Scan.pdf", then "Scan_1.pdf", and so on up to
        // "Scan_999.pdf".
        const QString path = dir.filePath((k == 0 ? clean : clean + QStringLiteral("_%1").arg(k)) + extension);
        if (taken.contains(path) || (!avoid.isEmpty() && SameFile(path, avoid)))
            continue;
        const QFileInfo existing(path);
        // Only a regular file is reused. A link or a folder of that name falls through to open,
        // which fails with EEXIST, and the next number is tried.
        if (overwrite && existing.exists() && existing.isFile() && !existing.isSymLink())
            return {path, false};
        // O_EXCL tests for the name and creates the file in one step, so two programs cannot both
        // obtain the same new name.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                              kNewFileMode);
        if (fd >= 0) {
            ::close(fd);
            return {path, true};
        }
        // Other errors, such as a missing folder or no write permission, would only repeat with
        // the next number.
        if (errno != EEXIST)
            return {};
    }
    return {};
}

void OfferToShowWrittenFiles(const QString& summary, const QStringList& files, QWidget* parent) {
    const QString question = summary + u'\n' + LoadLangString(strings::kExportOpenFolder);
    if (PromptDialog(QString(), question, parent).DoModal() != kAnswerOk || files.isEmpty())
        return;
    if (!platform::ShowItemsInFolders(files)) {
        const QString folder = QDir::toNativeSeparators(QFileInfo(files.first()).absolutePath());
        PromptDialog(QString(), LoadLangString(strings::kFilesNotShown).arg(folder), parent).DoModal();
    }
}
