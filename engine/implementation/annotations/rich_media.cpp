// The rich-media exports: inserting a video or sound as a RichMedia annotation, its poster,
// and reading the embedded media back.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "annotations/dict_access.h"
#include "annotations/embedded_files.h"
#include "annotations/image_appearance.h"
#include "core/mupdf_guard.h"
#include "core/stream_load.h"
#include "core/text_encoding.h"
#include "pdsdk.h"
#include "implementation/annotations/annot.h"
#include "implementation/annotations/media_annots.h"

using namespace pdsdk;
using namespace pdsdk::annot;

namespace {

// Used when the caller passes a null or empty MIME type.
constexpr const char* kVideoDefault = "video/mp4";
constexpr const char* kAudioDefault = "audio/mp4";

// Adds obj to the document and answers the reference (dropped with the holder).
PdfObjPtr Indirect(pdf_document* doc, pdf_obj* obj) {
    fz_context* ctx = Ctx();
    pdf_obj* ref = nullptr;
    // If the call throws, ref stays null, so callers test the returned holder instead of catching
    // an error.
    TryMu(ctx, [&] { ref = pdf_add_object(ctx, doc, obj); });
    return PdfObjPtr(ref);
}

PdfObjPtr NewDict(pdf_document* doc) {
    fz_context* ctx = Ctx();
    pdf_obj* dict = nullptr;
    // The 4 is only an initial capacity. The dictionary is a direct object until Indirect gives it
    // a number in the document.
    TryMu(ctx, [&] { dict = pdf_new_dict(ctx, doc, 4); });
    return PdfObjPtr(dict);
}

// Writes the embedded file and the rich-media structure into the annotation; false when
// the document refuses an object.
bool EmbedMedia(pdf_document* doc, pdf_obj* annot, const std::string& data, const std::string& fileName,
                const std::string& mime, const char* kind) {
    // Objects are built from the inside out: stream, filespec, instance, configuration. The
    // annotation itself is first touched at RichMediaContent, so a failure before that leaves its
    // dictionary unchanged.
    fz_context* ctx = Ctx();
    pdf_obj* stream = nullptr;
    fz_buffer* buffer = nullptr;
    PdfObjPtr streamDict = NewDict(doc);
    if (!streamDict)
        return false;
    PutName(streamDict.get(), "Type", "EmbeddedFile");
    PutName(streamDict.get(), "Subtype", mime);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const size_t length = data.size();
    pdf_obj* held = streamDict.get();
    TryMu(ctx, [&] {
        buffer = fz_new_buffer_from_copied_data(ctx, bytes, length);
        // The final 0 tells MuPDF that the buffer holds uncompressed data.
        stream = pdf_add_stream(ctx, doc, buffer, held, 0);
    });
    // Reached whether or not the block above threw; dropping a null buffer is allowed, and a
    // stream that was added keeps the data it needs.
    fz_drop_buffer(ctx, buffer);
    PdfObjPtr streamRef(stream);
    if (!stream)
        return false;

    PdfObjPtr spec = NewDict(doc);
    PdfObjPtr instance = NewDict(doc);
    PdfObjPtr configuration = NewDict(doc);
    if (!spec || !instance || !configuration)
        return false;
    PutName(spec.get(), "Type", "Filespec");
    PutLiteral(spec.get(), "F", fileName);
    PutLiteral(spec.get(), "Desc", fileName);
    // PDSDK_GetRichMediaData follows this same path, EF then F, to find the stream again.
    PutObject(EnsureDict(spec.get(), "EF"), "F", stream);
    // One reference serves both as the instance's Asset and as the value in the Assets names, so
    // both lead to the same filespec object.
    PdfObjPtr specRef = Indirect(doc, spec.get());
    if (!specRef)
        return false;
    PutName(instance.get(), "Type", "RichMediaInstance");
    PutName(instance.get(), "Subtype", kind);
    PutObject(instance.get(), "Asset", specRef.get());
    PdfObjPtr instanceRef = Indirect(doc, instance.get());
    if (!instanceRef)
        return false;
    PutName(configuration.get(), "Type", "RichMediaConfiguration");
    PutName(configuration.get(), "Subtype", kind);
    pdf_obj* config = configuration.get();
    pdf_obj* instanceHeld = instanceRef.get();
    TryMu(ctx, [&] {
        pdf_obj* instances = pdf_new_array(ctx, doc, 1);
        // The array is handed to the configuration before it is filled. The dictionary then owns
        // it, so a throw in the push leaks nothing and the local pointer stays valid.
        pdf_dict_puts_drop(ctx, config, "Instances", instances);
        pdf_array_push(ctx, instances, instanceHeld);
    });
    PdfObjPtr configurationRef = Indirect(doc, configuration.get());
    if (!configurationRef)
        return false;

    pdf_obj* content = EnsureDict(annot, "RichMediaContent");
    pdf_obj* configHeld = configurationRef.get();
    pdf_obj* specHeld = specRef.get();
    const bool ok = TryMu(ctx, [&] {
        pdf_obj* assets = pdf_dict_puts_dict(ctx, content, "Assets", 1);
        // Names alternates keys and values, here the file name followed by its filespec.
        // FirstAsset relies on this order: item 0 is the name, item 1 the dictionary.
        pdf_obj* names = pdf_dict_put_array(ctx, assets, PDF_NAME(Names), 2);
        // The new string belongs to this code, so its reference is dropped on pushing; the
        // filespec reference belongs to specRef and is pushed without a drop.
        pdf_array_push_drop(ctx, names, pdf_new_string(ctx, fileName.data(), fileName.size()));
        pdf_array_push(ctx, names, specHeld);
        pdf_obj* configurations = pdf_new_array(ctx, doc, 1);
        pdf_dict_puts_drop(ctx, content, "Configurations", configurations);
        pdf_array_push(ctx, configurations, configHeld);
    });
    if (!ok)
        return false;
    pdf_obj* settings = EnsureDict(annot, "RichMediaSettings");
    pdf_obj* activation = EnsureDict(settings, "Activation");
    // XA starts the media only on explicit activation, and PC below stops it when its page is no
    // longer the current one.
    PutName(activation, "Condition", "XA");
    PutName(EnsureDict(activation, "Presentation"), "Style", "Embedded");
    PutName(EnsureDict(settings, "Deactivation"), "Condition", "PC");
    // A border width of 0 draws no frame around the media.
    PutNumbers(annot, "Border", {0, 0, 0});
    PutInt(annot, "F", 4);
    PutLiteral(annot, "NM", fileName);
    PutLiteral(annot, "Contents", fileName);
    return true;
}

// The first asset's filespec dictionary of a RichMedia dictionary; null when missing.
pdf_obj* FirstAsset(pdf_obj* dict, pdf_obj** name) {
    pdf_obj* assets = AsDict(Get(AsDict(Get(dict, "RichMediaContent")), "Assets"));
    pdf_obj* names = Get(assets, "Names");
    if (!IsArray(names) || Length(names) < 1)
        return nullptr;
    // The name is set even when no filespec follows it, so the extension can still be read from a
    // list with a single entry. It is borrowed from the dictionary and must not be dropped.
    if (name)
        *name = Item(names, 0);
    return Length(names) >= 2 ? AsDict(Item(names, 1)) : nullptr;
}

}  // namespace

PDSDK_EXPORT IPDF_Annot* PDSDK_AddRichMediaAnnot(IPDF_AnnotList* annots, const float* rect, const char16_t* mediaPath,
                                                 const char* mimeType, int isAudio) {
    if (!annots || !rect || !mediaPath)
        return nullptr;
    // Null is answered only up to this point. Later early exits return the annotation already
    // created, so a non-null result does not prove that media was embedded.
    IPDF_Annot* annot = annots->CreateAnnot(kAnnotRichMedia);
    if (!annot)
        return nullptr;
    // The four floats are left, bottom, right, top.
    annot->SetRect(PageRect{rect[0], rect[1], rect[2], rect[3]});
    auto* impl = dynamic_cast<AnnotImpl*>(annot);
    if (!impl || !impl->Dict() || !impl->Doc())
        return annot;
    // The UTF-16 path goes through UTF-8 and u8path, so names outside ASCII survive the
    // conversion.
    std::ifstream in(std::filesystem::u8path(Utf16ToUtf8(mediaPath)), std::ios::binary);
    if (!in)
        return annot;
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.empty() || in.bad())
        return annot;
    // The stored name also supplies the extension that PDSDK_GetRichMediaInfo reports later.
    const std::string fileName = Utf16ToUtf8(SafeBaseName(mediaPath));
    // A given type wins over isAudio: null or "" with isAudio set gives audio/mp4, but
    // "audio/mpeg" is kept as it is.
    const std::string mime = mimeType && *mimeType ? mimeType : (isAudio ? kAudioDefault : kVideoDefault);
    EmbedMedia(impl->Doc(), impl->Dict(), data, fileName, mime, isAudio ? "Sound" : "Video");
    annot->GenerateAppearance();
    return annot;
}

PDSDK_EXPORT int PDSDK_SetRichMediaPoster(IPDF_Annot* annot, IPDF_DIBitmap* poster) {
    auto* impl = dynamic_cast<AnnotImpl*>(annot);
    // The cast of a null annotation gives null, so testing impl first also protects the GetType
    // call.
    if (!impl || !poster || annot->GetType() != kAnnotRichMedia)
        return 0;
    return BuildPosterAppearance(impl->Doc(), impl->Dict(), PixelsOf(poster)) ? 1 : 0;
}

PDSDK_EXPORT int PDSDK_GetRichMediaInfo(PDSDK_Object* annotDict, int* isSound, char* extension, int extensionSize) {
    // Outputs are cleared before the first return, so a caller sees 0 and an empty string on
    // failure too.
    if (isSound)
        *isSound = 0;
    if (extension && extensionSize > 0)
        extension[0] = 0;
    pdf_obj* content = AsDict(Get(annotDict, "RichMediaContent"));
    if (!annotDict || !content)
        return 0;
    pdf_obj* configuration = AsDict(Item(Get(content, "Configurations"), 0));
    std::string kind = Bytes(Get(configuration, "Subtype"));
    // When the first configuration has no Subtype, its first instance decides the kind.
    if (kind.empty())
        kind = Bytes(Get(AsDict(Item(Get(configuration, "Instances"), 0)), "Subtype"));
    if (isSound) {
        std::string lower = kind;
        // Makes the comparison ignore case, so "Sound" as written by EmbedMedia and "SOUND" both
        // match. The unsigned char parameter keeps bytes above 127 valid for tolower.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        *isSound = lower == "sound" ? 1 : 0;
    }
    if (extension && extensionSize > 0) {
        pdf_obj* name = nullptr;
        FirstAsset(annotDict, &name);
        const std::string text = Bytes(name);
        // The last dot counts: "clip.final.MP4" gives "MP4", lowered below to "mp4". A name
        // without a dot leaves the extension empty.
        const size_t dot = text.find_last_of('.');
        const std::string candidate = dot == std::string::npos ? "" : text.substr(dot + 1);
        // Strictly less leaves room for the terminator: "mp4" needs an extensionSize of at least
        // 4. A longer extension is left out, not cut short.
        if (!candidate.empty() && static_cast<int>(candidate.size()) < extensionSize) {
            std::string lower;
            for (unsigned char c : candidate) {
                const char l = static_cast<char>(std::tolower(c));
                if (!((l >= 'a' && l <= 'z') || (l >= '0' && l <= '9'))) {
                    // One character other than a letter or digit discards the whole extension, so
                    // "m-4" gives an empty string instead of "m".
                    lower.clear();
                    break;
                }
                lower += l;
            }
            std::memcpy(extension, lower.c_str(), lower.size() + 1);
        }
    }
    return 1;
}

PDSDK_EXPORT int64_t PDSDK_GetRichMediaData(PDSDK_Object* annotDict, uint8_t* buffer, int64_t bufferSize) {
    pdf_obj* spec = annotDict ? FirstAsset(annotDict, nullptr) : nullptr;
    pdf_obj* file = Get(AsDict(Get(spec, "EF")), "F");
    if (!IsStream(file))
        return -1;
    fz_context* ctx = Ctx();
    fz_buffer* data = nullptr;
    // Filters are undone here, so the length answered below counts decoded bytes.
    TryMu(ctx, [&] { data = LoadStream(ctx, file, StreamData::kDecoded); });
    if (!data)
        return -1;
    unsigned char* bytes = nullptr;
    // bytes points into the buffer's own storage, so the copy must come before the drop.
    const size_t length = fz_buffer_storage(ctx, data, &bytes);
    // The length is answered even when nothing is copied. With 5000 bytes of media, a null buffer
    // or a bufferSize of 4096 copies nothing and returns 5000, so a caller can ask first, allocate
    // and call again. An empty stream gives 0, a missing one -1.
    if (buffer && length > 0 && bufferSize >= static_cast<int64_t>(length))
        std::memcpy(buffer, bytes, length);
    fz_drop_buffer(ctx, data);
    return static_cast<int64_t>(length);
}
