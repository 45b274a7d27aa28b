/*
 * Puts objects into the type dictionaries of a page's or form's resources and answers the key the
 * content should write. RegisterResource drives the work: it finds or creates the dictionaries,
 * looks for an entry to reuse, turns the object into an indirect reference and stores that under a
 * new name. Small holders are searched by content, large ones by object number through
 * NamedResources. Functions that take a context may throw and are called under TryMu, while those
 * that take a holder catch errors and answer null or an empty name.
 */
#include "pdf-extensions/resource_registry.h"

#include "pdf-extensions/indirect_objects.h"
#include "core/mupdf_guard.h"

namespace pdsdk {

namespace {

// Resource types whose nested dictionaries become indirect objects when registered, so that
// the resource can be shared as a whole.
bool WalksDictionaries(std::string_view type) { return type == "Font" || type == "Pattern" || type == "Shading"; }

// The colour space of an image XObject when it is more than a name, else null.
pdf_obj* ImageColorSpaceToRegister(fz_context* ctx, pdf_obj* xobject) {
    pdf_obj* colorSpace = nullptr;
    TryMu(ctx, [&] {
        if (!pdf_name_eq(ctx, pdf_dict_get(ctx, xobject, PDF_NAME(Subtype)), PDF_NAME(Image)))
            return;
        colorSpace = pdf_dict_get(ctx, xobject, PDF_NAME(ColorSpace));
        if (pdf_is_name(ctx, colorSpace))
            colorSpace = nullptr;
    });
    return colorSpace;
}

}  // namespace

// Builds the index of a type on its first lookup, so changes made to typeDict afterwards have to
// be reported through Add. When two keys name one object, emplace keeps the first: with F1 and F2
// both naming object 12, the answer is F1.
std::string NamedResources::Find(fz_context* ctx, pdf_obj* typeDict, std::string_view type, pdf_obj* object) {
    auto known = keys_.find(type);
    if (known == keys_.end()) {
        std::unordered_map<int, std::string> keys;
        const int n = pdf_dict_len(ctx, typeDict);
        for (int i = 0; i < n; ++i) {
            pdf_obj* value = pdf_dict_get_val(ctx, typeDict, i);
            // Direct values have no object number to be found by.
            if (pdf_is_indirect(ctx, value))
                keys.emplace(pdf_to_num(ctx, value), pdf_to_name(ctx, pdf_dict_get_key(ctx, typeDict, i)));
        }
        known = keys_.emplace(std::string(type), std::move(keys)).first;
    }
    const int number = pdf_to_num(ctx, object);
    const auto key = known->second.find(number);
    return number > 0 && key != known->second.end() ? key->second : std::string();
}

// A type without an index is left alone: its first Find will read the dictionary, which by then
// holds the new entry.
void NamedResources::Add(fz_context* ctx, std::string_view type, pdf_obj* object, const std::string& name) {
    const auto known = keys_.find(type);
    if (known != keys_.end())
        known->second.emplace(pdf_to_num(ctx, object), name);
}

pdf_obj* HolderResources(const ResourceHolder& holder) {
    fz_context* ctx = Ctx();
    pdf_obj* resources = nullptr;
    const bool ok = TryMu(ctx, [&] {
        // For a page this may be the dictionary of a page tree node, not a copy, so entries added
        // to it are seen by the other pages that inherit it.
        resources = holder.isPage ? pdf_dict_get_inheritable(ctx, holder.owner, PDF_NAME(Resources))
                                  : pdf_dict_get(ctx, holder.owner, PDF_NAME(Resources));
        if (pdf_is_dict(ctx, resources))
            return;
        pdf_dict_put_drop(ctx, holder.owner, PDF_NAME(Resources), pdf_add_new_dict(ctx, holder.doc, 8));
        // Read back because the put took over the new reference; the pointer answered is borrowed
        // from the owner.
        resources = pdf_dict_get(ctx, holder.owner, PDF_NAME(Resources));
    });
    return ok ? resources : nullptr;
}

pdf_obj* HolderTypeDict(const ResourceHolder& holder, std::string_view type) {
    pdf_obj* resources = HolderResources(holder);
    if (!resources)
        return nullptr;
    // A string_view need not end in a terminator, which the MuPDF calls below rely on.
    const std::string key(type);
    fz_context* ctx = Ctx();
    pdf_obj* typeDict = nullptr;
    const bool ok = TryMu(ctx, [&] {
        typeDict = pdf_dict_gets(ctx, resources, key.c_str());
        if (pdf_is_dict(ctx, typeDict))
            return;
        pdf_dict_puts_drop(ctx, resources, key.c_str(), pdf_new_dict(ctx, holder.doc, 4));
        typeDict = pdf_dict_gets(ctx, resources, key.c_str());
    });
    return ok ? typeDict : nullptr;
}

std::string NewResourceName(const ResourceHolder& holder, pdf_obj* typeDict, std::string_view type) {
    std::optional<ResourceNameCache>* cache = holder.nameCache;
    // The cache starts at 4097 objects. Once made it stays in use even if the holder shrinks, so
    // its counters carry on.
    if (cache && !cache->has_value() && holder.objectCount > kLargeHolderObjects)
        cache->emplace();
    if (cache && cache->has_value())
        return AllocateResourceName(**cache, typeDict, type);
    return ProbeResourceName(typeDict, type);
}

bool IdenticalObjects(fz_context* ctx, pdf_obj* a, pdf_obj* b) {
    // Resolving both sides lets a reference match the object it points to. Two missing objects do
    // not count as identical.
    a = pdf_resolve_indirect(ctx, a);
    b = pdf_resolve_indirect(ctx, b);
    if (!a || !b)
        return false;
    return a == b || pdf_objcmp_deep(ctx, a, b) == 0;
}

pdf_obj* ExistingReferenceTo(fz_context* ctx, pdf_document* doc, pdf_obj* obj) {
    if (pdf_is_indirect(ctx, obj))
        return pdf_keep_obj(ctx, obj);
    // The parent number is that of the indirect object obj lies in, at whatever depth. A
    // dictionary nested inside object 12 also reports 12, so the reference is resolved and
    // compared: only the top-level value of object 12 may be replaced by a reference to it.
    const int number = pdf_obj_parent_num(ctx, obj);
    if (number <= 0)
        return nullptr;
    pdf_obj* ref = pdf_new_indirect(ctx, doc, number, 0);
    bool same = false;
    fz_try(ctx) { same = pdf_resolve_indirect(ctx, ref) == obj; }
    fz_catch(ctx) {
        // An error would otherwise leave this function with the reference still held.
        pdf_drop_obj(ctx, ref);
        fz_rethrow(ctx);
    }
    if (same)
        return ref;
    pdf_drop_obj(ctx, ref);
    return nullptr;
}

pdf_obj* OwnedReferenceTo(fz_context* ctx, pdf_document* doc, pdf_obj* obj) {
    if (pdf_obj* ref = ExistingReferenceTo(ctx, doc, obj))
        return ref;
    return pdf_add_object(ctx, doc, obj);
}

// Stops at a reference without following it, so the walk stays within one object and cycles
// between objects cannot trap it.
bool ContainsReference(fz_context* ctx, pdf_obj* obj) {
    if (pdf_is_indirect(ctx, obj))
        return true;
    if (pdf_is_array(ctx, obj)) {
        for (int i = 0, n = pdf_array_len(ctx, obj); i < n; ++i)
            if (ContainsReference(ctx, pdf_array_get(ctx, obj, i)))
                return true;
    } else if (pdf_is_dict(ctx, obj)) {
        for (int i = 0, n = pdf_dict_len(ctx, obj); i < n; ++i)
            if (ContainsReference(ctx, pdf_dict_get_val(ctx, obj, i)))
                return true;
    }
    return false;
}

std::string RegisterResource(const ResourceHolder& holder, pdf_obj* object, std::string_view type, pdf_obj** found) {
    if (found)
        *found = nullptr;
    if (!holder.doc || !holder.owner || !object)
        return std::string();
    pdf_obj* typeDict = HolderTypeDict(holder, type);
    if (!typeDict)
        return std::string();
    fz_context* ctx = Ctx();

    // Compares content deeply against each entry until one matches, a cost that grows with the
    // dictionary and is therefore kept to small holders.
    if (holder.objectCount <= kLargeHolderObjects) {
        const char* existingKey = nullptr;
        pdf_obj* existing = nullptr;
        if (!TryMu(ctx, [&] {
                const int n = pdf_dict_len(ctx, typeDict);
                for (int i = 0; i < n && !existingKey; ++i) {
                    pdf_obj* value = pdf_dict_get_val(ctx, typeDict, i);
                    if (IdenticalObjects(ctx, value, object)) {
                        existingKey = pdf_to_name(ctx, pdf_dict_get_key(ctx, typeDict, i));
                        existing = value;
                    }
                }
            }))
            return std::string();
        if (existingKey) {
            if (found)
                *found = existing;
            return AdoptResourceKey(typeDict, existingKey);
        }
    }

    // Comes after the search, so a reused image adds no colour space. The nested call has type
    // "ColorSpace" and cannot recurse further; its name is not needed, as the image refers to the
    // colour space itself.
    if (type == "XObject")
        if (pdf_obj* colorSpace = ImageColorSpaceToRegister(ctx, object))
            RegisterResource(holder, colorSpace, "ColorSpace");

    pdf_obj* ref = nullptr;
    const bool walk = WalksDictionaries(type);
    const bool referenced = TryMu(ctx, [&] {
        ref = OwnedReferenceTo(ctx, holder.doc, object);
        MakeObjectsIndirect(ctx, holder.doc, ref, walk);
    });
    // Takes the owned reference before the failure check, so that one obtained before
    // MakeObjectsIndirect failed is covered too.
    const PdfObjPtr refHolder(ref);
    if (!referenced)
        return std::string();
    // Has to follow the step above, because the lookup needs an object number. It recognises the
    // same object only; an equal copy under another number gets a new entry.
    if (holder.objectCount > kLargeHolderObjects && holder.named) {
        std::string key;
        pdf_obj* named = nullptr;
        if (!TryMu(ctx, [&] {
                key = holder.named->Find(ctx, typeDict, type, ref);
                if (!key.empty())
                    named = pdf_dict_gets(ctx, typeDict, key.c_str());
            }))
            return std::string();
        if (!key.empty()) {
            if (found)
                *found = named;
            return key;
        }
    }

    std::string name = NewResourceName(holder, typeDict, type);
    if (name.empty())
        return name;
    pdf_obj* stored = nullptr;
    if (!TryMu(ctx, [&] {
            pdf_dict_puts(ctx, typeDict, name.c_str(), ref);
            // The caller's pointer must outlive ref, so it is the dictionary's own entry that is
            // answered.
            stored = pdf_dict_gets(ctx, typeDict, name.c_str());
        }))
        return std::string();
    if (found)
        *found = stored;
    // Keeps the index in step, so registering this object again during the write finds the name.
    if (holder.named)
        holder.named->Add(ctx, type, ref, name);
    return name;
}

}  // namespace pdsdk
