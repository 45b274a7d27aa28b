// The signed update description: an INI text naming the offered version, the installer's
// address, SHA-256 and size, and the "What's New" text per language, with a detached
// Ed25519 signature of its exact bytes.
//
//   [SetupInfo]
//   Version=1.2.4.0000
//   fileurl=https://.../Pelcaro-1.2.4.tar.gz
//   sha256=<64 lowercase hex digits>
//   size=123456
//   [Setup_desc]
//   0=Default text|lines split at "|"
//   15=Text in the language numbered 15
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <string>

struct UpdateRecord {
    QString installerUrl;
    QString sha256;
    QString version;
    int64_t size = 0;
    QString defaultDescription;
    QString languageDescription;

    // The language's text when there is one, else the default.
    QString Description() const { return languageDescription.isEmpty() ? defaultDescription : languageDescription; }
};

using UpdateSigningKey = std::array<uint8_t, 32>;

// The key the update descriptions of this program are signed with.
const UpdateSigningKey& ProgramUpdateKey();

// True when signatureText (unpadded base64url) is a valid signature of text under key.
bool VerifyUpdateSignature(const std::string& text, const std::string& signatureText, const UpdateSigningKey& key);

// Reads the description; false (with the reason) when a member is missing or malformed: no
// Version, an installer address that is not https (plain http only to a loopback host), a
// digest that is not 64 hex digits or a size that is not a positive number.
bool ParseUpdateDescription(const std::string& text, int languageId, UpdateRecord& record, QString& reason);
