/*
 * Reads the crypt filters of an encrypt dictionary and decides whether the password also satisfies
 * the filter for embedded files. CheckEmbeddedFileFilter first settles the cases that need no
 * password test, then looks its filter up in the list from LoadCryptFilterTable, which gets each
 * cipher and key length from ReadCryptInfo. The key length found there goes with the dictionary's
 * values to CheckStandardPassword. MuPDF calls run inside TryMu, and the small readers fall back
 * to empty values when one fails.
 */
#include "pdf-extensions/crypt_filters.h"

#include <string_view>

#include "pdf-extensions/standard_password.h"
#include "core/mupdf_guard.h"

using pdsdk::TryMu;

namespace pdfext {

namespace {

struct CryptInfo {
    // Tells a filter that uses no cipher from one that could not be read, as both have kCipherNone
    // and length 0. It is set last, so an error or early return midway leaves it false.
    bool loaded = false;
    int cipher = kCipherNone;
    int keyLength = 0;
};

// The crypt-information rule: cipher and key length of the named filter.
CryptInfo ReadCryptInfo(fz_context* ctx, pdf_obj* encrypt, const char* name) {
    CryptInfo info;
    TryMu(ctx, [&] {
        const int version = pdf_dict_get_int(ctx, encrypt, PDF_NAME(V));
        pdf_obj* filters = pdf_dict_get(ctx, encrypt, PDF_NAME(CF));
        if (!pdf_is_dict(ctx, filters))
            return;
        // Identity is a predefined name and needs no entry in /CF; it loads with no cipher and a
        // zero key length.
        if (std::string_view(name) == "Identity") {
            info.loaded = true;
            return;
        }
        pdf_obj* filter = pdf_dict_gets(ctx, filters, name);
        if (!pdf_is_dict(ctx, filter))
            return;
        int bits = 0;
        // In version 4 the filter's own /Length counts first, then the dictionary's, then 128
        // bits. Other versions look only at the dictionary's and default to 256.
        if (version == 4) {
            bits = pdf_dict_get_int(ctx, filter, PDF_NAME(Length));
            if (bits == 0)
                bits = pdf_dict_get_int(ctx, encrypt, PDF_NAME(Length));
            if (bits == 0)
                bits = 128;
        } else {
            bits = pdf_dict_get_int(ctx, encrypt, PDF_NAME(Length));
            if (bits == 0)
                bits = 256;
        }
        // A value below 40 is taken as bytes: 16 becomes 128 bits and ends as 16 bytes again,
        // while 40 stays as it is and gives 5 bytes.
        if (bits < 40)
            bits *= 8;
        const int bytes = bits / 8;
        // 32 bytes is the longest key accepted. A length of 512 bits gives 64 bytes, so the filter
        // stays unloaded and out of the table.
        if (bytes > 32 || bytes < 0)
            return;
        pdf_obj* method = pdf_dict_get(ctx, filter, PDF_NAME(CFM));
        const bool aes = pdf_name_eq(ctx, method, PDF_NAME(AESV2)) || pdf_name_eq(ctx, method, PDF_NAME(AESV3));
        info.cipher = aes ? kCipherAes : kCipherRc4;
        info.keyLength = bytes;
        info.loaded = true;
    });
    return info;
}

// A missing key or a value that is not a name gives an empty string.
std::string NameOf(fz_context* ctx, pdf_obj* dict, const char* key) {
    const char* name = "";
    TryMu(ctx, [&] { name = pdf_to_name(ctx, pdf_dict_gets(ctx, dict, key)); });
    return name;
}

// Copies by length because these strings are binary and may contain zero bytes.
std::string StringOf(fz_context* ctx, pdf_obj* obj) {
    const char* bytes = nullptr;
    size_t size = 0;
    TryMu(ctx, [&] {
        bytes = pdf_to_str_buf(ctx, obj);
        size = pdf_to_str_len(ctx, obj);
    });
    return bytes ? std::string(bytes, size) : std::string();
}

}  // namespace

std::vector<CryptFilterEntry> LoadCryptFilterTable(fz_context* ctx, pdf_obj* encrypt) {
    std::vector<CryptFilterEntry> table;
    int version = 0;
    int count = 0;
    pdf_obj* filters = nullptr;
    TryMu(ctx, [&] {
        version = pdf_dict_get_int(ctx, encrypt, PDF_NAME(V));
        filters = pdf_dict_get(ctx, encrypt, PDF_NAME(CF));
        count = pdf_is_dict(ctx, filters) ? pdf_dict_len(ctx, filters) : 0;
    });
    if (version < 4)
        return table;
    const std::string stringFilter = NameOf(ctx, encrypt, "StrF");
    for (int i = 0; i < count; ++i) {
        const char* key = nullptr;
        bool present = false;
        TryMu(ctx, [&] {
            key = pdf_to_name(ctx, pdf_dict_get_key(ctx, filters, i));
            present = !pdf_is_null(ctx, pdf_dict_get_val(ctx, filters, i));
        });
        if (!key || !present || stringFilter == key)
            continue;
        const CryptInfo info = ReadCryptInfo(ctx, encrypt, key);
        if (info.loaded)
            table.push_back({key, info.cipher, info.keyLength});
    }
    return table;
}

bool CheckEmbeddedFileFilter(fz_context* ctx, pdf_document* doc, const std::string& password) {
    pdf_obj* encrypt = nullptr;
    pdf_obj* trailer = nullptr;
    int version = 0;
    bool hasFilters = false;
    pdf_obj* effFilter = nullptr;
    if (!TryMu(ctx, [&] {
            trailer = pdf_trailer(ctx, doc);
            encrypt = pdf_dict_get(ctx, trailer, PDF_NAME(Encrypt));
            // Leaves only the lambda. An unencrypted document keeps version 0 and is accepted by
            // the test after it.
            if (!pdf_is_dict(ctx, encrypt))
                return;
            version = pdf_dict_get_int(ctx, encrypt, PDF_NAME(V));
            pdf_obj* filters = pdf_dict_get(ctx, encrypt, PDF_NAME(CF));
            hasFilters = pdf_is_dict(ctx, filters);
            effFilter = pdf_dict_get(ctx, filters, pdf_dict_gets(ctx, encrypt, "EFF"));
        }))
        return false;
    if (!pdf_is_dict(ctx, encrypt) || version < 4)
        return true;
    if (!hasFilters)
        return false;
    const std::string eff = NameOf(ctx, encrypt, "EFF");
    // With no /EFF, or one naming a filter that has no dictionary in /CF, there is no filter that
    // could ask for a password.
    if (eff.empty() || !pdf_is_dict(ctx, effFilter))
        return true;
    if (NameOf(ctx, effFilter, "AuthEvent") != "DocOpen")
        return true;
    // The string filter checked the password when the document was authenticated.
    if (eff == NameOf(ctx, encrypt, "StrF"))
        return true;

    // The table leaves the string filter out, so the comparison with /StrF has to come before this
    // search; otherwise such a document would fall through to the refusal at the end.
    for (const CryptFilterEntry& entry : LoadCryptFilterTable(ctx, encrypt)) {
        if (entry.name != eff)
            continue;
        StandardSecurityValues values;
        pdf_obj *owner = nullptr, *user = nullptr, *id = nullptr;
        TryMu(ctx, [&] {
            values.revision = pdf_dict_get_int(ctx, encrypt, PDF_NAME(R));
            values.permissions = pdf_dict_get_int(ctx, encrypt, PDF_NAME(P));
            pdf_obj* flag = pdf_dict_get(ctx, encrypt, PDF_NAME(EncryptMetadata));
            // Metadata counts as encrypted unless the flag says otherwise, which is the standard's
            // default for a missing entry.
            values.encryptMetadata = pdf_is_bool(ctx, flag) ? pdf_to_bool(ctx, flag) : 1;
            owner = pdf_dict_get(ctx, encrypt, PDF_NAME(O));
            user = pdf_dict_get(ctx, encrypt, PDF_NAME(U));
            id = pdf_array_get(ctx, pdf_dict_get(ctx, trailer, PDF_NAME(ID)), 0);
        });
        // Revisions 5 and 6 derive the same 32-byte key whatever the filter's length says,
        // and a filter without cipher needs no key at all.
        if (values.revision >= 5 || entry.cipher == kCipherNone)
            return true;
        values.owner = StringOf(ctx, owner);
        values.user = StringOf(ctx, user);
        values.firstId = StringOf(ctx, id);
        return CheckStandardPassword(values, password, entry.keyLength);
    }
    // Reached when the filter exists in /CF but its crypt information did not load, for instance
    // because its key is too long.
    return false;
}

}  // namespace pdfext
