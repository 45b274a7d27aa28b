// The user's digital IDs: a private folder (mode 0700) of PKCS#12 files (mode 0600), each
// encrypted with the passphrase chosen when it was made or imported (AES-256, PBKDF2) and
// named by its certificate's thumbprint, so two IDs never share a file. Beside each lies a
// copy of its certificate, so the list needs no passphrase.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/crypto/CertificateDetails.h"
#include "platform/crypto/DigitalId.h"
#include "platform/crypto/SecretText.h"

namespace platform::crypto {

enum class IdStoreError {
    None,
    // The folder or a file could not be made or written.
    CannotWrite,
    // The ID file could not be read, or it is no PKCS#12 file with a key and a certificate.
    CannotRead,
    WrongPassphrase,
    NoSuchId,
    // A passphrase is required to keep a key.
    EmptyPassphrase,
    CannotCreate,
};

struct StoredId {
    CertificateDetails details;
    std::filesystem::path idFile;
    std::filesystem::path certificateFile;
};

class DigitalIdStore {
public:
    explicit DigitalIdStore(std::filesystem::path folder);

    // The stored IDs: those that can sign documents first, each part by common name, then
    // thumbprint.
    std::vector<StoredId> List() const;
    // The certificate copies, for trusting the user's own IDs.
    std::vector<std::string> CertificateFiles() const;

    // Stores a new self-signed ID for holder, encrypted with passphrase.
    IdStoreError Create(const NewIdHolder& holder, int validDays, const SecretText& passphrase,
                        StoredId* created = nullptr);
    // Stores the ID of a PKCS#12 file after opening it with its passphrase, encrypted anew
    // with the same passphrase.
    IdStoreError Import(const std::filesystem::path& file, const SecretText& passphrase, StoredId* imported = nullptr);
    // Opens a stored ID for signing.
    IdStoreError Open(const std::string& thumbprint, const SecretText& passphrase, DigitalId* id) const;

    const std::filesystem::path& Folder() const { return folder_; }

private:
    IdStoreError Store(const DigitalId& id, const SecretText& passphrase, StoredId* stored);

    std::filesystem::path folder_;
};

// Opens a PKCS#12 file with its passphrase.
IdStoreError OpenPkcs12(const std::filesystem::path& file, const SecretText& passphrase, DigitalId* id);

}  // namespace platform::crypto
