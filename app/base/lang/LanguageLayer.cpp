/*
 * Loads one parsed XML pack into pack_ and answers texts by searching that tree under a mutex.
 * Start-up goes from the stored id to a file path to the parsed root. A missing string falls back
 * to the resource table, while dialog and menu lookups return empty text. LoadLanguagePack must
 * finish before other threads ask for texts, because it sets pack_ without taking the mutex.
 */
#include "base/lang/LanguageLayer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "pdsdk.h"
#include "base/resources/StringTable.h"
#include "base/lang/LanguageTable.h"
#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"

LanguageLayer::LanguageLayer(QString programFolder) : programFolder_(std::move(programFolder)) {}

void LanguageLayer::LoadLanguagePack() {
    if (initialised_)
        return;
    const int id = GetLanguageId();
    currentId_ = id;
    const QString path = GetLanguagePackPath(id);
    // An absent pack file resets the stored language: "15d" becomes "0d", so the next start is
    // English too. A file that exists but does not parse keeps its id, with pack_ null and the
    // built-in strings in use.
    if (!path.isEmpty() && id != 0) {
        if (!QFileInfo(path).isFile()) {
            SetLanguageId(0);
        } else {
            SetLanguageId(id);
            pack_ = ParseLanguageFile(path);
        }
    } else {
        pack_.reset();
        SetLanguageId(0);
    }
    initialised_ = true;
}

int LanguageLayer::GetLanguageId() {
    const QString stored = Settings().Read(setting::kLanguageId);
    int id = 0;
    for (const QChar c : stored) {
        // isDigit() also accepts digits of other scripts, which the second test excludes. "15d"
        // gives 1, then 15, and stops at d; "70000d" passes 65535 and gives 0, as does text
        // without a leading digit.
        if (!c.isDigit() || c.unicode() > u'9')
            break;
        id = id * 10 + (c.unicode() - u'0');
        if (id > 0xFFFF)
            return 0;
    }
    return id;
}

void LanguageLayer::SetLanguageId(int id) {
    Settings().Write(setting::kLanguageId, QString::number(id) + u'd');
    currentId_ = id;
}

QString LanguageLayer::GetLanguagePackPath(int id) const {
    const QString fileName = LanguageFileName(id);
    if (fileName.isEmpty())
        return {};
    const QString code = LanguageCode(fileName);
    QString relative = QStringLiteral("lang/");
    if (!code.isEmpty())
        relative += code + u'/';
    return programFolder_ + u'/' + relative + fileName;
}

bool LanguageLayer::IsPackInstalled(int id) const {
    const QString path = GetLanguagePackPath(id);
    return id == 0 || (!path.isEmpty() && QFileInfo(path).isFile());
}

XmlHandle LanguageLayer::ParseLanguageFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPackBytes)
        return nullptr;
    // Read no more than the limit, should the file grow meanwhile.
    const QByteArray bytes = file.read(kMaxPackBytes + 1);
    if (bytes.isEmpty() || bytes.size() > kMaxPackBytes)
        return nullptr;
    return XmlHandle(PDSDK_ParseXmlFromBuf(bytes.constData(), static_cast<int>(bytes.size())));
}

QString LanguageLayer::LoadLangString(const char* section, unsigned id) {
    QString text;
    if (pack_) {
        std::lock_guard<std::mutex> lock(mutex_);
        text = LookupLangEntry(pack_.get(), section, "Strings", QString::number(id), QString(), LangTextMode::Text);
    }
    // An empty entry in the pack counts as missing.
    return text.isEmpty() ? ResourceString(id) : text;
}

QString LanguageLayer::LookupDialogText(const char* section, const QString& dialogKey, const QString& itemKey,
                                        bool dialogItself) {
    if (!pack_)
        return {};
    std::lock_guard<std::mutex> lock(mutex_);
    return LookupLangEntry(pack_.get(), section, "Dialogs", dialogKey, itemKey, LangTextMode::WithGeometry,
                           dialogItself);
}

QString LanguageLayer::LookupMenuText(const char* section, const QString& menuKey, const QString& itemKey) {
    if (!pack_)
        return {};
    std::lock_guard<std::mutex> lock(mutex_);
    return LookupLangEntry(pack_.get(), section, "Menus", menuKey, itemKey, LangTextMode::Text);
}

LanguageLayer& Languages() {
    // Built on the first call, which must come after the QCoreApplication exists, since the folder
    // is read once and kept.
    static LanguageLayer layer(QCoreApplication::applicationDirPath());
    return layer;
}

QString LoadLangString(unsigned id) { return Languages().LoadLangString(kLanguagePackSection, id); }
