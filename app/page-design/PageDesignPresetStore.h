// PageDesignPresetStore: the named presets of one kind of page mark, one small XML file per
// preset in the kind's folder of the user's application data ("PageDesign/<kind>"). A name
// becomes a file name only when it is safe as one; a preset is written to a temporary file
// that replaces the old one only when complete, so a save cut short leaves the old preset.
// Passwords are never written.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace preset_kinds {

inline constexpr char kBates[] = "Bates";
inline constexpr char kHeaderFooter[] = "HeaderFooter";
inline constexpr char kBackground[] = "Background";
inline constexpr char kWatermark[] = "Watermark";

}  // namespace preset_kinds

// A preset's values as attribute names and texts, in the order they are written.
using PresetValues = QList<QPair<QString, QString>>;

// The value of an attribute; empty when it is missing.
QString PresetValue(const PresetValues& values, const QString& name);

class PageDesignPresetStore {
public:
    static constexpr int kMaximumNameLength = 100;

    // The store of a kind in the user's application data.
    explicit PageDesignPresetStore(const QString& kind);
    // A store over a folder of its own.
    static PageDesignPresetStore InFolder(const QString& folder);

    // A name is refused when empty, over 100 characters, starting with a dot, or holding a
    // slash, a backslash, "..", a colon or a control character.
    static bool IsValidName(const QString& name);

    const QString& Folder() const { return folder_; }
    // The names of the presets, sorted.
    QStringList Names() const;
    bool Contains(const QString& name) const;
    // False for a refused name, or when the file could not be written whole.
    bool Save(const QString& name, const PresetValues& values) const;
    // Nothing for a refused name or a file that is missing or not a preset.
    std::optional<PresetValues> Load(const QString& name) const;
    bool Remove(const QString& name) const;

private:
    struct FolderTag {};
    PageDesignPresetStore(const QString& folder, FolderTag);
    // The file of a valid name, inside the folder; empty otherwise.
    QString PathOf(const QString& name) const;

    QString folder_;
};
