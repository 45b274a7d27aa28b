// The secret store library: the desktop's secret store reached over libsecret
// (SecretService.h says how).
#include "platform/secrets/SecretStoreLibrary.h"
#include "platform/secrets/library/GLibHandles.h"

namespace platform::secrets {

namespace {

constexpr const char* kContentType = "text/plain";

// A new connection to the service with a session that carries secrets encrypted; null (with
// the reason dropped) when no service answers.
SecretServicePtr OpenService() {
    GError* raw = nullptr;
    SecretServicePtr service(
        secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, &raw));
    // Ownership can be taken only after the call, because the call is what fills raw; the same
    // order holds at each libsecret call below.
    const ErrorPtr error(raw);
    if (error)
        return nullptr;
    return service;
}

// The attribute table of a key; its strings stay the key's.
HashTablePtr AttributesOf(const SecretKey& key) {
    // The table has no free functions for its entries and only borrows the strings, so the key
    // must outlive it. The casts merely satisfy GLib's untyped pointers.
    HashTablePtr table(g_hash_table_new(g_str_hash, g_str_equal));
    for (const auto& [name, value] : key.attributes)
        g_hash_table_insert(table.get(), const_cast<char*>(name.c_str()), const_cast<char*>(value.c_str()));
    return table;
}

// Builds the schema from the key itself, declaring each attribute a string. SECRET_SCHEMA_NONE
// leaves matching by schema name on, so equal attributes under another schema name are a different
// secret.
SecretSchemaPtr SchemaOf(const SecretKey& key) {
    HashTablePtr types(g_hash_table_new(g_str_hash, g_str_equal));
    for (const auto& attribute : key.attributes)
        g_hash_table_insert(types.get(), const_cast<char*>(attribute.first.c_str()),
                            GINT_TO_POINTER(SECRET_SCHEMA_ATTRIBUTE_STRING));
    return SecretSchemaPtr(secret_schema_newv(key.schema.c_str(), SECRET_SCHEMA_NONE, types.get()));
}

// A missing service, a refusal and any other error all come back as Unavailable; the error text is
// dropped, so the caller cannot tell them apart.
SecretOutcome StoreInService(const SecretKey& key, const std::string& label, const crypto::SecretText& secret) {
    const SecretServicePtr service = OpenService();
    if (!service)
        return SecretOutcome::Unavailable;
    const SecretSchemaPtr schema = SchemaOf(key);
    const HashTablePtr attributes = AttributesOf(key);
    // The length is passed along, so libsecret does not measure the text up to a terminating zero.
    const SecretValuePtr value(secret_value_new(secret.CString(), static_cast<gssize>(secret.Length()), kContentType));
    GError* raw = nullptr;
    const bool stored = secret_service_store_sync(service.get(), schema.get(), attributes.get(),
                                                  SECRET_COLLECTION_DEFAULT, label.c_str(), value.get(), nullptr, &raw);
    const ErrorPtr error(raw);
    return stored && !error ? SecretOutcome::Done : SecretOutcome::Unavailable;
}

SecretOutcome LookupInService(const SecretKey& key, crypto::SecretText& secret) {
    // Cleared first, so that both NotFound and Unavailable leave the caller with an empty secret.
    secret = crypto::SecretText();
    const SecretServicePtr service = OpenService();
    if (!service)
        return SecretOutcome::Unavailable;
    const SecretSchemaPtr schema = SchemaOf(key);
    const HashTablePtr attributes = AttributesOf(key);
    GError* raw = nullptr;
    const SecretValuePtr value(
        secret_service_lookup_sync(service.get(), schema.get(), attributes.get(), nullptr, &raw));
    const ErrorPtr error(raw);
    // libsecret returns null for a failure and for a missing secret alike. The error has to be
    // looked at first, or a failed lookup would pass for NotFound.
    if (error)
        return SecretOutcome::Unavailable;
    if (!value)
        return SecretOutcome::NotFound;
    gsize length = 0;
    // The bytes belong to value and go away with it, so the secret is built from them while value
    // is still in scope.
    const gchar* bytes = secret_value_get(value.get(), &length);
    secret = crypto::SecretText(bytes, length);
    return SecretOutcome::Done;
}

SecretOutcome ClearInService(const SecretKey& key) {
    const SecretServicePtr service = OpenService();
    if (!service)
        return SecretOutcome::Unavailable;
    const SecretSchemaPtr schema = SchemaOf(key);
    const HashTablePtr attributes = AttributesOf(key);
    GError* raw = nullptr;
    // The call's own result tells whether anything was removed. It is ignored on purpose of the
    // outcome: only an error counts, and clearing an absent secret is Done.
    secret_service_clear_sync(service.get(), schema.get(), attributes.get(), nullptr, &raw);
    const ErrorPtr error(raw);
    return error ? SecretOutcome::Unavailable : SecretOutcome::Done;
}

// Opens a full connection with a session and releases it at once, so asking costs as much as the
// start of a real call.
bool ServiceAnswers() { return OpenService() != nullptr; }

// Holds no state and only forwards to the functions above, each of which opens its own connection;
// one constant object can therefore serve all callers.
class LibsecretStore final : public SecretStoreLibrary {
public:
    SecretOutcome Store(const SecretKey& key, const std::string& label,
                        const crypto::SecretText& secret) const override {
        return StoreInService(key, label, secret);
    }
    SecretOutcome Lookup(const SecretKey& key, crypto::SecretText& secret) const override {
        return LookupInService(key, secret);
    }
    SecretOutcome Clear(const SecretKey& key) const override { return ClearInService(key); }
    bool Answers() const override { return ServiceAnswers(); }
};

}  // namespace

}  // namespace platform::secrets

// The name must stay equal to kSecretStoreLibraryEntry, by which the library is looked up; C
// linkage keeps it unmangled and the visibility attribute keeps it exported. The object stays the
// library's, so the caller must not delete it.
extern "C" __attribute__((visibility("default"))) const void* pelcaro_secret_store_library_v1() {
    static const platform::secrets::LibsecretStore library;
    // Converted to the interface before it becomes an untyped pointer, so the receiver must cast
    // it back to exactly that type.
    return static_cast<const platform::secrets::SecretStoreLibrary*>(&library);
}
