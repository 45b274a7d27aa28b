/*
 * Turns digital IDs into pairs of files in one folder and back. Create and Import each obtain an
 * ID in memory, from a new key or from a PKCS#12 file, and pass it to Store, which encodes both
 * files before it writes either. List reads the folder afresh at each call, and CertificateFiles
 * and Open build on it, so an ID that the list leaves out cannot be opened by its thumbprint. The
 * folder path is the only state kept between calls.
 */
#include "platform/crypto/DigitalIdStore.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>

#include "platform/crypto/PrivateFile.h"

namespace platform::crypto {
namespace {

constexpr const char* kIdExtension = ".p12";
constexpr const char* kCertificateExtension = ".pem";
// PBKDF2 rounds for the key bag and the file's MAC. The certificate bag stays unencrypted:
// the certificate is public and lies in clear beside the file anyway.
constexpr int kKeyDerivationRounds = 600000;
// For PKCS12_create_ex, -1 means no encryption, while 0 would pick the library's default cipher.
constexpr int kNoEncryption = -1;

std::vector<uint8_t> EncodePkcs12(const DigitalId& id, const SecretText& passphrase, const std::string& friendlyName) {
    std::vector<uint8_t> bytes;
    // OpenSSL refuses a key that does not belong to the certificate, so a mismatched pair ends as
    // an empty result.
    Pkcs12Ptr pkcs12(PKCS12_create_ex(passphrase.CString(), friendlyName.c_str(), id.key.get(), id.certificate.get(),
                                      id.chain.get(), NID_aes_256_cbc, kNoEncryption, kKeyDerivationRounds,
                                      kKeyDerivationRounds, 0, nullptr, nullptr));
    if (!pkcs12)
        return bytes;
    // A null pointer makes i2d_PKCS12 allocate the buffer itself, so it must be freed below.
    unsigned char* encoded = nullptr;
    const int length = i2d_PKCS12(pkcs12.get(), &encoded);
    if (length > 0)
        bytes.assign(encoded, encoded + length);
    // A failed encoding may return a negative length, which would turn into a huge size if cast,
    // so it is replaced by 0.
    OPENSSL_clear_free(encoded, length > 0 ? static_cast<size_t>(length) : 0);
    return bytes;
}

std::vector<uint8_t> EncodeCertificate(X509* certificate) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    std::vector<uint8_t> bytes;
    if (!bio || PEM_write_bio_X509(bio.get(), certificate) != 1)
        return bytes;
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    // The data still belongs to the BIO and goes away with it, so it is copied out here.
    bytes.assign(data, data + length);
    return bytes;
}

CertificatePtr ReadCertificate(const std::filesystem::path& file) {
    BioPtr bio(BIO_new_file(file.c_str(), "rb"));
    return CertificatePtr(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

}  // namespace

// Writes to id only on success, and id may be null when only the outcome matters.
IdStoreError OpenPkcs12(const std::filesystem::path& file, const SecretText& passphrase, DigitalId* id) {
    BioPtr bio(BIO_new_file(file.c_str(), "rb"));
    Pkcs12Ptr pkcs12(bio ? d2i_PKCS12_bio(bio.get(), nullptr) : nullptr);
    if (!pkcs12) {
        ERR_clear_error();
        return IdStoreError::CannotRead;
    }
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* chain = nullptr;
    const bool parsed = PKCS12_parse(pkcs12.get(), passphrase.CString(), &key, &certificate, &chain) == 1;
    // The reason must be read before the error queue is cleared, as it alone tells a wrong
    // passphrase from a damaged file.
    const bool wrongPassphrase = !parsed && ERR_GET_REASON(ERR_peek_last_error()) == PKCS12_R_MAC_VERIFY_FAILURE;
    ERR_clear_error();
    // The MAC is checked before any key or certificate is extracted, so there is nothing to free
    // on this return.
    if (wrongPassphrase)
        return IdStoreError::WrongPassphrase;
    // The handles take ownership before the next check, so a file with a certificate but no key
    // still has its certificate freed.
    DigitalId opened{KeyPtr(key), CertificatePtr(certificate), CertificateStackPtr(chain)};
    if (!parsed || !opened.key || !opened.certificate)
        return IdStoreError::CannotRead;
    // A file without further certificates may give no stack; an empty one spares users of the ID a
    // null case.
    if (!opened.chain)
        opened.chain.reset(sk_X509_new_null());
    if (id)
        *id = std::move(opened);
    return IdStoreError::None;
}

DigitalIdStore::DigitalIdStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::vector<StoredId> DigitalIdStore::List() const {
    std::vector<StoredId> ids;
    std::error_code error;
    // With the error code given, a folder that does not exist yet gives an empty list instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        if (entry.path().extension() != kIdExtension)
            continue;
        StoredId id;
        id.idFile = entry.path();
        // The pair shares a stem: "ab12.p12" leads to "ab12.pem". If that copy is missing or
        // unreadable, the ID is skipped below.
        id.certificateFile = std::filesystem::path(entry.path()).replace_extension(kCertificateExtension);
        CertificatePtr certificate = ReadCertificate(id.certificateFile);
        if (!certificate)
            continue;
        id.details = DetailsOf(certificate.get());
        ids.push_back(std::move(id));
    }
    // IDs that can sign documents come first, so that none other is offered first.
    std::sort(ids.begin(), ids.end(), [](const StoredId& a, const StoredId& b) {
        // Only signsDocuments is swapped between the sides, which reverses its order. If a can
        // sign and b cannot, this compares false with true, so a comes first. The thumbprint
        // settles equal names, so the order does not depend on how the folder is read.
        return std::tie(b.details.signsDocuments, a.details.commonName, a.details.thumbprint) <
               std::tie(a.details.signsDocuments, b.details.commonName, b.details.thumbprint);
    });
    return ids;
}

std::vector<std::string> DigitalIdStore::CertificateFiles() const {
    std::vector<std::string> files;
    for (const StoredId& id : List())
        files.push_back(id.certificateFile.string());
    return files;
}

// The id must hold a key and a certificate, which both callers check first. Storing the same
// certificate again replaces its pair of files, so the latest passphrase is the one that counts.
IdStoreError DigitalIdStore::Store(const DigitalId& id, const SecretText& passphrase, StoredId* stored) {
    // Import can arrive here with an empty passphrase that did open its file; such an ID is
    // refused rather than kept under no passphrase.
    if (passphrase.Empty())
        return IdStoreError::EmptyPassphrase;
    const CertificateDetails details = DetailsOf(id.certificate.get());
    const std::vector<uint8_t> pkcs12 = EncodePkcs12(id, passphrase, details.commonName);
    const std::vector<uint8_t> certificate = EncodeCertificate(id.certificate.get());
    if (pkcs12.empty() || certificate.empty())
        return IdStoreError::CannotCreate;
    StoredId written{details, folder_ / (details.thumbprint + kIdExtension),
                     folder_ / (details.thumbprint + kCertificateExtension)};
    // The certificate copy goes last: the list shows only IDs whose key file is in place.
    if (!MakePrivateFolder(folder_) || !WritePrivateFile(written.idFile, pkcs12) ||
        !WritePrivateFile(written.certificateFile, certificate))
        return IdStoreError::CannotWrite;
    if (stored)
        *stored = std::move(written);
    return IdStoreError::None;
}

IdStoreError DigitalIdStore::Create(const NewIdHolder& holder, int validDays, const SecretText& passphrase,
                                    StoredId* created) {
    // Store checks this too, but checking here avoids generating an RSA key for nothing.
    if (passphrase.Empty())
        return IdStoreError::EmptyPassphrase;
    const DigitalId id = CreateSelfSignedId(holder, validDays);
    // Testing the key is enough, since CreateSelfSignedId sets the key and certificate together or
    // not at all.
    if (!id.key)
        return IdStoreError::CannotCreate;
    return Store(id, passphrase, created);
}

IdStoreError DigitalIdStore::Import(const std::filesystem::path& file, const SecretText& passphrase,
                                    StoredId* imported) {
    DigitalId id;
    const IdStoreError opened = OpenPkcs12(file, passphrase, &id);
    if (opened != IdStoreError::None)
        return opened;
    return Store(id, passphrase, imported);
}

IdStoreError DigitalIdStore::Open(const std::string& thumbprint, const SecretText& passphrase, DigitalId* id) const {
    // The comparison is exact, so the thumbprint must be written just as List gives it.
    for (const StoredId& stored : List())
        if (stored.details.thumbprint == thumbprint)
            return OpenPkcs12(stored.idFile, passphrase, id);
    return IdStoreError::NoSuchId;
}

}  // namespace platform::crypto
