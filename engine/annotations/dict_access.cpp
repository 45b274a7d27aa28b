/*
 * Wraps single MuPDF dictionary and array calls so that callers need no error handling of their
 * own. The wrappers preset a neutral result, run the call inside TryMu and return whatever was
 * set. MuPDF leaves a failed call by longjmp, which skips C++ destructors, so the guarded lambdas
 * work on raw pointers and plain values, and strings are built or unpacked outside them. The read
 * functions hand out borrowed pointers, which the owning dictionary or document keeps alive.
 */
#include "annotations/dict_access.h"

#include "core/mupdf_guard.h"

namespace pdsdk::annot {

pdf_obj* Get(pdf_obj* dict, const char* key) {
    pdf_obj* value = nullptr;
    fz_context* ctx = Ctx();
    if (dict && key)
        TryMu(ctx, [&] { value = pdf_dict_gets(ctx, dict, key); });
    return value;
}

bool Has(pdf_obj* dict, const char* key) { return Get(dict, key) != nullptr; }

namespace {

// The MuPDF tests answer int and take the context first, so one template guards them all; null or
// a failure reads as false.
template <typename Test>
bool Holds(pdf_obj* obj, Test test) {
    bool result = false;
    fz_context* ctx = Ctx();
    if (obj)
        TryMu(ctx, [&] { result = test(ctx, obj) != 0; });
    return result;
}

}  // namespace

bool IsDict(pdf_obj* obj) { return Holds(obj, pdf_is_dict); }
bool IsArray(pdf_obj* obj) { return Holds(obj, pdf_is_array); }
bool IsNumber(pdf_obj* obj) { return Holds(obj, pdf_is_number); }
bool IsName(pdf_obj* obj) { return Holds(obj, pdf_is_name); }
bool IsStream(pdf_obj* obj) { return Holds(obj, pdf_is_stream); }

pdf_obj* AsDict(pdf_obj* obj) {
    fz_context* ctx = Ctx();
    pdf_obj* out = nullptr;
    TryMu(ctx, [&] {
        // References are followed to the end, so the result no longer carries an object number;
        // ObjectNumber needs the reference itself.
        pdf_obj* r = pdf_resolve_indirect_chain(ctx, obj);
        if (pdf_is_dict(ctx, r))
            out = r;
    });
    return out;
}

double Number(pdf_obj* obj) {
    double value = 0;
    fz_context* ctx = Ctx();
    if (obj)
        TryMu(ctx, [&] { value = pdf_to_real(ctx, obj); });
    return value;
}

std::optional<double> NumberAt(pdf_obj* dict, const char* key) {
    pdf_obj* value = Get(dict, key);
    // An absent or non-numeric entry gives no value, which keeps it apart from a stored 0.
    if (!IsNumber(value))
        return std::nullopt;
    return Number(value);
}

int Length(pdf_obj* array) {
    int length = 0;
    fz_context* ctx = Ctx();
    if (array)
        TryMu(ctx, [&] { length = pdf_is_array(ctx, array) ? pdf_array_len(ctx, array) : 0; });
    return length;
}

pdf_obj* Item(pdf_obj* array, int index) {
    pdf_obj* item = nullptr;
    fz_context* ctx = Ctx();
    if (array)
        TryMu(ctx, [&] { item = pdf_array_get(ctx, array, index); });
    return item;
}

std::vector<double> Numbers(pdf_obj* array) {
    std::vector<double> numbers;
    const int n = Length(array);
    numbers.reserve(n);
    // Each element keeps its place: [1 /X 3] reads as 1, 0, 3.
    for (int i = 0; i < n; ++i)
        numbers.push_back(Number(Item(array, i)));
    return numbers;
}

std::string Bytes(pdf_obj* obj) {
    const char* data = nullptr;
    size_t length = 0;
    fz_context* ctx = Ctx();
    if (obj)
        TryMu(ctx, [&] {
            if (pdf_is_string(ctx, obj)) {
                data = pdf_to_str_buf(ctx, obj);
                // The length is taken from MuPDF because a PDF string may hold zero bytes; a name
                // ends at its first.
                length = pdf_to_str_len(ctx, obj);
            } else if (pdf_is_name(ctx, obj)) {
                data = pdf_to_name(ctx, obj);
                length = strlen(data);
            }
        });
    return data ? std::string(data, length) : std::string();
}

bool NameIs(pdf_obj* obj, const char* name) { return IsName(obj) && Bytes(obj) == name; }

std::string TextUtf8(pdf_obj* obj) {
    const char* text = nullptr;
    fz_context* ctx = Ctx();
    if (obj)
        TryMu(ctx, [&] { text = pdf_to_text_string(ctx, obj); });
    return text ? std::string(text) : std::string();
}

// Only a reference carries a number; a direct or already resolved object gives 0.
int ObjectNumber(pdf_obj* obj) {
    int number = 0;
    fz_context* ctx = Ctx();
    if (obj)
        TryMu(ctx, [&] { number = pdf_to_num(ctx, obj); });
    return number;
}

bool SameObject(pdf_obj* a, pdf_obj* b) {
    // Two nulls count as the same object, one null never does.
    if (!a || !b)
        return a == b;
    bool same = false;
    fz_context* ctx = Ctx();
    // A reference and the dictionary it leads to resolve to one address, so they compare equal.
    TryMu(ctx, [&] { same = pdf_resolve_indirect(ctx, a) == pdf_resolve_indirect(ctx, b); });
    return same;
}

namespace {

// Stores what make builds under key; make runs under the guard.
template <typename Make>
void PutMade(pdf_obj* dict, const char* key, Make make) {
    // pdf_dict_puts_drop takes over the reference that make returns, so the callers of this
    // template have nothing to release.
    fz_context* ctx = Ctx();
    if (!dict || !key)
        return;
    TryMu(ctx, [&] { pdf_dict_puts_drop(ctx, dict, key, make(ctx)); });
}

}  // namespace

void PutNumber(pdf_obj* dict, const char* key, double value) {
    PutMade(dict, key, [&](fz_context* ctx) { return pdf_new_real(ctx, static_cast<float>(value)); });
}

void PutInt(pdf_obj* dict, const char* key, long long value) {
    PutMade(dict, key, [&](fz_context* ctx) { return pdf_new_int(ctx, value); });
}

void PutBool(pdf_obj* dict, const char* key, bool value) {
    // PDF_TRUE and PDF_FALSE are constants without a reference count, so the drop does not affect
    // them.
    PutMade(dict, key, [&](fz_context* ctx) { return value ? PDF_TRUE : PDF_FALSE; });
}

void PutName(pdf_obj* dict, const char* key, const std::string& name) {
    const char* text = name.c_str();
    PutMade(dict, key, [&](fz_context* ctx) { return pdf_new_name(ctx, text); });
}

void PutLiteral(pdf_obj* dict, const char* key, const std::string& bytes) {
    const char* data = bytes.data();
    const size_t length = bytes.size();
    PutMade(dict, key, [&](fz_context* ctx) { return pdf_new_string(ctx, data, length); });
}

void PutTextUtf8(pdf_obj* dict, const char* key, const std::string& utf8) {
    const char* text = utf8.c_str();
    PutMade(dict, key, [&](fz_context* ctx) { return pdf_new_text_string(ctx, text); });
}

void PutNumbers(pdf_obj* dict, const char* key, const std::vector<double>& numbers) {
    fz_context* ctx = Ctx();
    if (!dict || !key)
        return;
    const double* values = numbers.data();
    const int count = static_cast<int>(numbers.size());
    TryMu(ctx, [&] {
        pdf_obj* array = pdf_new_array(ctx, pdf_get_bound_document(ctx, dict), count);
        // The array is stored before it is filled: from here the dictionary owns it, and a push
        // that fails leaves nothing to release, just a shorter array.
        pdf_dict_puts_drop(ctx, dict, key, array);
        for (int i = 0; i < count; ++i)
            pdf_array_push_real(ctx, array, static_cast<float>(values[i]));
    });
}

void PutObject(pdf_obj* dict, const char* key, pdf_obj* value) {
    fz_context* ctx = Ctx();
    if (dict && key && value)
        TryMu(ctx, [&] { pdf_dict_puts(ctx, dict, key, value); });
}

void PutReference(pdf_obj* dict, const char* key, pdf_obj* target) {
    fz_context* ctx = Ctx();
    if (!dict || !key || !target)
        return;
    TryMu(ctx, [&] {
        pdf_document* doc = pdf_get_bound_document(ctx, target);
        int number = pdf_to_num(ctx, target);
        // A dictionary that is itself an object of the file (as a new annotation is once it
        // is on its page) is named by its number, so two objects may name each other.
        if (number <= 0 && doc) {
            // For a direct dictionary inside object 12 the parent number is 12, and for object 12
            // itself as well. Loading 12 and comparing addresses tells them apart: a match is
            // stored as a reference, a nested dictionary as the value itself.
            const int owner = pdf_obj_parent_num(ctx, target);
            pdf_obj* stored = owner > 0 ? pdf_load_object(ctx, doc, owner) : nullptr;
            if (stored == target)
                number = owner;
            pdf_drop_obj(ctx, stored);
        }
        if (doc && number > 0)
            pdf_dict_puts_drop(ctx, dict, key, pdf_new_indirect(ctx, doc, number, 0));
        else
            pdf_dict_puts(ctx, dict, key, target);
    });
}

void Delete(pdf_obj* dict, const char* key) {
    fz_context* ctx = Ctx();
    if (dict && key)
        TryMu(ctx, [&] { pdf_dict_dels(ctx, dict, key); });
}

pdf_obj* EnsureDict(pdf_obj* dict, const char* key) {
    pdf_obj* value = Get(dict, key);
    // An existing dictionary is returned as it is, with its entries; a value of another type is
    // replaced further down.
    if (IsDict(value) || !dict || !key)
        return IsDict(value) ? value : nullptr;
    fz_context* ctx = Ctx();
    // The old value must not be returned when the new dictionary cannot be made.
    value = nullptr;
    TryMu(ctx, [&] { value = pdf_dict_puts_dict(ctx, dict, key, 4); });
    return value;
}

}  // namespace pdsdk::annot
