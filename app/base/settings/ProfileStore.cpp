/*
 * Keeps settings in an INI file through one QSettings object that is opened on first use. An
 * access enters its section's group with EnterSection, works on names relative to it, and leaves
 * through SectionScope. Writes change the values in memory first; they are then synced at once by
 * Commit or, during a batch, noted in batch_ for EndBatch to sync together. If the sync of such
 * writes fails, Restore puts the replaced values back from those notes.
 */
#include "base/settings/ProfileStore.h"

#include <QCoreApplication>
#include <QSettings>

#include "platform/settings/SettingsFile.h"

namespace {

// Leaves the section's group when the scope ends.
class SectionScope {
public:
    // Built only after EnterSection has begun the group: it ends a group but does not begin one.
    explicit SectionScope(QSettings* settings) : settings_(settings) {}
    ~SectionScope() {
        if (settings_)
            settings_->endGroup();
    }
    // A copy would end the same group twice.
    SectionScope(const SectionScope&) = delete;
    SectionScope& operator=(const SectionScope&) = delete;

private:
    QSettings* settings_;
};

}  // namespace

ProfileStore::ProfileStore() = default;

// Defined here, where QSettings is a complete type, because the unique_ptr member must be able to
// delete it.
ProfileStore::~ProfileStore() = default;

bool ProfileStore::EnsureKeyNames() {
    // Both names are replaced even if only one was empty, so they come from the same source.
    if (registryKeyName_.isEmpty() || profileName_.isEmpty()) {
        registryKeyName_ = QCoreApplication::organizationName();
        profileName_ = QCoreApplication::applicationName();
    }
    return !registryKeyName_.isEmpty() && !profileName_.isEmpty();
}

QSettings* ProfileStore::Settings() {
    // While the names are unknown nothing is opened, and the next call tries again. Once open, the
    // file stays the same for the store's life.
    if (!settings_ && EnsureKeyNames()) {
        settings_ = std::make_unique<QSettings>(platform::SettingsFilePath(registryKeyName_, profileName_),
                                                QSettings::IniFormat);
    }
    return settings_.get();
}

// On true a group is open and the caller must end it, or the next beginGroup would nest inside it.
// On false no group was begun, so callers return without a SectionScope.
bool ProfileStore::EnterSection(const QString& section) {
    const QString group = platform::SectionGroupPath(section);
    QSettings* settings = Settings();
    if (!settings || group.isEmpty())
        return false;
    settings->beginGroup(group);
    return true;
}

bool ProfileStore::Commit() {
    // Needs an open file; callers get here only after a section was entered. sync() returns
    // nothing, so the outcome is read from status().
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

// The flag does not nest: the first EndBatch closes the batch however often this was called.
void ProfileStore::BeginBatch() { batching_ = true; }

bool ProfileStore::EndBatch() {
    batching_ = false;
    std::vector<BatchWrite> written;
    // Empties batch_ before the outcome is known, so the next batch starts with no old records.
    written.swap(batch_);
    if (written.empty() || Commit())
        return true;
    // The file keeps the old values; so do the other stores of this process. The latest
    // write is undone first, so a value written twice gets its first previous one back.
    for (auto write = written.rbegin(); write != written.rend(); ++write)
        Restore(*write);
    return false;
}

void ProfileStore::Restore(const BatchWrite& write) {
    EnterSection(write.section);
    SectionScope scope(settings_.get());
    if (write.previous.isValid())
        settings_->setValue(write.name, write.previous);
    else
        settings_->remove(write.name);
}

int ProfileStore::GetProfileInt(const QString& section, const QString& name, int defaultValue) {
    if (!EnterSection(section))
        return defaultValue;
    SectionScope scope(settings_.get());
    bool ok = false;
    // A missing value and a text that is no number both leave ok false and give the default.
    const int value = settings_->value(name).toInt(&ok);
    return ok ? value : defaultValue;
}

QString ProfileStore::GetProfileString(const QString& section, const QString& name, const QString& defaultValue) {
    if (!EnterSection(section))
        return defaultValue;
    SectionScope scope(settings_.get());
    const QVariant value = settings_->value(name);
    if (!value.isValid() || !value.canConvert<QString>())
        return defaultValue;
    return value.toString();
}

bool ProfileStore::WriteValue(const QString& section, const QString& name, const QVariant& value) {
    // The name is tested first, so that an empty one returns before a group is opened.
    if (name.isEmpty() || !EnterSection(section))
        return false;
    QVariant previous;
    {
        // The block ends the group before Restore enters the section again further down.
        SectionScope scope(settings_.get());
        previous = settings_->value(name);
        // A value the store holds already is not written again: writing syncs the file to disk.
        if (previous == value)
            return true;
        if (value.isValid())
            settings_->setValue(name, value);
        else
            settings_->remove(name);
    }
    if (batching_) {
        // Records what this write replaced: 1 overwritten by 2 and then by 3 leaves records of 1
        // and 2.
        batch_.push_back({section, name, previous});
        return true;
    }
    if (Commit())
        return true;
    // The file keeps the old value; so do the other stores of this process.
    Restore({section, name, previous});
    return false;
}

bool ProfileStore::WriteProfileInt(const QString& section, const QString& name, int value) {
    return WriteValue(section, name, value);
}

bool ProfileStore::WriteProfileString(const QString& section, const QString& name, const QString& value) {
    // An invalid QVariant makes WriteValue remove the name, while an empty text that is not null
    // is stored.
    return WriteValue(section, name, value.isNull() ? QVariant() : QVariant(value));
}

bool ProfileStore::WriteKeyDword(const QString& key, const QString& name, int value) {
    return WriteProfileInt(key, name, value);
}

bool ProfileStore::WriteKeyBinary(const QString& key, const QString& name, const QByteArray& bytes) {
    return WriteValue(key, name, bytes);
}

bool ProfileStore::WriteKeyString(const QString& key, const QString& name, const QString& text) {
    return WriteProfileString(key, name, text);
}

QString ProfileStore::ReadKeyString(const QString& key, const QString& name, const QString& defaultValue) {
    return GetProfileString(key, name, defaultValue);
}

void ProfileStore::DeleteProfileValue(const QString& section, const QString& name) {
    // Deleting a missing value compares invalid with invalid in WriteValue and ends there without
    // a sync.
    WriteValue(section, name, QVariant());
}

void ProfileStore::DeleteProfileSection(const QString& section) {
    if (!EnterSection(section))
        return;
    {
        SectionScope scope(settings_.get());
        // Must run before the removal, while the values can still be read. allKeys() also lists
        // nested values, named relative to this section, so Restore can put them back from the
        // same section.
        if (batching_)
            for (const QString& key : settings_->allKeys())
                batch_.push_back({section, key, settings_->value(key)});
        // remove("") empties the current group, nested sections included.
        settings_->remove(QString());
    }
    if (!batching_)
        Commit();
}

int ProfileStore::GetValueCount(const QString& section) {
    if (!EnterSection(section))
        return 0;
    SectionScope scope(settings_.get());
    // Counts the values directly in the section, not those of nested sections.
    return static_cast<int>(settings_->childKeys().size());
}

int ProfileStore::GetSubkeyCount(const QString& section) {
    if (!EnterSection(section))
        return 0;
    SectionScope scope(settings_.get());
    return static_cast<int>(settings_->childGroups().size());
}

QString ProfileStore::EnumValueName(const QString& section, int index) {
    if (index < 0 || !EnterSection(section))
        return {};
    SectionScope scope(settings_.get());
    const QStringList names = settings_->childKeys();
    if (names.isEmpty())
        return {};
    // With three names, index 7 becomes 2, the last. A loop over the names should therefore stop
    // at GetValueCount and not wait for an empty answer.
    return names.at(std::min<qsizetype>(index, names.size() - 1));
}
