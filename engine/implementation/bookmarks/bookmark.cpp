/*
 * Reads and changes one outline item directly in its PDF dictionary, so there is no copy to save
 * back and a setter's effect shows in the next getter. The MuPDF calls on the item run inside
 * TryMu, and the getters start from a default that stands when the entry is missing. Both title
 * setters end in OutlineEditor, while destinations go through the functions of destination.h. Only
 * the title strings are held in the wrapper, as storage for the pointers handed out.
 */
#include "implementation/bookmarks/bookmark.h"

#include <algorithm>
#include <cmath>

#include "pdf-extensions/outline_editor.h"
#include "implementation/bookmarks/destination.h"
#include "implementation/document.h"
#include "core/text_encoding.h"

using namespace pdsdk;

BookmarkImpl::BookmarkImpl(pdf_document* doc, pdf_obj* item)
    : doc_(pdf_keep_document(Ctx(), doc)), item_(pdf_keep_obj(Ctx(), item)) {}

// The item is dropped in the body, while doc_ still holds the document: members are destroyed only
// after the body has run.
BookmarkImpl::~BookmarkImpl() {
    if (fz_context* ctx = Ctx())
        pdf_drop_obj(ctx, item_);
}

BookmarkImpl* AsBookmarkImpl(IPDF_Bookmark* bookmark) { return dynamic_cast<BookmarkImpl*>(bookmark); }

// The pointer is into title_, so it holds until the next GetTitle or GetTitleUtf8 on this wrapper,
// or its release. A missing or non-string title gives an empty string, not null.
const char16_t* BookmarkImpl::GetTitle() {
    fz_context* ctx = Ctx();
    const char* text = nullptr;
    TryMu(ctx, [&] {
        pdf_obj* title = pdf_dict_get(ctx, item_, PDF_NAME(Title));
        if (pdf_is_string(ctx, title))
            text = pdf_to_text_string(ctx, title);
    });
    title_ = Utf8ToUtf16(text ? text : "");
    // Control characters, such as tabs and line breaks, become spaces in the returned text only;
    // the stored title keeps them.
    for (char16_t& c : title_)
        if (c < 32)
            c = u' ';
    return title_.c_str();
}

const char* BookmarkImpl::GetTitleUtf8() {
    titleUtf8_ = Utf16ToUtf8(GetTitle());
    return titleUtf8_.c_str();
}

void BookmarkImpl::SetTitle(const char* title) { SetTitleW(Utf8ToUtf16(title ? title : "").c_str()); }

void BookmarkImpl::SetTitleW(const char16_t* title) {
    const std::string utf8 = Utf16ToUtf8(title ? title : u"");
    fz_context* ctx = Ctx();
    const OutlineEditor editor(doc_.get());
    TryMu(ctx, [&] { editor.SetTitle(ctx, item_, utf8.c_str()); });
}

uint32_t BookmarkImpl::GetColor() {
    fz_context* ctx = Ctx();
    float rgb[3] = {0, 0, 0};
    bool present = false;
    TryMu(ctx, [&] {
        pdf_obj* color = pdf_dict_get(ctx, item_, PDF_NAME(C));
        if (!pdf_is_array(ctx, color))
            return;
        present = true;
        for (int i = 0; i < 3; ++i)
            rgb[i] = pdf_array_get_real(ctx, color, i);
    });
    // No colour array means black, 0.
    if (!present)
        return 0;
    uint32_t colorref = 0;
    for (int i = 0; i < 3; ++i) {
        // Rounded, then clamped, since a file may hold numbers outside 0 to 1: 0.5 gives 127.5 and
        // so 128, 1.2 gives 306 and so 255.
        const long component = std::lround(rgb[i] * 255.0f);
        colorref |= static_cast<uint32_t>(std::clamp(component, 0L, 255L)) << (8 * i);
    }
    return colorref;
}

void BookmarkImpl::SetColor(uint32_t rgb) {
    fz_context* ctx = Ctx();
    const float components[3] = {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f};
    TryMu(ctx, [&] {
        pdf_obj* color = pdf_dict_put_array(ctx, item_, PDF_NAME(C), 3);
        for (float c : components)
            pdf_array_push_real(ctx, color, c);
    });
}

int BookmarkImpl::GetStyle() {
    fz_context* ctx = Ctx();
    int flags = 0;
    TryMu(ctx, [&] { flags = pdf_dict_get_int(ctx, item_, PDF_NAME(F)); });
    return flags;
}

void BookmarkImpl::SetStyle(int flags) {
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] { pdf_dict_put_int(ctx, item_, PDF_NAME(F), flags); });
}

// Names and page numbers are looked up in the document passed in; dest stays untouched if that is
// not a DocumentImpl with a PDF.
void BookmarkImpl::GetDest(PDSDK_Destination* dest, IPDF_Document* document) {
    auto* impl = dynamic_cast<DocumentImpl*>(document);
    if (!dest || !impl || !impl->Pdf())
        return;
    ReadItemDestination(impl->Pdf(), item_, dest);
}

void BookmarkImpl::SetDest(const PDSDK_Destination* dest, IPDF_Document* document) {
    if (!dest)
        return;
    WriteItemDestination(doc_.get(), item_, *dest);
}
