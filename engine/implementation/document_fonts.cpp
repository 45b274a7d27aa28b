// The document's fonts: listing the fonts its pages use, and adding standard, file, system
// and substitute fonts as IPDF_Font objects that the document owns.
#include <algorithm>
#include <cstring>

#include "IPDF_Font.h"
#include "pdf-extensions/font_collect.h"
#include "pdf-extensions/font_create.h"
#include "pdf-extensions/font_embedding.h"
#include "pdf-extensions/font_standard.h"
#include "implementation/document.h"
#include "implementation/font.h"
#include "core/fonts/font_names.h"
#include "core/objects/font.h"
#include "core/fonts/font_system_lookup.h"
#include "core/text_encoding.h"

using namespace pdsdk;

namespace {

// Lists the PDF's fonts by collecting them afresh on each call, and adds fonts by reducing a
// request to a standard font name or to a file and face index. System and substitute requests go
// through FindSystemFont and end in AddFontFile, as do paths given directly. Before a dictionary
// is written, fonts_ is asked for one already written under an equal WrittenFontKey, so the key
// must hold whatever makes two dictionaries differ. The IPDF_Font objects returned come from
// fonts_.
constexpr size_t kFontInfoNameUnits = 32;
constexpr size_t kFaceNameBytes = 32;
constexpr int kFixedPitch = 1;

// The name may fill all 32 bytes without a terminator, so its length is bounded before the string
// is built.
std::string FaceName(const char* name) { return std::string(name, strnlen(name, kFaceNameBytes)); }

// The type code of a font dictionary's Subtype: 1 Type1 (and CIDFontType0), 2 TrueType
// (and CIDFontType2); -1 for any other subtype.
int TypeCodeOf(fz_context* ctx, pdf_obj* dict) {
    int code = -1;
    TryMu(ctx, [&] {
        pdf_obj* subtype = pdf_dict_get(ctx, dict, PDF_NAME(Subtype));
        // A Type0 font does not tell its glyph format itself; the Subtype of its first descendant
        // does. A missing or empty DescendantFonts leaves subtype null, which reads as an empty
        // name and keeps the code at -1.
        if (pdf_is_name(ctx, subtype) && !fz_strcasecmp(pdf_to_name(ctx, subtype), "Type0")) {
            pdf_obj* descendant = pdf_array_get(ctx, pdf_dict_get(ctx, dict, PDF_NAME(DescendantFonts)), 0);
            subtype = pdf_dict_get(ctx, descendant, PDF_NAME(Subtype));
        }
        const char* name = pdf_is_name(ctx, subtype) ? pdf_to_name(ctx, subtype) : "";
        if (!fz_strcasecmp(name, "CIDFontType0") || !fz_strcasecmp(name, "Type1"))
            code = 1;
        else if (!fz_strcasecmp(name, "CIDFontType2") || !fz_strcasecmp(name, "TrueType"))
            code = 2;
    });
    return code;
}

// Whether the font carries its own program: its descriptor (for a Type0 font, that of its
// descendant) holds a FontFile, FontFile2 or FontFile3 stream. A Type3 font draws its glyphs
// with its own procedures and counts as embedded.
bool IsEmbedded(fz_context* ctx, pdf_obj* dict) {
    bool embedded = false;
    TryMu(ctx, [&] {
        pdf_obj* font = dict;
        pdf_obj* subtype = pdf_dict_get(ctx, dict, PDF_NAME(Subtype));
        if (pdf_name_eq(ctx, subtype, PDF_NAME(Type3))) {
            embedded = true;
            return;
        }
        if (pdf_name_eq(ctx, subtype, PDF_NAME(Type0)))
            font = pdf_array_get(ctx, pdf_dict_get(ctx, dict, PDF_NAME(DescendantFonts)), 0);
        pdf_obj* descriptor = pdf_dict_get(ctx, font, PDF_NAME(FontDescriptor));
        embedded = pdf_is_stream(ctx, pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile))) ||
                   pdf_is_stream(ctx, pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile2))) ||
                   pdf_is_stream(ctx, pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile3)));
    });
    return embedded;
}

}  // namespace

int DocumentImpl::CountFonts() {
    if (!pdf_)
        return 0;
    return static_cast<int>(CollectAllFonts(Ctx(), pdf_.get()).size());
}

// Leaves every output untouched when the index is out of range or the font cannot be loaded, so
// the caller must set its own defaults. The three unnamed outputs are not written at all.
void DocumentImpl::GetFontInfo(int index, char16_t* name, intptr_t* embedded, int32_t* typeCode, int32_t*, char16_t*,
                               int32_t*) {
    if (!pdf_ || index < 0)
        return;
    fz_context* ctx = Ctx();
    const std::vector<PdfObjPtr> fonts = CollectAllFonts(ctx, pdf_.get());
    if (static_cast<size_t>(index) >= fonts.size())
        return;
    pdf_obj* dict = fonts[static_cast<size_t>(index)].get();
    pdf_font_desc* desc = nullptr;
    const char* baseFont = nullptr;
    if (!TryMu(ctx, [&] {
            // The font is loaded just to find out whether it can be; the descriptor is dropped
            // right after, and a font that fails here reports nothing.
            desc = LoadPdfFont(ctx, pdf_.get(), dict);
            baseFont = pdf_dict_get_name(ctx, dict, PDF_NAME(BaseFont));
        }))
        return;
    pdf_drop_font(ctx, desc);
    if (name) {
        const std::u16string wide = Utf8ToUtf16(baseFont ? baseFont : "");
        std::copy_n(wide.begin(), std::min(wide.size(), kFontInfoNameUnits), name);
    }
    const int code = TypeCodeOf(ctx, dict);
    // A font of another type, such as Type3, keeps the caller's value; -1 is never stored.
    if (typeCode && code > 0)
        *typeCode = code;
    if (embedded)
        *embedded = IsEmbedded(ctx, dict) ? 1 : 0;
}

// Spellings that StandardFontName turns into one name share a dictionary, and a name it answers
// with an empty string gives null. The encoding is part of the key, so one font under two
// encodings gets two dictionaries.
IPDF_Font* DocumentImpl::AddStandardFont(const char* name, int encoding) {
    const std::string standard = StandardFontName(name);
    if (!pdf_ || standard.empty())
        return nullptr;
    WrittenFontKey key;
    key.name = standard;
    key.encoding = encoding;
    if (pdf_obj* written = fonts_.FindWritten(pdf_.get(), key))
        return fonts_.Append(this, written);
    PdfObjPtr dict(AddStandardFontDict(Ctx(), pdf_.get(), standard.c_str(), encoding));
    if (!dict)
        return nullptr;
    fonts_.RememberWritten(pdf_.get(), key, dict.get());
    return fonts_.Append(this, dict.get());
}

// Path, system and substitute requests meet here. weight and italicAngle count only when
// substitute is true; otherwise they stay out of both the key and the dictionary.
IPDF_Font* DocumentImpl::AddFontFile(const char* path, int faceIndex, int charset, int vertical, int weight,
                                     int italicAngle, bool substitute, bool embed) {
    if (!pdf_ || !path || !*path)
        return nullptr;
    fz_context* ctx = Ctx();
    fz_font* loaded = nullptr;
    if (!TryMu(ctx, [&] { loaded = fz_new_font_from_file(ctx, nullptr, path, faceIndex, 0); }) || !loaded)
        return nullptr;
    // Owns the font from here on, so each return below releases it; loaded remains a plain alias.
    FzFontPtr font(loaded);

    WrittenFontKey key;
    // The digest identifies the program by its bytes, not its path, so copies of one file under
    // two paths can share a dictionary. A font whose digest cannot be taken is refused.
    if (!TryMu(ctx, [&] { fz_font_digest(ctx, loaded, key.programDigest.data()); }))
        return nullptr;
    key.faceIndex = faceIndex;
    key.charset = charset;
    key.vertical = vertical != 0;
    if (substitute) {
        key.weight = weight;
        key.italicAngle = italicAngle;
    }
    FontProgram program;
    if (embed && loaded->buffer) {
        unsigned char* data = nullptr;
        const size_t size = fz_buffer_storage(ctx, loaded->buffer, &data);
        program = ReadFontProgram(std::string_view(reinterpret_cast<const char*>(data), size), faceIndex);
    }
    // Set before the lookup, because embedded and unembedded dictionaries of one program are kept
    // apart.
    key.embedded = CanEmbedFontProgram(program, IsCjkCharset(charset));
    if (pdf_obj* written = fonts_.FindWritten(pdf_.get(), key))
        return fonts_.Wrap(this, written);

    const SubstituteStyle style{weight, italicAngle};
    PdfObjPtr dict(AddFontFromFxFont(ctx, pdf_.get(), loaded, charset, vertical != 0, substitute ? &style : nullptr));
    if (!dict)
        return nullptr;
    // If embedding fails, the dictionary is still used but is remembered as not embedded, so the
    // key tells what was really written.
    if (key.embedded && !EmbedFontProgram(ctx, pdf_.get(), dict.get(), loaded, program))
        key.embedded = false;
    fonts_.RememberWritten(pdf_.get(), key, dict.get());
    return fonts_.Wrap(this, dict.get());
}

IPDF_Font* DocumentImpl::LoadFontFromFile(const char* path, int charset, int vertical) {
    return AddFontFile(path, 0, charset, vertical, 0, 0, false, true);
}

IPDF_Font* DocumentImpl::LoadFontFromFileW(const char16_t* path, int charset, int vertical) {
    if (!path)
        return nullptr;
    return LoadFontFromFile(Utf16ToUtf8(path).c_str(), charset, vertical);
}

// The requested weight and slant steer the search for a face but go no further: AddFontFile gets
// 0, 0 and substitute false, so they do not shape the dictionary.
IPDF_Font* DocumentImpl::AddSystemFontA(const PDSDK_LogFontA* font, int vertical, int /*translateName*/) {
    if (!pdf_ || !font)
        return nullptr;
    SystemFontRequest request;
    request.family = FaceName(font->lfFaceName);
    request.weight = font->lfWeight;
    request.italic = font->lfItalic != 0;
    // The two low bits hold the pitch: 0x31 & 3 is 1, fixed, while 0x32 & 3 is 2, variable.
    request.monospace = (font->lfPitchAndFamily & 3) == kFixedPitch;
    request.codePage = CharsetToCodePage(font->lfCharSet);
    const auto face = FindSystemFont(request);
    if (!face)
        return nullptr;
    return AddFontFile(face->path.c_str(), face->index, font->lfCharSet, vertical, 0, 0, false);
}

IPDF_Font* DocumentImpl::AddSystemFontW(const PDSDK_LogFontW* font, int vertical, int translateName) {
    if (!font)
        return nullptr;
    std::u16string wideName;
    for (size_t i = 0; i < kFaceNameBytes && font->lfFaceName[i]; ++i)
        wideName += font->lfFaceName[i];
    const std::string faceName = Utf16ToUtf8(wideName);
    // The narrow field takes 31 bytes and a terminator, and the limit is on UTF-8 bytes, not
    // characters: ten Chinese characters of 3 bytes each fit in 30, eleven need 33 and give null.
    if (faceName.size() > kFaceNameBytes - 1)
        return nullptr;
    PDSDK_LogFontA narrow{font->lfHeight,         font->lfWidth,
                          font->lfEscapement,     font->lfOrientation,
                          font->lfWeight,         font->lfItalic,
                          font->lfUnderline,      font->lfStrikeOut,
                          font->lfCharSet,        font->lfOutPrecision,
                          font->lfClipPrecision,  font->lfQuality,
                          font->lfPitchAndFamily, {}};
    std::memcpy(narrow.lfFaceName, faceName.c_str(), faceName.size() + 1);
    return AddSystemFontA(&narrow, vertical, translateName);
}

IPDF_Font* DocumentImpl::AddFontFromNamedObject(const IPDF_FaceNameSource* source, int charset) {
    if (!source)
        return nullptr;
    return AddFontByNameCharset(Utf16ToUtf8(source->GetFaceName()).c_str(), charset, 0);
}

IPDF_Font* DocumentImpl::AddFontByNameCharset(const char* faceName, int charset, int vertical) {
    return AddSubstituteFont(faceName, 0, 400, 0, charset, vertical);
}

// Unlike AddSystemFontA, this passes the weight and slant on to AddFontFile, where they enter the
// key: requests at weight 400 and 700 that resolve to the same face still get separate
// dictionaries.
IPDF_Font* DocumentImpl::AddSubstituteFont(const char* faceName, int flags, int weight, int italicAngle, int charset,
                                           int vertical) {
    if (!pdf_)
        return nullptr;
    SystemFontRequest request;
    request.family = faceName ? faceName : "";
    request.weight = weight;
    request.italic = italicAngle != 0;
    request.monospace = (flags & kFixedPitch) != 0;
    request.codePage = CharsetToCodePage(charset);
    const auto face = FindSystemFont(request);
    if (!face)
        return nullptr;
    return AddFontFile(face->path.c_str(), face->index, charset, vertical, weight, italicAngle, true);
}

IPDF_Font* DocumentImpl::WrapLibraryFont(pdf_obj* fontDict) {
    if (!pdf_ || !fontDict)
        return nullptr;
    return fonts_.Wrap(this, fontDict);
}
