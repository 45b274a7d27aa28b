/*
 * Turns a change of transparency state into the name of an ExtGState resource, taking an entry the
 * holder already has where one fits. FindOrAddExtGState stops early when no handled row changes,
 * then checks the entries of a small holder itself or asks the index of a large one, and builds a
 * dictionary of just the changed rows when nothing fits. The index only narrows the choice;
 * ExtGStateMatches has the last word on both paths. A new entry goes into the holder's dictionary
 * before the index, because Find looks names up there.
 */
#include "pdf-extensions/extgstate_registry.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "core/mupdf_guard.h"

namespace pdsdk {

namespace {

// A row added here also needs its key in RowKey and kKnownKeys and a case in RowDiffers, RowAgrees
// and MakeExtGStateValue; without the RowDiffers case, a change of it would go unnoticed against a
// known current state.
constexpr ExtGStateRow kHandledRows[] = {ExtGStateRow::BlendMode, ExtGStateRow::SoftMask, ExtGStateRow::StrokeAlpha,
                                         ExtGStateRow::FillAlpha, ExtGStateRow::AlphaIsShape};

// Keys an ExtGState may hold and still be reused: the handled ones first, then those the
// writer never sets (their values do not matter for reuse).
constexpr std::string_view kKnownKeys[] = {"BM",  "SMask", "CA",  "ca",  "AIS",  "SA", "TK",  "OP", "op",
                                           "OPM", "BG",    "BG2", "UCR", "UCR2", "TR", "TR2", "HT"};

const char* RowKey(ExtGStateRow row) {
    switch (row) {
    case ExtGStateRow::BlendMode: return "BM";
    case ExtGStateRow::SoftMask: return "SMask";
    case ExtGStateRow::StrokeAlpha: return "CA";
    case ExtGStateRow::FillAlpha: return "ca";
    case ExtGStateRow::AlphaIsShape: return "AIS";
    }
    return "";
}

bool IsKnownKey(const char* key) {
    for (std::string_view known : kKnownKeys)
        if (known == key)
            return true;
    return false;
}

// With no known current state each row has to be set, so a new ExtGState then carries all five.
bool NeedsRow(ExtGStateRow row, const TransparencyState* current, const TransparencyState& wanted) {
    return !current || RowDiffers(row, *current, wanted);
}

// Whether a handled entry of an existing ExtGState gives the wanted value.
bool RowAgrees(fz_context* ctx, ExtGStateRow row, pdf_obj* value, const TransparencyState& wanted) {
    switch (row) {
    case ExtGStateRow::BlendMode: return wanted.blendMode == pdf_to_name(ctx, value);
    case ExtGStateRow::SoftMask:
        // Having no soft mask is an explicit value, the name None; a dictionary lacking the key
        // would leave the old mask in force.
        if (!wanted.softMask)
            return pdf_name_eq(ctx, value, PDF_NAME(None));
        // Two references to one object agree at once; a mask stored a second time still agrees
        // when its content is identical.
        return pdf_resolve_indirect(ctx, value) == pdf_resolve_indirect(ctx, wanted.softMask) ||
               IdenticalObjects(ctx, value, wanted.softMask);
    case ExtGStateRow::StrokeAlpha: return pdf_is_number(ctx, value) && pdf_to_real(ctx, value) == wanted.strokeAlpha;
    case ExtGStateRow::FillAlpha: return pdf_is_number(ctx, value) && pdf_to_real(ctx, value) == wanted.fillAlpha;
    case ExtGStateRow::AlphaIsShape:
        return pdf_is_bool(ctx, value) && (pdf_to_bool(ctx, value) != 0) == wanted.alphaIsShape;
    }
    return false;
}

// The enum value is the bit position: StrokeAlpha is 2 and FillAlpha 3, so an entry setting just
// these two has rows 4 + 8 = 12.
unsigned RowBit(ExtGStateRow row) { return 1u << static_cast<unsigned>(row); }

// What a new ExtGState turning current into wanted sets.
ExtGStateIndex::Content WantedContent(const TransparencyState* current, const TransparencyState& wanted) {
    // Values of rows that are not set stay at their defaults, or contents that set the same could
    // compare unequal and miss each other in the map. Going from stroke alpha 1 to 0.5 with all
    // else equal gives rows 4 and strokeAlpha 0.5, whatever the fill alpha is. The soft mask
    // leaves only its bit.
    ExtGStateIndex::Content content;
    for (ExtGStateRow row : kHandledRows)
        if (NeedsRow(row, current, wanted))
            content.rows |= RowBit(row);
    if (content.rows & RowBit(ExtGStateRow::BlendMode))
        content.blendMode = wanted.blendMode;
    if (content.rows & RowBit(ExtGStateRow::StrokeAlpha))
        content.strokeAlpha = wanted.strokeAlpha;
    if (content.rows & RowBit(ExtGStateRow::FillAlpha))
        content.fillAlpha = wanted.fillAlpha;
    if (content.rows & RowBit(ExtGStateRow::AlphaIsShape))
        content.alphaIsShape = wanted.alphaIsShape;
    return content;
}

// What an existing ExtGState sets; none when it holds a key the writer may not reuse.
// MuPDF error discipline: may throw.
std::optional<ExtGStateIndex::Content> DictContent(fz_context* ctx, pdf_obj* dict) {
    ExtGStateIndex::Content content;
    const int n = pdf_dict_len(ctx, dict);
    for (int i = 0; i < n; ++i) {
        const char* key = pdf_to_name(ctx, pdf_dict_get_key(ctx, dict, i));
        if (strcasecmp(key, "Type") == 0)
            continue;
        // One unknown key rules out the whole dictionary, as selecting it could also change
        // something the writer does not track.
        if (!IsKnownKey(key))
            return std::nullopt;
        pdf_obj* value = pdf_dict_get_val(ctx, dict, i);
        for (ExtGStateRow row : kHandledRows) {
            // Case matters here, as CA and ca are two different entries.
            if (std::strcmp(key, RowKey(row)) != 0)
                continue;
            content.rows |= RowBit(row);
            switch (row) {
            case ExtGStateRow::BlendMode: content.blendMode = pdf_to_name(ctx, value); break;
            // The mask itself is left out, so entries with different masks share one map key and
            // are told apart by ExtGStateMatches.
            case ExtGStateRow::SoftMask: break;
            case ExtGStateRow::StrokeAlpha: content.strokeAlpha = pdf_to_real(ctx, value); break;
            case ExtGStateRow::FillAlpha: content.fillAlpha = pdf_to_real(ctx, value); break;
            case ExtGStateRow::AlphaIsShape: content.alphaIsShape = pdf_to_bool(ctx, value) != 0; break;
            }
        }
    }
    return content;
}

}  // namespace

std::string ExtGStateIndex::Find(fz_context* ctx, pdf_obj* typeDict, const TransparencyState* current,
                                 const TransparencyState& wanted) {
    // read_ is set only once the loop is through, so a throw partway makes the next call read
    // again. A name may then be listed twice, which at worst repeats a check.
    if (!read_) {
        const int n = pdf_dict_len(ctx, typeDict);
        for (int i = 0; i < n; ++i) {
            pdf_obj* value = pdf_dict_get_val(ctx, typeDict, i);
            if (!pdf_is_dict(ctx, value))
                continue;
            if (const std::optional<Content> content = DictContent(ctx, value))
                keys_[*content].push_back(pdf_to_name(ctx, pdf_dict_get_key(ctx, typeDict, i)));
        }
        read_ = true;
    }
    // The key has exactly the rows that change, so an entry that also sets an unchanged row to its
    // wanted value is not found here, though the direct search would take it.
    const auto found = keys_.find(WantedContent(current, wanted));
    if (found == keys_.end())
        return std::string();
    // The name is looked up afresh and the entry checked again: it may have gone or changed since
    // it was recorded, and its soft mask has not been compared yet.
    for (const std::string& key : found->second) {
        pdf_obj* value = pdf_dict_gets(ctx, typeDict, key.c_str());
        if (pdf_is_dict(ctx, value) && ExtGStateMatches(ctx, value, current, wanted))
            return key;
    }
    return std::string();
}

void ExtGStateIndex::Add(const TransparencyState* current, const TransparencyState& wanted, const std::string& name) {
    keys_[WantedContent(current, wanted)].push_back(name);
}

bool RowDiffers(ExtGStateRow row, const TransparencyState& a, const TransparencyState& b) {
    switch (row) {
    case ExtGStateRow::BlendMode: return a.blendMode != b.blendMode;
    case ExtGStateRow::SoftMask: return a.softMask != b.softMask;
    case ExtGStateRow::StrokeAlpha: return a.strokeAlpha != b.strokeAlpha;
    case ExtGStateRow::FillAlpha: return a.fillAlpha != b.fillAlpha;
    case ExtGStateRow::AlphaIsShape: return a.alphaIsShape != b.alphaIsShape;
    }
    return false;
}

bool ExtGStateMatches(fz_context* ctx, pdf_obj* dict, const TransparencyState* current,
                      const TransparencyState& wanted) {
    const std::optional<ExtGStateIndex::Content> content = DictContent(ctx, dict);
    if (!content)
        return false;
    // A row the dictionary sets must have the wanted value even if it does not change, and a row
    // it lacks must not need changing. For stroke alpha 1 to 0.5 with fill alpha at 1, an entry
    // with CA 0.5 fits, and so does one with ca 1 added; ca 0.3 would disturb the fill, and ca 1
    // alone misses the stroke.
    for (ExtGStateRow row : kHandledRows) {
        const bool set = (content->rows & RowBit(row)) != 0;
        if (set ? !RowAgrees(ctx, row, pdf_dict_gets(ctx, dict, RowKey(row)), wanted) : NeedsRow(row, current, wanted))
            return false;
    }
    return true;
}

pdf_obj* MakeExtGStateValue(fz_context* ctx, pdf_document* doc, ExtGStateRow row, const TransparencyState& wanted) {
    switch (row) {
    case ExtGStateRow::BlendMode: return pdf_new_name(ctx, wanted.blendMode.c_str());
    case ExtGStateRow::SoftMask:
        if (!wanted.softMask)
            return PDF_NAME(None);
        // A soft mask that is an object of the file is shared; a direct one is copied, with
        // the references inside it kept.
        if (pdf_obj* ref = ExistingReferenceTo(ctx, doc, wanted.softMask))
            return ref;
        return pdf_deep_copy_obj(ctx, wanted.softMask);
    case ExtGStateRow::StrokeAlpha: return pdf_new_real(ctx, wanted.strokeAlpha);
    case ExtGStateRow::FillAlpha: return pdf_new_real(ctx, wanted.fillAlpha);
    case ExtGStateRow::AlphaIsShape: return wanted.alphaIsShape ? PDF_TRUE : PDF_FALSE;
    }
    return nullptr;
}

std::string FindOrAddExtGState(const ResourceHolder& holder, const TransparencyState* current,
                               const TransparencyState& wanted, bool* failed) {
    bool needed = false;
    for (ExtGStateRow row : kHandledRows)
        needed = needed || NeedsRow(row, current, wanted);
    if (!needed)
        return std::string();

    pdf_obj* typeDict = HolderTypeDict(holder, "ExtGState");
    if (!typeDict) {
        *failed = true;
        return std::string();
    }
    fz_context* ctx = Ctx();

    // A large holder without an index is not searched at all and goes straight to a new entry.
    if (holder.objectCount <= kLargeHolderObjects) {
        const char* matchKey = nullptr;
        if (!TryMu(ctx, [&] {
                const int n = pdf_dict_len(ctx, typeDict);
                for (int i = 0; i < n && !matchKey; ++i) {
                    pdf_obj* value = pdf_dict_get_val(ctx, typeDict, i);
                    if (pdf_is_dict(ctx, value) && ExtGStateMatches(ctx, value, current, wanted))
                        matchKey = pdf_to_name(ctx, pdf_dict_get_key(ctx, typeDict, i));
                }
            })) {
            *failed = true;
            return std::string();
        }
        if (matchKey)
            return AdoptResourceKey(typeDict, matchKey);
    } else if (holder.extGStates) {
        std::string key;
        if (!TryMu(ctx, [&] { key = holder.extGStates->Find(ctx, typeDict, current, wanted); })) {
            *failed = true;
            return std::string();
        }
        if (!key.empty())
            return AdoptResourceKey(typeDict, key);
    }

    pdf_obj* ref = nullptr;
    const bool built = TryMu(ctx, [&] {
        pdf_obj* dict = pdf_new_dict(ctx, holder.doc, 5);
        fz_try(ctx) {
            // pdf_dict_puts_drop takes over the reference of each value, so only dict itself is
            // left to drop below.
            for (ExtGStateRow row : kHandledRows)
                if (NeedsRow(row, current, wanted))
                    pdf_dict_puts_drop(ctx, dict, RowKey(row), MakeExtGStateValue(ctx, holder.doc, row, wanted));
            ref = pdf_add_object(ctx, holder.doc, dict);
        }
        fz_always(ctx) { pdf_drop_obj(ctx, dict); }
        fz_catch(ctx) { fz_rethrow(ctx); }
    });
    // Takes over the reference at once, so it is released on each return below; the entry in
    // typeDict keeps one of its own.
    const PdfObjPtr refHolder(ref);
    std::string name = built ? NewResourceName(holder, typeDict, "ExtGState") : std::string();
    if (name.empty() || !TryMu(ctx, [&] { pdf_dict_puts(ctx, typeDict, name.c_str(), ref); })) {
        *failed = true;
        return std::string();
    }
    if (holder.extGStates)
        holder.extGStates->Add(current, wanted, name);
    return name;
}

}  // namespace pdsdk
