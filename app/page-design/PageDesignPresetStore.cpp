/*
 * Maps preset names to XML files in one folder and moves lists of name and text pairs in and out
 * of them. Save, Load, Contains and Remove get their path from PathOf, which gives an empty path
 * for a name IsValidName refuses, so each of them tests for that before touching the disk. The
 * store caches nothing: it holds only the folder path, and each call finds the folder as it is
 * then.
 */
#include "page-design/PageDesignPresetStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

constexpr char kRootElement[] = "PageDesignPreset";
constexpr char kExtension[] = ".xml";
constexpr char kPresetFolder[] = "PageDesign";

// Attributes that would hold a secret are never written.
bool IsSecretName(const QString& name) { return name.contains(QStringLiteral("password"), Qt::CaseInsensitive); }

}  // namespace

// Takes the first match, and gives the same empty text for a missing attribute as for one stored
// empty.
QString PresetValue(const PresetValues& values, const QString& name) {
    for (const auto& [key, value] : values) {
        if (key == name)
            return value;
    }
    return {};
}

PageDesignPresetStore::PageDesignPresetStore(const QString& kind)
    : folder_(QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                  .filePath(QLatin1String(kPresetFolder) + u'/' + kind)) {}

PageDesignPresetStore::PageDesignPresetStore(const QString& folder, FolderTag) : folder_(folder) {}

PageDesignPresetStore PageDesignPresetStore::InFolder(const QString& folder) {
    return PageDesignPresetStore(folder, FolderTag{});
}

// The length counts UTF-16 units, ".." is refused anywhere, so "a..b" fails, and format characters
// are refused because they do not show in a list. The last test refuses outer spaces, such as
// "Draft ".
bool PageDesignPresetStore::IsValidName(const QString& name) {
    if (name.isEmpty() || name.size() > kMaximumNameLength || name.startsWith(u'.') || name.contains(u'/') ||
        name.contains(u'\\') || name.contains(u':') || name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
    }
    return name.trimmed() == name;
}

QString PageDesignPresetStore::PathOf(const QString& name) const {
    if (!IsValidName(name))
        return {};
    const QString path = QDir(folder_).filePath(name + QLatin1String(kExtension));
    // The checks above keep the file in the folder; this says so once more.
    if (QFileInfo(path).absoluteDir() != QDir(folder_))
        return {};
    return path;
}

QStringList PageDesignPresetStore::Names() const {
    QStringList names;
    const QFileInfoList files =
        QDir(folder_).entryInfoList({QStringLiteral("*") + QLatin1String(kExtension)}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        // Only the last suffix is cut, so "v1.2.xml" is listed as "v1.2", which PathOf turns back
        // into the same file.
        const QString name = file.completeBaseName();
        if (IsValidName(name))
            names.append(name);
    }
    return names;
}

bool PageDesignPresetStore::Contains(const QString& name) const {
    const QString path = PathOf(name);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool PageDesignPresetStore::Save(const QString& name, const PresetValues& values) const {
    const QString path = PathOf(name);
    if (path.isEmpty() || !QDir().mkpath(folder_))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter writer(&file);
    writer.writeStartDocument();
    writer.writeStartElement(QLatin1String(kRootElement));
    // The pairs become attributes of the root element, so their names must differ: XML forbids the
    // same attribute twice in one element.
    for (const auto& [key, value] : values) {
        if (!IsSecretName(key))
            writer.writeAttribute(key, value);
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    // commit replaces the old file, so a writing error must be seen first; without commit
    // QSaveFile discards what was written.
    return !writer.hasError() && file.commit();
}

std::optional<PresetValues> PageDesignPresetStore::Load(const QString& name) const {
    const QString path = PathOf(name);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader reader(&file);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String(kRootElement))
        return std::nullopt;
    PresetValues values;
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        // The filter runs on reading too, so a password attribute added to the file by hand is not
        // handed on.
        if (!IsSecretName(attribute.name().toString()))
            values.append({attribute.name().toString(), attribute.value().toString()});
    }
    return values;
}

bool PageDesignPresetStore::Remove(const QString& name) const {
    const QString path = PathOf(name);
    return !path.isEmpty() && QFile::remove(path);
}
