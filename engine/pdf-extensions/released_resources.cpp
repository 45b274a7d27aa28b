/*
 * Finds resource entries that point at released objects and deletes those no content names any
 * more. DropUnnamedEntries first gathers candidates from the pages' type dictionaries, then lets
 * NameUse read the content of all pages and whatever that content draws, and only then deletes.
 * NameUse works as a queue: AddPage fills it, Drain empties it while reading adds more, and
 * MayName gives a full answer only after Drain. Type dictionaries are identified by their resolved
 * pointers, which is how pages sharing one are brought together.
 */
#include "pdf-extensions/released_resources.h"

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/mupdf_guard.h"
#include "pdf-extensions/page_tree_walk.h"

namespace pdsdk {

namespace {

using Names = std::set<std::string>;

// The appearance streams an annotation may show: normal, rollover and down.
constexpr const char* kAppearanceKeys[] = {"N", "R", "D"};

// The type dictionaries ("Font", "XObject", ...) of a resources dictionary, resolved.
std::vector<pdf_obj*> TypeDicts(fz_context* ctx, pdf_obj* resources) {
    // Resolving matters beyond reading: two pages that refer to the same dictionary yield the same
    // pointer, which NameUse and the candidates use as their key. The pointers are borrowed from
    // the document.
    std::vector<pdf_obj*> dicts;
    TryMu(ctx, [&] {
        for (int i = 0, n = pdf_dict_len(ctx, resources); i < n; ++i)
            if (pdf_obj* dict = pdf_resolve_indirect(ctx, pdf_dict_get_val(ctx, resources, i)); pdf_is_dict(ctx, dict))
                dicts.push_back(dict);
    });
    return dicts;
}

// Every name a content stream holds; nothing when it cannot be read whole or holds an inline
// image, whose data the lexer cannot step over.
std::optional<Names> ContentNames(fz_context* ctx, fz_stream* stream) {
    Names names;
    pdf_lexbuf lex;
    pdf_lexbuf_init(ctx, &lex, PDF_LEXBUF_SMALL);
    bool whole = true;
    for (;;) {
        pdf_token token = PDF_TOK_EOF;
        // Each token is read under its own guard, and failures leave by break, not return, so that
        // the lexer buffer is released below on every path.
        if (!TryMu(ctx, [&] { token = pdf_lex(ctx, stream, &lex); }) || token == PDF_TOK_ERROR) {
            whole = false;
            break;
        }
        if (token == PDF_TOK_EOF)
            break;
        // Names are taken whatever operator follows them, so the set can be too large but that
        // only keeps more entries. "/Im0 Do" and "/F1 12 Tf" give Im0 and F1.
        if (token == PDF_TOK_NAME)
            names.insert(lex.scratch);
        else if (token == PDF_TOK_KEYWORD && std::strcmp(lex.scratch, "ID") == 0) {
            whole = false;
            break;
        }
    }
    pdf_lexbuf_fin(ctx, &lex);
    // A partial set would be dangerous: a name missing from it would look unused and its entry
    // would be deleted.
    if (!whole)
        return std::nullopt;
    return names;
}

// Which names the content drawing with each type dictionary uses: the pages' content, the
// forms, tiling patterns and Type3 glyphs they draw (with their own resources or, lacking
// them, with those of whatever draws them), and the annotations' appearances.
class NameUse {
public:
    NameUse(fz_context* ctx, pdf_document* doc) : ctx_(ctx), doc_(doc) {}

    void AddPage(pdf_obj* page) {
        pdf_obj* contents = nullptr;
        pdf_obj* resources = nullptr;
        std::vector<pdf_obj*> appearances;
        TryMu(ctx_, [&] {
            contents = pdf_dict_get(ctx_, page, PDF_NAME(Contents));
            resources = pdf_dict_get_inheritable(ctx_, page, PDF_NAME(Resources));
            pdf_obj* annots = pdf_dict_get(ctx_, page, PDF_NAME(Annots));
            for (int i = 0, n = pdf_array_len(ctx_, annots); i < n; ++i) {
                pdf_obj* ap = pdf_dict_get(ctx_, pdf_array_get(ctx_, annots, i), PDF_NAME(AP));
                for (const char* key : kAppearanceKeys) {
                    pdf_obj* entry = pdf_dict_gets(ctx_, ap, key);
                    // An appearance is either a stream or a dictionary of states, such as a check
                    // box's on and off. All states are queued, since a viewer can switch to any of
                    // them.
                    if (pdf_is_stream(ctx_, entry))
                        appearances.push_back(entry);
                    else
                        for (int s = 0, states = pdf_dict_len(ctx_, entry); s < states; ++s)
                            appearances.push_back(pdf_dict_get_val(ctx_, entry, s));
                }
            }
        });
        pending_.push_back({contents, true, resources});
        // An appearance does not fall back on the page's resources, so it gets none when it has no
        // dictionary of its own.
        for (pdf_obj* appearance : appearances)
            Queue(appearance, nullptr);
    }

    void Drain() {
        while (!pending_.empty()) {
            // Copied before the pop because Read pushes onto the same vector, which would leave a
            // reference dangling.
            const Pending next = pending_.back();
            pending_.pop_back();
            Read(next);
        }
    }

    // Whether content drawing with the type dictionary may name name.
    bool MayName(pdf_obj* typeDict, const std::string& name) const {
        // Unreadable content could name anything, so its dictionaries answer yes to every name,
        // whatever other content was read with them.
        if (unreadable_.count(typeDict))
            return true;
        const auto used = used_.find(typeDict);
        return used != used_.end() && used->second.count(name) > 0;
    }

private:
    struct Pending {
        pdf_obj* content;  // the page's "Contents", or a stream
        bool page;
        pdf_obj* resources;
    };

    // Queues a stream once for each resources dictionary it draws with: its own, or else
    // fallback.
    void Queue(pdf_obj* stream, pdf_obj* fallback) {
        pdf_obj* resources = fallback;
        int number = 0;
        if (!TryMu(ctx_, [&] {
                if (!pdf_is_stream(ctx_, stream))
                    return;
                number = pdf_to_num(ctx_, stream);
                if (pdf_obj* own = pdf_dict_get(ctx_, stream, PDF_NAME(Resources)))
                    resources = own;
            }))
            return;
        // The pair also ends recursion, as a form that draws itself is queued only once per
        // dictionary. Form 12 without resources of its own, drawn by pages with different
        // dictionaries, is read once for each; with its own it is read once in all.
        if (number > 0 && queued_.insert({number, resources}).second)
            pending_.push_back({stream, false, resources});
    }

    void Read(const Pending& item) {
        const std::vector<pdf_obj*> dicts = TypeDicts(ctx_, item.resources);
        fz_stream* stream = nullptr;
        const bool opened = TryMu(ctx_, [&] {
            stream =
                item.page ? pdf_open_contents_stream(ctx_, doc_, item.content) : pdf_open_stream(ctx_, item.content);
        });
        // Takes ownership, so the stream is dropped on both ways out of this method.
        const FzStreamPtr holder(stream);
        const std::optional<Names> names = opened && stream ? ContentNames(ctx_, stream) : std::nullopt;
        if (!names) {
            unreadable_.insert(dicts.begin(), dicts.end());
            return;
        }
        // Every name is booked under every type dictionary, without asking whether it meant a font
        // or an image. The result errs towards keeping: a font called X1 also protects an XObject
        // called X1.
        for (pdf_obj* dict : dicts)
            used_[dict].insert(names->begin(), names->end());
        for (const std::string& name : *names)
            QueueDrawnBy(name, item.resources);
    }

    // Queues what a name of the content draws that has content of its own.
    void QueueDrawnBy(const std::string& name, pdf_obj* resources) {
        pdf_obj* xobject = nullptr;
        pdf_obj* pattern = nullptr;
        std::vector<pdf_obj*> glyphs;
        pdf_obj* glyphResources = nullptr;
        TryMu(ctx_, [&] {
            xobject = pdf_dict_gets(ctx_, pdf_dict_get(ctx_, resources, PDF_NAME(XObject)), name.c_str());
            // Only forms have content to follow; an image XObject ends the search here.
            if (!pdf_name_eq(ctx_, pdf_dict_get(ctx_, xobject, PDF_NAME(Subtype)), PDF_NAME(Form)))
                xobject = nullptr;
            pattern = pdf_dict_gets(ctx_, pdf_dict_get(ctx_, resources, PDF_NAME(Pattern)), name.c_str());
            // Type 1 is a tiling pattern, which is a content stream. Shading patterns have nothing
            // to read.
            if (pdf_dict_get_int(ctx_, pattern, PDF_NAME(PatternType)) != 1)
                pattern = nullptr;
            pdf_obj* font = pdf_dict_gets(ctx_, pdf_dict_get(ctx_, resources, PDF_NAME(Font)), name.c_str());
            if (pdf_name_eq(ctx_, pdf_dict_get(ctx_, font, PDF_NAME(Subtype)), PDF_NAME(Type3))) {
                glyphResources = pdf_dict_get(ctx_, font, PDF_NAME(Resources));
                pdf_obj* procs = pdf_dict_get(ctx_, font, PDF_NAME(CharProcs));
                // The names do not tell which characters of the font are shown, so all glyph
                // procedures are queued.
                for (int i = 0, n = pdf_dict_len(ctx_, procs); i < n; ++i)
                    glyphs.push_back(pdf_dict_get_val(ctx_, procs, i));
            }
        });
        if (xobject)
            Queue(xobject, resources);
        if (pattern)
            Queue(pattern, resources);
        for (pdf_obj* glyph : glyphs)
            Queue(glyph, glyphResources ? glyphResources : resources);
    }

    fz_context* ctx_;
    pdf_document* doc_;
    std::vector<Pending> pending_;
    // Object number and resources of each stream ever queued; entries stay after the stream is
    // read.
    std::set<std::pair<int, pdf_obj*>> queued_;
    std::map<pdf_obj*, Names> used_;
    std::set<pdf_obj*> unreadable_;
};

}  // namespace

std::set<int> NamedResourceObjects(fz_context* ctx, pdf_obj* page) {
    std::set<int> numbers;
    pdf_obj* resources = nullptr;
    TryMu(ctx, [&] { resources = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources)); });
    for (pdf_obj* dict : TypeDicts(ctx, resources)) {
        std::vector<int> found;
        TryMu(ctx, [&] {
            // Values written directly in the dictionary have no object number of their own and are
            // left out.
            for (int i = 0, n = pdf_dict_len(ctx, dict); i < n; ++i)
                if (pdf_obj* value = pdf_dict_get_val(ctx, dict, i); pdf_is_indirect(ctx, value))
                    found.push_back(pdf_to_num(ctx, value));
        });
        numbers.insert(found.begin(), found.end());
    }
    return numbers;
}

int DropUnnamedEntries(fz_context* ctx, pdf_document* doc, const std::set<int>& released) {
    if (released.empty())
        return 0;
    std::vector<pdf_obj*> pages;
    // A tree that cannot be walked whole may hold pages that draw anything.
    if (!ForEachPage(ctx, doc, [&](pdf_obj* page) { pages.push_back(page); }))
        return 0;

    // A set, so a dictionary shared by many pages gives each entry once and the count returned is
    // not inflated.
    std::set<std::pair<pdf_obj*, std::string>> candidates;
    for (pdf_obj* page : pages) {
        pdf_obj* resources = nullptr;
        TryMu(ctx, [&] { resources = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources)); });
        for (pdf_obj* dict : TypeDicts(ctx, resources)) {
            std::vector<const char*> keys;
            TryMu(ctx, [&] {
                for (int i = 0, n = pdf_dict_len(ctx, dict); i < n; ++i)
                    if (pdf_obj* value = pdf_dict_get_val(ctx, dict, i);
                        pdf_is_indirect(ctx, value) && released.count(pdf_to_num(ctx, value)))
                        keys.push_back(pdf_to_name(ctx, pdf_dict_get_key(ctx, dict, i)));
            });
            // The keys are borrowed from the dictionary; the set copies them into strings, which
            // outlast the deletion of the entry.
            for (const char* key : keys)
                candidates.insert({dict, key});
        }
    }
    if (candidates.empty())
        return 0;

    // All pages are read, not just those that gave candidates, before anything is deleted. Say two
    // pages share an XObject dictionary with Im0 for object 7 and Im1 for object 9, and 7 is
    // released: if the content names only Im1, Im0 goes and the answer is 1; if either page still
    // names Im0, it stays.
    NameUse use(ctx, doc);
    for (pdf_obj* page : pages)
        use.AddPage(page);
    use.Drain();
    int dropped = 0;
    for (const auto& [dict, name] : candidates)
        if (!use.MayName(dict, name) && TryMu(ctx, [&] { pdf_dict_dels(ctx, dict, name.c_str()); }))
            ++dropped;
    return dropped;
}

}  // namespace pdsdk
