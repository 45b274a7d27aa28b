/*
 * Gives the engine a private temporary folder and new files in it, handing out pointers into its
 * own strings, so the object must outlive their use.
 */
#include "frame/application/EngineStreamFiles.h"

#include <QDir>
#include <QTemporaryFile>

EngineStreamFiles::EngineStreamFiles()
    : folder_(QDir(QDir::tempPath()).filePath(QStringLiteral("pelcaro-streams-XXXXXX"))) {
    if (folder_.isValid())
        folderText_ = QDir(folder_.path()).canonicalPath().toStdU16String();
}

const char16_t* EngineStreamFiles::GetExportFolder(const char16_t*) {
    return folderText_.empty() ? nullptr : folderText_.c_str();
}

const char16_t* EngineStreamFiles::GetExportFilePath(const char16_t* folder, const char16_t* prefix, int) {
    // Only the exact text GetExportFolder returned is accepted.
    if (folderText_.empty() || !folder || std::u16string(folder) != folderText_)
        return nullptr;
    const QString name = QString::fromUtf16(prefix ? prefix : u"") + QStringLiteral("-XXXXXX");
    QTemporaryFile file(QDir(QString::fromStdU16String(folderText_)).filePath(name));
    // The file must outlast this local object; folder_ removes it later.
    file.setAutoRemove(false);
    if (!file.open())
        return nullptr;
    // The next successful call overwrites this text, ending the earlier pointer's validity.
    fileText_ = file.fileName().toStdU16String();
    return fileText_.c_str();
}
