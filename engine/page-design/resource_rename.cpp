/*
 * Gives the resources of a form XObject systematic names and rewrites its content to match. The
 * content is first read into a list of name operands with their byte ranges, each tied to a
 * resource category by the operator that ends its operand list. For each category new names are
 * then chosen from the kind of object an entry refers to, and the category's dictionary is
 * replaced. Last, the content is spliced together from the old bytes and the new names. The byte
 * ranges refer to the content as first read, so that text must stay unchanged until the end.
 */
#include "page-design/resource_rename.h"

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "page-design/text_block.h"
#include "pdf-extensions/content_syntax.h"
#include "core/mupdf_guard.h"
#include "core/stream_load.h"

namespace pdsdk {

namespace {

// One name operand of the content: where its bytes are and what it names.
struct NameUse {
    size_t start = 0;                // the "/"
    size_t end = 0;                  // after the last byte of the name
    std::string name;                // decoded
    const char* category = nullptr;  // null: a kind no operator tells
};

// Turns "#" and two hex digits into the byte they stand for, so that the name compares equal to a
// dictionary key read through pdf_to_name: "A#42" becomes "AB". A "#" without two hex digits after
// it is kept as it is.
std::string DecodeName(const std::string& raw) {
    std::string name;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '#' && i + 2 < raw.size() && isxdigit(static_cast<unsigned char>(raw[i + 1])) &&
            isxdigit(static_cast<unsigned char>(raw[i + 2]))) {
            name += static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            name += raw[i];
        }
    }
    return name;
}

// The resource category an operator's name operands belong to, and which operand.
const char* CategoryOf(const std::string& op, size_t operandIndex, size_t operandCount) {
    const bool last = operandIndex + 1 == operandCount;
    // The font name comes before the size, as in "/F1 12 Tf", so it is operand 0 and not the last
    // one.
    if (op == "Tf" && operandIndex == 0)
        return "Font";
    if (op == "Do" && last)
        return "XObject";
    if (op == "gs" && last)
        return "ExtGState";
    if ((op == "cs" || op == "CS") && last)
        return "ColorSpace";
    // Colour components may stand before the pattern name, as in "0.2 0.5 0.1 /P1 scn"; only the
    // last operand can name the pattern.
    if ((op == "scn" || op == "SCN") && last)
        return "Pattern";
    if (op == "sh" && last)
        return "Shading";
    // Operand 0 is the mark's tag, which is no resource. It gets no category, and
    // RenameFormResources therefore leaves a resource of the same name alone.
    if ((op == "BDC" || op == "DP") && operandIndex == 1)
        return "Properties";
    return nullptr;
}

// Reads the content's tokens and answers every name operand with its category.
std::vector<NameUse> ReadNameUses(const std::string& c) {
    std::vector<NameUse> uses;
    // Indexes and not pointers, because uses may reallocate while names are still pending.
    std::vector<size_t> operands;  // indexes into uses of the pending name operands
    size_t operandCount = 0;
    std::vector<size_t> operandPosition;  // operand index of each pending name
    size_t i = 0;
    // An operator closes its operand list: the pending names get their category now that the
    // operator and the operand count are known, and the state is cleared so that none of them is
    // tied to the next operator.
    auto endOperator = [&](const std::string& op) {
        for (size_t k = 0; k < operands.size(); ++k)
            uses[operands[k]].category = CategoryOf(op, operandPosition[k], operandCount);
        operands.clear();
        operandPosition.clear();
        operandCount = 0;
    };
    while (i < c.size()) {
        const char ch = c[i];
        if (IsPdfWhiteSpace(ch)) {
            ++i;
        } else if (ch == '%') {
            while (i < c.size() && c[i] != '\r' && c[i] != '\n')
                ++i;
        } else if (ch == '(') {
            // The loop starts on the opening parenthesis itself, which makes the depth 1.
            // Parentheses nest, and a backslash skips the byte after it, so in "(a\)b)" only the
            // last one ends the string. A "/" inside a string is never taken for a name.
            int depth = 0;
            for (; i < c.size(); ++i) {
                if (c[i] == '\\')
                    ++i;
                else if (c[i] == '(')
                    ++depth;
                else if (c[i] == ')' && --depth == 0) {
                    ++i;
                    break;
                }
            }
            ++operandCount;
        } else if (ch == '<' && i + 1 < c.size() && c[i + 1] == '<') {
            i += 2;  // a dictionary operand: its names are keys and values, not resources
            int depth = 1;
            // Ends at the matching ">>". When a hex string closes right before it, as in "<41>>>",
            // the first two signs end the dictionary and the one left over is skipped as a lone
            // delimiter by the main loop.
            while (i < c.size() && depth > 0) {
                if (c.compare(i, 2, "<<") == 0)
                    ++depth, i += 2;
                else if (c.compare(i, 2, ">>") == 0)
                    --depth, i += 2;
                else if (c[i] == '(') {
                    // A string in the dictionary is skipped as a whole, since a ">>" inside it
                    // would otherwise lower the depth.
                    int nested = 0;
                    for (; i < c.size(); ++i) {
                        if (c[i] == '\\')
                            ++i;
                        else if (c[i] == '(')
                            ++nested;
                        else if (c[i] == ')' && --nested == 0) {
                            ++i;
                            break;
                        }
                    }
                } else
                    ++i;
            }
            ++operandCount;
        } else if (ch == '<') {
            while (i < c.size() && c[i] != '>')
                ++i;
            ++i;
            ++operandCount;
        } else if (ch == '[' || ch == ']' || ch == '{' || ch == '}' || ch == '>' || ch == ')') {
            // Brackets do not count as operands but the elements between them do: "[(a) -20 (b)]
            // TJ" reaches its operator with a count of 3.
            ++i;
        } else if (ch == '/') {
            size_t end = i + 1;
            while (end < c.size() && !IsPdfWhiteSpace(c[end]) && !IsPdfDelimiter(c[end]))
                ++end;
            // The range covers the slash and the raw, still escaped bytes, because that is what
            // the rewrite replaces; only the stored name is decoded.
            uses.push_back({i, end, DecodeName(c.substr(i + 1, end - i - 1)), nullptr});
            operands.push_back(uses.size() - 1);
            operandPosition.push_back(operandCount++);
            i = end;
        } else {
            size_t end = i;
            while (end < c.size() && !IsPdfWhiteSpace(c[end]) && !IsPdfDelimiter(c[end]))
                ++end;
            const std::string word = c.substr(i, end - i);
            i = end;
            // The first character is enough to tell a number, as in "-3" or ".5". Numbers and the
            // three keywords below must count as operands; taken for operators they would clear
            // the names still waiting for theirs.
            const bool number = !word.empty() && (isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' ||
                                                  word[0] == '+' || word[0] == '.');
            if (number || word == "true" || word == "false" || word == "null") {
                ++operandCount;
                continue;
            }
            if (word == "ID") {
                // Inline image data runs to "EI" standing alone; names inside the image
                // dictionary keep no category.
                operands.clear();
                operandPosition.clear();
                operandCount = 0;
                // Skips the single white-space byte after "ID", so that c[at - 1] is that byte
                // when the data is empty and "EI" follows at once.
                size_t at = i + 1;
                while (at + 2 <= c.size()) {
                    if (c.compare(at, 2, "EI") == 0 && IsPdfWhiteSpace(c[at - 1]) &&
                        (at + 2 == c.size() || IsPdfWhiteSpace(c[at + 2]) || IsPdfDelimiter(c[at + 2])))
                        break;
                    ++at;
                }
                // Without a closing "EI" this lies past the end of the content, which ends the
                // outer loop.
                i = at + 2;
                continue;
            }
            endOperator(word);
        }
    }
    return uses;
}

// The prefix of a font entry's new name, or null when it keeps its name.
const char* FontPrefix(fz_context* ctx, pdf_obj* value) {
    // A font held directly in the resource dictionary, or a value that is no dictionary, keeps its
    // name.
    if (!pdf_is_indirect(ctx, value) || !pdf_is_dict(ctx, value))
        return nullptr;
    const char* subtype = pdf_to_name(ctx, pdf_dict_get(ctx, value, PDF_NAME(Subtype)));
    if (strcmp(subtype, "Type0") == 0) {
        pdf_obj* descendants = pdf_dict_get(ctx, value, PDF_NAME(DescendantFonts));
        // A composite font is named after its first descendant, C0_ or C2_; T0_ is left for one
        // without descendants. A descendant of another subtype gives null, so the font keeps its
        // name.
        if (!pdf_is_array(ctx, descendants) || pdf_array_len(ctx, descendants) == 0)
            return "T0_";
        const char* sub = pdf_to_name(ctx, pdf_dict_get(ctx, pdf_array_get(ctx, descendants, 0), PDF_NAME(Subtype)));
        return strcmp(sub, "CIDFontType0") == 0 ? "C0_" : strcmp(sub, "CIDFontType2") == 0 ? "C2_" : nullptr;
    }
    const struct {
        const char* subtype;
        const char* prefix;
    } table[] = {{"Type1", "T1_"},        {"Type3", "T3_"},        {"TrueType", "TT"},
                 {"CIDFontType0", "C0_"}, {"CIDFontType2", "C2_"}, {"MMType1", "F"}};
    for (const auto& row : table)
        if (strcmp(subtype, row.subtype) == 0)
            return row.prefix;
    return nullptr;
}

// Forms become Fm and images Im. Other subtypes, and values that are not indirect streams, keep
// their names.
const char* XObjectPrefix(fz_context* ctx, pdf_obj* value) {
    if (!pdf_is_indirect(ctx, value) || !pdf_is_stream(ctx, value))
        return nullptr;
    const char* subtype = pdf_to_name(ctx, pdf_dict_get(ctx, value, PDF_NAME(Subtype)));
    return strcmp(subtype, "Form") == 0 ? "Fm" : strcmp(subtype, "Image") == 0 ? "Im" : nullptr;
}

// In these categories the category alone decides the prefix; the value is not looked at.
const char* PlainPrefix(const std::string& category) {
    static const std::map<std::string, const char*> prefixes = {
        {"ColorSpace", "CS"}, {"ExtGState", "GS"}, {"Pattern", "P"}, {"Shading", "Sh"}, {"Properties", "MC"}};
    auto found = prefixes.find(category);
    return found == prefixes.end() ? nullptr : found->second;
}

}  // namespace

// Returns true without touching the form when it has no resource dictionary or no content.
// Otherwise the dictionaries are replaced first and the content is written last, from the same
// table of renames.
bool RenameFormResources(pdf_document* doc, pdf_obj* formStream) {
    fz_context* ctx = Ctx();
    fz_buffer* buffer = nullptr;
    pdf_obj* resources = nullptr;
    if (!TryMu(ctx, [&] {
            resources = pdf_dict_get(ctx, formStream, PDF_NAME(Resources));
            buffer = LoadStream(ctx, formStream, StreamData::kDecoded);
        }))
        return false;
    unsigned char* data = nullptr;
    const size_t size = buffer ? fz_buffer_storage(ctx, buffer, &data) : 0;
    const std::string content(reinterpret_cast<const char*>(data), size);
    fz_drop_buffer(ctx, buffer);
    if (!pdf_is_dict(ctx, resources) || content.empty())
        return true;

    const std::vector<NameUse> uses = ReadNameUses(content);
    // Names used where no operator tells their kind keep their names in every category.
    std::set<std::string> pinned;
    // Such a use is never rewritten, so the dictionary key it may refer to has to stay.
    for (const NameUse& use : uses)
        if (!use.category)
            pinned.insert(use.name);

    // category -> old name -> new name
    std::map<std::string, std::map<std::string, std::string>> renames;
    // Each category is a name space of its own: "F1" may be both a font and an XObject, and the
    // two get separate new names.
    for (const char* category : {"Font", "XObject", "ColorSpace", "ExtGState", "Pattern", "Shading", "Properties"}) {
        std::set<std::string> used;
        for (const NameUse& use : uses)
            if (use.category && strcmp(use.category, category) == 0 && !pinned.count(use.name))
                used.insert(use.name);
        std::vector<std::pair<std::string, pdf_obj*>> entries;
        TryMu(ctx, [&] {
            pdf_obj* dict = pdf_dict_gets(ctx, resources, category);
            for (int i = 0, n = pdf_dict_len(ctx, dict); i < n; ++i)
                entries.emplace_back(pdf_to_name(ctx, pdf_dict_get_key(ctx, dict, i)), pdf_dict_get_val(ctx, dict, i));
        });
        if (entries.empty())
            continue;
        // Names that stay are all collected before the first new one is handed out. With a used
        // Type1 font "F1" and an unused entry "T1_0", "F1" finds T1_0 taken and becomes T1_1.
        std::set<std::string> taken;
        std::map<std::string, const char*> prefixOf;
        for (const auto& [key, value] : entries) {
            const char* prefix = nullptr;
            TryMu(ctx, [&] {
                prefix = strcmp(category, "Font") == 0      ? FontPrefix(ctx, value)
                         : strcmp(category, "XObject") == 0 ? XObjectPrefix(ctx, value)
                                                            : PlainPrefix(category);
            });
            if (used.count(key) && prefix)
                prefixOf[key] = prefix;
            else
                taken.insert(key);  // keeps its name
        }
        // One counter per prefix, from 0: a Type1, a TrueType and another Type1 font become T1_0,
        // TT0 and T1_1. A number whose name is taken is passed over.
        std::map<std::string, int> counters;
        for (const auto& [key, value] : entries) {
            auto prefix = prefixOf.find(key);
            if (prefix == prefixOf.end())
                continue;
            std::string name;
            do
                name = prefix->second + std::to_string(counters[prefix->second]++);
            while (taken.count(name));
            taken.insert(name);
            renames[category][key] = name;
        }
        const auto& map = renames[category];
        if (map.empty())
            continue;
        pdf_obj* renamed = nullptr;
        const bool ok = TryMu(ctx, [&] {
            pdf_obj* dict = pdf_dict_gets(ctx, resources, category);
            // A new dictionary is filled instead of renaming keys in place, because new names may
            // overlap old ones: entries T1_1 and T1_0, in that order and both used Type1 fonts,
            // swap names, and in place one would overwrite the other.
            renamed = pdf_new_dict(ctx, doc, pdf_dict_len(ctx, dict));
            for (int i = 0, n = pdf_dict_len(ctx, dict); i < n; ++i) {
                pdf_obj* key = pdf_dict_get_key(ctx, dict, i);
                auto found = map.find(pdf_to_name(ctx, key));
                if (found == map.end())
                    pdf_dict_put(ctx, renamed, key, pdf_dict_get_val(ctx, dict, i));
                else
                    pdf_dict_puts(ctx, renamed, found->second.c_str(), pdf_dict_get_val(ctx, dict, i));
            }
            pdf_dict_puts(ctx, resources, category, renamed);
        });
        // Resources holds its own reference after the put, so the one from pdf_new_dict is given
        // up, also after a failure.
        pdf_drop_obj(ctx, renamed);
        if (!ok)
            return false;
    }

    std::string rewritten;
    size_t at = 0;
    // The uses are in content order, so at only moves forward. Each replaced name is preceded by
    // the untouched bytes since the last one: with F1 renamed to T1_0, "/F1 12 Tf" gives "/T1_0"
    // and the rest, " 12 Tf", follows with a later append. As every name is replaced once from the
    // old text, swapped names cannot be renamed twice.
    for (const NameUse& use : uses) {
        if (!use.category)
            continue;
        auto category = renames.find(use.category);
        if (category == renames.end())
            continue;
        auto found = category->second.find(use.name);
        if (found == category->second.end())
            continue;
        rewritten.append(content, at, use.start - at);
        rewritten += '/';
        AppendNameText(rewritten, found->second);
        at = use.end;
    }
    rewritten.append(content, at, std::string::npos);
    return SetStreamData(doc, formStream, rewritten);
}

}  // namespace pdsdk
