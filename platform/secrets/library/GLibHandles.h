// Owning handles for the GLib and libsecret objects the secret store wrapper uses: each
// releases its object with the matching call when it goes out of scope.
#pragma once

#include <memory>

// Qt's "signals" keyword would rename a member of GLib's D-Bus structures.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace platform::secrets {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct GHashTableUnref {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
struct SecretValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
struct SecretSchemaUnref {
    void operator()(SecretSchema* schema) const { secret_schema_unref(schema); }
};

using SecretServicePtr = std::unique_ptr<SecretService, GObjectUnref>;
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;
using HashTablePtr = std::unique_ptr<GHashTable, GHashTableUnref>;
using SecretValuePtr = std::unique_ptr<SecretValue, SecretValueUnref>;
using SecretSchemaPtr = std::unique_ptr<SecretSchema, SecretSchemaUnref>;

}  // namespace platform::secrets
