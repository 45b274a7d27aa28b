/*
 * Makes one digital ID for the whole run and writes it into a store's folder as a PKCS#12 file and
 * a PEM certificate, both named after the certificate's thumbprint. Each file is built in memory
 * first, and an empty byte vector stands for a failure. PutInStore then lists the store again and
 * answers the entry found there, so a test gets the ID as the store itself reads it.
 */
#include "app/security/signatures/test_digital_ids.h"

#include <gtest/gtest.h>

#include <openssl/pem.h>

#include "platform/crypto/PrivateFile.h"

namespace signature_test {
namespace {

namespace fs = std::filesystem;
using platform::crypto::BioPtr;
using platform::crypto::DigitalId;
using platform::crypto::Pkcs12Ptr;

constexpr int kValidDays = 365;
// PKCS12_DEFAULT_ITER: what openssl pkcs12 -export writes unless told otherwise.
constexpr int kFewRounds = 2048;
// PKCS12_create_ex takes -1 as a cipher number to mean no encryption, so the certificates lie
// readable in the file and only the key is encrypted.
constexpr int kNoCertificateEncryption = -1;

// The bytes a memory BIO holds.
std::vector<uint8_t> BytesOf(BIO* bio) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    // The pointer leads into the BIO's own buffer, so the bytes are copied before the caller frees
    // the BIO.
    return std::vector<uint8_t>(data, data + length);
}

std::vector<uint8_t> Pkcs12Bytes(const DigitalId& id, const std::string& passphrase) {
    const std::string friendlyName = platform::crypto::DetailsOf(id.certificate.get()).commonName;
    // The first count is for deriving the encryption key from the passphrase, the second for the
    // file's integrity check.
    Pkcs12Ptr pkcs12(PKCS12_create_ex(passphrase.c_str(), friendlyName.c_str(), id.key.get(), id.certificate.get(),
                                      id.chain.get(), NID_aes_256_cbc, kNoCertificateEncryption, kFewRounds, kFewRounds,
                                      0, nullptr, nullptr));
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!pkcs12 || !bio || i2d_PKCS12_bio(bio.get(), pkcs12.get()) != 1)
        return {};
    return BytesOf(bio.get());
}

std::vector<uint8_t> CertificatePem(X509* certificate) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), certificate) != 1)
        return {};
    return BytesOf(bio.get());
}

}  // namespace

const DigitalId& SharedId() {
    static const DigitalId id = platform::crypto::CreateSelfSignedId({kSharedIdHolder, "", "", "", ""}, kValidDays);
    return id;
}

platform::crypto::StoredId PutInStore(const platform::crypto::DigitalIdStore& store, const DigitalId& id,
                                      const std::string& passphrase) {
    const std::string thumbprint = platform::crypto::DetailsOf(id.certificate.get()).thumbprint;
    const fs::path idFile = store.Folder() / (thumbprint + ".p12");
    const fs::path certificateFile = store.Folder() / (thumbprint + ".pem");
    const std::vector<uint8_t> pkcs12 = Pkcs12Bytes(id, passphrase);
    const std::vector<uint8_t> certificate = CertificatePem(id.certificate.get());
    // The order matters: the folder must exist before a file can go into it, and the first failure
    // skips the remaining steps.
    EXPECT_TRUE(!pkcs12.empty() && !certificate.empty() && platform::crypto::MakePrivateFolder(store.Folder()) &&
                platform::crypto::WritePrivateFile(idFile, pkcs12) &&
                platform::crypto::WritePrivateFile(certificateFile, certificate))
        << "cannot put the ID into " << store.Folder();
    platform::crypto::StoredId stored;
    for (platform::crypto::StoredId& listed : store.List())
        if (listed.details.thumbprint == thumbprint)
            stored = std::move(listed);
    // When no listed entry has the thumbprint, stored keeps its empty path and this comparison
    // fails.
    EXPECT_EQ(stored.idFile, idFile) << "the store lists the ID";
    return stored;
}

void IdInStore::Remove() {
    // With an error code, remove does not throw, and a file that is already gone is no error, so
    // the destructor can follow an earlier Remove().
    std::error_code error;
    fs::remove(stored_.idFile, error);
    fs::remove(stored_.certificateFile, error);
}

}  // namespace signature_test
