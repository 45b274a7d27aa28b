// ProfileStore: the program's settings by section and value name.
//
// Every setting lies in the per-user settings file of the running application, named by its
// organisation (the registry key name, "Pelcaro") and its application name (the profile
// name, "Pelcaro"): ~/.config/Pelcaro/Pelcaro.conf. A section name may contain backslashes
// and then names a nested section ("CmnSettings\Lan").
//
// A store is short-lived: callers build it on the stack, make a few calls and drop it. Reads
// answer their default when anything is missing; writes reach the file before they answer
// and report whether they did, unless they are part of a batch (BeginBatch). A store belongs
// to the thread that made it.
#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class QSettings;

class ProfileStore {
public:
    ProfileStore();
    ~ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    // Takes the two names from the running application when either is still empty; true
    // when both are then known.
    bool EnsureKeyNames();

    int GetProfileInt(const QString& section, const QString& name, int defaultValue);
    QString GetProfileString(const QString& section, const QString& name, const QString& defaultValue = {});

    // Both create the section when needed. A null text (QString()) deletes the value instead.
    bool WriteProfileInt(const QString& section, const QString& name, int value);
    bool WriteProfileString(const QString& section, const QString& name, const QString& value);

    // The same on a section the caller names by its full path (a key it holds open); an
    // empty key writes nothing (false) and reads the default. Bytes are kept as they are.
    bool WriteKeyDword(const QString& key, const QString& name, int value);
    bool WriteKeyBinary(const QString& key, const QString& name, const QByteArray& bytes);
    bool WriteKeyString(const QString& key, const QString& name, const QString& text);
    QString ReadKeyString(const QString& key, const QString& name, const QString& defaultValue = {});

    // The values written or deleted from BeginBatch on (sections deleted included) reach the
    // file together when EndBatch is called, the file rewritten and synced to disk once; each
    // write answers true meanwhile and the store's reads see it. When the file cannot be
    // written, every value of the batch is back as it was and EndBatch answers false.
    void BeginBatch();
    bool EndBatch();

    void DeleteProfileValue(const QString& section, const QString& name);
    // Removes the section with everything below it.
    void DeleteProfileSection(const QString& section);

    int GetValueCount(const QString& section);
    int GetSubkeyCount(const QString& section);
    // The name of the value at that index; past the last value, the last one's name; empty
    // when the section has no values or the index is negative.
    QString EnumValueName(const QString& section, int index);

private:
    // The open settings file; null when the names are unknown.
    QSettings* Settings();
    // Opens the section's group on the settings file; false when there is no file or no section.
    bool EnterSection(const QString& section);
    bool Commit();
    // Writes (or, for an invalid value, deletes) a value; on failure the old one is kept.
    bool WriteValue(const QString& section, const QString& name, const QVariant& value);

    // A value a batch wrote, with what it replaced (invalid when it was missing).
    struct BatchWrite {
        QString section;
        QString name;
        QVariant previous;
    };
    // Puts back in the store (not the file) what the write replaced.
    void Restore(const BatchWrite& write);

    QString registryKeyName_;
    QString profileName_;
    std::unique_ptr<QSettings> settings_;
    bool batching_ = false;
    std::vector<BatchWrite> batch_;
};
