/*
 * Chooses the keys under which resources are stored in a type dictionary. New names come either
 * from probing the dictionary on each call or from a per-type prefix and counter in a cache, which
 * reads the dictionary once per type. Reused keys go through a prefix rewrite, and the dictionary
 * then gains a second key for the same value. MuPDF calls that may throw run inside TryMu; a
 * failure gives an empty name for new resources and the old key for reused ones.
 */
#include "pdf-extensions/resource_names.h"

#include <cstdio>
#include <cstring>

#include "core/mupdf_guard.h"

namespace pdsdk {

namespace {

struct PrefixRewrite {
    std::string_view pattern;
    std::string_view replacement;
};

// Tried in this order; the first pattern the key starts with wins.
constexpr PrefixRewrite kPrefixRewrites[] = {
    {"FX", "VKT"},      {"FAAAA", "VKTFT"}, {"FAAAB", "VKTBF"}, {"FAAAC", "VKTCF"},
    {"FAAAD", "VKTDF"}, {"FAAAE", "VKTEF"}, {"FAAAF", "VKTFF"}, {"FAAA", "VKTN"},
};

char TypeLetter(std::string_view type) { return type.empty() ? 'R' : type.front(); }

// Room for "RW", a letter, a counter and the terminator.
constexpr size_t kNameCapacity = 32;

void FormatName(char* out, char letter, int n) { std::snprintf(out, kNameCapacity, "RW%c%d", letter, n); }

// Looks for text anywhere in a key, not for an equal key, because AllocateResourceName appends
// digits to the prefix it picks. With "RWF05" present, "RWF0" is refused, since its later names
// would reach "RWF05".
bool AnyKeyContains(fz_context* ctx, pdf_obj* dict, const char* text) {
    const int n = pdf_dict_len(ctx, dict);
    for (int i = 0; i < n; ++i)
        if (std::strstr(pdf_to_name(ctx, pdf_dict_get_key(ctx, dict, i)), text))
            return true;
    return false;
}

}  // namespace

std::string ProbeResourceName(pdf_obj* typeDict, std::string_view type) {
    fz_context* ctx = Ctx();
    char name[kNameCapacity] = "";
    const char letter = TypeLetter(type);
    const bool ok = TryMu(ctx, [&] {
        for (int n = 1;; ++n) {
            FormatName(name, letter, n);
            if (!pdf_dict_gets(ctx, typeDict, name))
                break;
        }
    });
    return ok ? std::string(name) : std::string();
}

std::string AllocateResourceName(ResourceNameCache& cache, pdf_obj* typeDict, std::string_view type) {
    // With prefix "RWF0" the calls answer "RWF0", "RWF01", "RWF02" and so on.
    if (auto slot = cache.find(type); slot != cache.end())
        return slot->second.prefix + std::to_string(slot->second.next++);

    fz_context* ctx = Ctx();
    char name[kNameCapacity] = "";
    const char letter = TypeLetter(type);
    const bool ok = TryMu(ctx, [&] {
        for (int n = 0;; ++n) {
            FormatName(name, letter, n);
            if (!AnyKeyContains(ctx, typeDict, name))
                break;
        }
    });
    if (!ok)
        return std::string();
    cache.emplace(std::string(type), ResourceNameSlot{name, 1});
    return name;
}

std::string RewrittenResourceKey(std::string_view key) {
    // "FAAA" has to stay behind the longer patterns: tried first, it would turn "FAAAA2" into
    // "VKTNA2".
    for (const PrefixRewrite& rewrite : kPrefixRewrites) {
        if (!key.starts_with(rewrite.pattern))
            continue;
        std::string result;
        size_t from = 0;
        // Replaces each occurrence of the pattern, not just the leading one: "FXaFX1" becomes
        // "VKTaVKT1".
        for (size_t at = key.find(rewrite.pattern); at != std::string_view::npos;
             at = key.find(rewrite.pattern, from)) {
            result.append(key.substr(from, at - from)).append(rewrite.replacement);
            from = at + rewrite.pattern.size();
        }
        return result.append(key.substr(from));
    }
    return std::string(key);
}

std::string AdoptResourceKey(pdf_obj* typeDict, const std::string& key) {
    const std::string renamed = RewrittenResourceKey(key);
    if (renamed == key)
        return key;
    fz_context* ctx = Ctx();
    bool adopted = false;
    const bool ok = TryMu(ctx, [&] {
        pdf_obj* value = pdf_dict_gets(ctx, typeDict, key.c_str());
        pdf_obj* taken = pdf_dict_gets(ctx, typeDict, renamed.c_str());
        if (!taken) {
            pdf_dict_puts(ctx, typeDict, renamed.c_str(), value);
            adopted = true;
        } else {
            // The same resolved object means the key was adopted earlier, so the new name can be
            // answered again. Pointers are compared, so an equal copy counts as a different
            // resource.
            adopted = pdf_resolve_indirect(ctx, taken) == pdf_resolve_indirect(ctx, value);
        }
    });
    return ok && adopted ? renamed : key;
}

}  // namespace pdsdk
