/*
 * Turns a downloaded INI text into an UpdateRecord and checks a detached Ed25519 signature over
 * that text. The two public steps do not call each other, so the caller has to verify the same
 * bytes it then hands to the parser. Parsing goes through a map of section and key to value, from
 * which the record is filled first and checked afterwards.
 */
#include "frame/update/UpdateDescription.h"

#include "cloud/CurlExchange.h"
#include "plugins/CheckHelpers.h"
#include "plugins/Ed25519.h"

#include <QStringList>

#include <map>

namespace {

// The limit is inclusive: 65,536 bytes still pass, one more is refused before any line is read.
constexpr size_t kMaxDescriptionBytes = 64 * 1024;

// Section and key to value; keys compared as written, later lines win.
using IniValues = std::map<std::pair<QString, QString>, QString>;

// Keys that stand before the first section header are filed under an empty section name.
IniValues ReadIni(const std::string& text) {
    IniValues values;
    QString section;
    for (QString line : QString::fromUtf8(text).split(u'\n')) {
        // Trimming also takes off the carriage return that splitting at line feeds leaves on CRLF
        // text.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        values[{section, line.left(equals).trimmed()}] = line.mid(equals + 1).trimmed();
    }
    return values;
}

// A missing key and a key with an empty value both come back as an empty string, so callers cannot
// tell them apart.
QString Value(const IniValues& values, const char* section, const QString& key) {
    const auto it = values.find({QString::fromLatin1(section), key});
    return it == values.end() ? QString() : it->second;
}

}  // namespace

const UpdateSigningKey& ProgramUpdateKey() {
    // The public half of the release signing key; the private half stays with the release
    // service.
    static const UpdateSigningKey kKey = [] {
        plugins::PublicKey key{};
        plugins::DecodeKeyText("J4Zi190NK54sgFr5x3KM4T75e1TKO_NxqfOvBzdtFMY", key);
        return key;
    }();
    return kKey;
}

bool VerifyUpdateSignature(const std::string& text, const std::string& signatureText, const UpdateSigningKey& key) {
    plugins::Signature signature{};
    std::string trimmed = signatureText;
    // Only the signature text loses its trailing line ends and spaces. The signed text is checked
    // byte for byte, so a changed line end there makes verification fail.
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r' || trimmed.back() == ' '))
        trimmed.pop_back();
    if (!plugins::DecodeSignatureText(trimmed, signature))
        return false;
    return plugins::Ed25519VerifyDetached(key, reinterpret_cast<const uint8_t*>(text.data()), text.size(), signature);
}

bool ParseUpdateDescription(const std::string& text, int languageId, UpdateRecord& record, QString& reason) {
    // Clears what an earlier call left. After a failure the record may be partly filled, so only
    // the return value tells whether it can be used.
    record = UpdateRecord{};
    if (text.empty() || text.size() > kMaxDescriptionBytes) {
        reason = QStringLiteral("the description is empty or too large");
        return false;
    }
    const IniValues values = ReadIni(text);
    record.version = Value(values, "SetupInfo", QStringLiteral("Version"));
    record.installerUrl = Value(values, "SetupInfo", QStringLiteral("fileurl"));
    // Upper-case digests are accepted by lowering them here, ahead of the lower-case check below.
    record.sha256 = Value(values, "SetupInfo", QStringLiteral("sha256")).toLower();
    bool sizeOk = false;
    // A missing or non-numeric size leaves sizeOk false, which is reported only after the version,
    // address and digest checks.
    record.size = Value(values, "SetupInfo", QStringLiteral("size")).toLongLong(&sizeOk);
    record.defaultDescription = Value(values, "Setup_desc", QStringLiteral("0"));
    // Key 0 is the default text already read above, so only positive language numbers are looked
    // up.
    if (languageId > 0)
        record.languageDescription = Value(values, "Setup_desc", QString::number(languageId));
    if (record.version.isEmpty()) {
        reason = QStringLiteral("no version");
        return false;
    }
    if (!cloud::IsSecureOrLoopbackUrl(record.installerUrl.toStdString())) {
        reason = QStringLiteral("the installer address is not https");
        return false;
    }
    if (!plugins::IsLowerHexDigest(record.sha256.toStdString())) {
        reason = QStringLiteral("no SHA-256 of the installer");
        return false;
    }
    if (!sizeOk || record.size <= 0) {
        reason = QStringLiteral("no installer size");
        return false;
    }
    return true;
}
