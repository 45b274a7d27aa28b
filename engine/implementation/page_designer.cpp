/*
 * Keeps the settings of four page marks of one document: background, watermark, header and footer,
 * and Bates number. Calls carry a type code, which Element, TextSettings and FileSource turn into
 * the matching element or settings, or into null where the type has no such setting; setters then
 * do nothing and getters leave their outputs alone or return a neutral value. SetFont, SetColor
 * and SetSource compare new values with the stored ones and drop an element's cache when they
 * differ, while placement, margins and opacity are just stored. When the document's PDF is
 * replaced, FollowDocument sends all four elements through SetDocument, which binds them to the
 * new one.
 */
#include "implementation/page_designer.h"

#include "implementation/document.h"
#include "implementation/font.h"

namespace {

// Building a string straight from a null pointer is undefined, so null becomes an empty text. The
// result is a copy, independent of the caller's buffer.
std::u16string TextOf(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// Alignment codes of the interface to the stored 0 near, 1 centre, 2 far.
int StoredAlignment(int code) {
    // Both code ranges, 0 to 2 and 3 to 5, are accepted for either direction. Whatever is neither
    // near nor far ends as centre: 1 and 4, but also an unknown code such as 7.
    if (code == 0 || code == 3)
        return MarkAlignment::kNear;
    if (code == 2 || code == 5)
        return MarkAlignment::kFar;
    return MarkAlignment::kCentre;
}

}  // namespace

// All four elements exist from the start, so Element gives null only for an unknown type. The
// document is held by a plain pointer and must outlive its use here.
PageDesignerImpl::PageDesignerImpl(DocumentImpl* document)
    : document_(document), background_(std::make_unique<BackgroundElement>(document->Pdf())),
      watermark_(std::make_unique<WatermarkElement>(document->Pdf())),
      headerFooter_(std::make_unique<HeaderFooterElement>(document->Pdf())),
      bates_(std::make_unique<BatesNumberElement>(document->Pdf())) {}

PageDesignerImpl::~PageDesignerImpl() = default;

// The designer must have been created with new, and the caller's pointer is dead after this call.
void PageDesignerImpl::Destroy() { delete this; }

IPDF_Document* PageDesignerImpl::GetDocument() { return document_; }

// Null is ignored and the former document stays. Settings such as colours, texts and file paths
// survive the change; what refers to objects inside the former PDF is cleared.
void PageDesignerImpl::SetDocument(IPDF_Document* document) {
    if (!document)
        return;
    document_ = static_cast<DocumentImpl*>(document);
    // Both loops rely on the type codes being consecutive, from kBackground to kBates, with
    // background and watermark as the only ones up to kWatermark. The second loop uses FileSource
    // without a null check, so a type without a source must not fall into its range.
    for (int type = kBackground; type <= kBates; ++type)
        Element(type)->Rebind(document_->Pdf());
    // Object numbers of the former PDF name nothing in this one.
    for (int type = kBackground; type <= kWatermark; ++type) {
        FileSource(type)->documentForm = 0;
        FileSource(type)->formDocument = nullptr;
        // Cleared as well, or SetSource could bring back a form number of the former PDF when it
        // is called with an empty path.
        documentSources_[static_cast<size_t>(type)] = MarkSource{};
    }
}

// Returns the live settings, so writing through the pointer changes the element. Just background
// and watermark can show a file; callers with an unchecked type must test for null.
MarkSource* PageDesignerImpl::FileSource(int type) {
    switch (type) {
    case kBackground: return &background_->Background().source;
    case kWatermark: return &watermark_->Watermark().source;
    default: return nullptr;
    }
}

// The same document object can come to hold another PDF, for instance after opening its file
// again, so the PDFs are compared and not the documents. The background can speak for all four
// elements because SetDocument binds them together.
void PageDesignerImpl::FollowDocument() {
    if (background_->Document() != document_->Pdf())
        SetDocument(document_);
}

MarkElement* PageDesignerImpl::Element(int type) {
    switch (type) {
    case kBackground: return background_.get();
    case kWatermark: return watermark_.get();
    case kHeaderFooter: return headerFooter_.get();
    case kBates: return bates_.get();
    default: return nullptr;
    }
}

// Header/footer and Bates number share one settings type, which lets most text setters treat them
// alike. Null doubles as the answer to whether a type has text settings at all.
HeaderFooterSettings* PageDesignerImpl::TextSettings(int type) {
    if (type == kHeaderFooter)
        return &headerFooter_->HeaderFooter();
    if (type == kBates)
        return &bates_->HeaderFooter();
    return nullptr;
}

// Stores the font in two forms: the library font in the settings, and the interface object for
// GetFont to return. A null font is stored as no font in both. The background has no font, so the
// call does nothing for it.
void PageDesignerImpl::SetFont(int type, IPDF_Font* font, const char16_t* fontName, float size, int charset,
                               int underline) {
    std::shared_ptr<PdfFont> libraryFont = font ? static_cast<FontImpl*>(font)->LibraryFont() : nullptr;
    if (type == kWatermark) {
        WatermarkSettings& s = watermark_->Watermark();
        // Compared before the assignments below, which overwrite the old font and size.
        if (libraryFont != s.font || size != s.fontSize)
            watermark_->DropCache();
        // A null name keeps the former one, unlike the text setters, where null empties the text.
        if (fontName)
            s.fontName = fontName;
        s.font = libraryFont;
        s.fontSize = size;
        s.charset = charset;
        s.underline = underline;
        watermarkFont_ = font;
    } else if (HeaderFooterSettings* s = TextSettings(type)) {
        HeaderFooterElement& element = type == kHeaderFooter ? *headerFooter_ : *bates_;
        if (libraryFont != s->font || size != s->fontSize)
            element.DropCache();
        if (fontName)
            s->fontName = fontName;
        s->font = libraryFont;
        s->fontSize = size;
        s->charset = charset;
        s->underline = underline;
        (type == kHeaderFooter ? headerFooterFont_ : batesFont_) = font;
    }
}

// The type is settled first and the outputs are written afterwards, each one only if the caller
// asked for it. For a type without a font the result is null and the outputs keep their values.
IPDF_Font* PageDesignerImpl::GetFont(int type, float* size, int* charset, int* underline) {
    const float* fontSize = nullptr;
    const int* fontCharset = nullptr;
    const int* fontUnderline = nullptr;
    IPDF_Font* font = nullptr;
    if (type == kWatermark) {
        const WatermarkSettings& s = watermark_->Watermark();
        fontSize = &s.fontSize, fontCharset = &s.charset, fontUnderline = &s.underline, font = watermarkFont_;
    } else if (HeaderFooterSettings* s = TextSettings(type)) {
        fontSize = &s->fontSize, fontCharset = &s->charset, fontUnderline = &s->underline;
        font = type == kHeaderFooter ? headerFooterFont_ : batesFont_;
    } else {
        return nullptr;
    }
    if (size)
        *size = *fontSize;
    if (charset)
        *charset = *fontCharset;
    if (underline)
        *underline = *fontUnderline;
    return font;
}

// The pointer leads into the stored settings and holds until the name is changed; callers who need
// it longer must copy it. A type without a font gives an empty string, not null.
const char16_t* PageDesignerImpl::GetFontName(int type) {
    if (type == kWatermark)
        return watermark_->Watermark().fontName.c_str();
    if (HeaderFooterSettings* s = TextSettings(type))
        return s->fontName.c_str();
    return u"";
}

void PageDesignerImpl::SetFixedPrint(int type, int fixedPrint) {
    if (type == kWatermark)
        watermark_->Watermark().fixedPrint = fixedPrint;
    else if (HeaderFooterSettings* s = TextSettings(type))
        s->fixedPrint = fixedPrint;
}

// A type without this setting also answers 0, so the result alone does not tell it from a stored
// 0.
int PageDesignerImpl::GetFixedPrint(int type) {
    if (type == kWatermark)
        return watermark_->Watermark().fixedPrint;
    if (HeaderFooterSettings* s = TextSettings(type))
        return s->fixedPrint;
    return 0;
}

// For background and watermark, setting a colour also selects the colour or text source, so a mark
// that showed an image or PDF page stops doing so. The file path stays stored.
void PageDesignerImpl::SetColor(int type, uint32_t color) {
    if (type == kBackground) {
        BackgroundSettings& s = background_->Background();
        // The source kind is checked too, because the same colour can still mean a change: a
        // background showing an image, with red already stored, turns into plain red when red is
        // set again.
        if (s.colour != color || s.source.kind != MarkSource::kColourOrText)
            background_->DropCache();
        s.colour = color;
        s.source.kind = MarkSource::kColourOrText;
    } else if (type == kWatermark) {
        WatermarkSettings& s = watermark_->Watermark();
        if (s.colour != color || s.source.kind != MarkSource::kColourOrText)
            watermark_->DropCache();
        s.colour = color;
        s.source.kind = MarkSource::kColourOrText;
    } else if (HeaderFooterSettings* s = TextSettings(type)) {
        // Text marks have no source to switch, so the colour alone decides.
        if (s->colour != color)
            (type == kHeaderFooter ? *headerFooter_ : *bates_).DropCache();
        s->colour = color;
    }
}

uint32_t PageDesignerImpl::GetColor(int type) {
    if (type == kBackground)
        return background_->Background().colour;
    if (type == kWatermark)
        return watermark_->Watermark().colour;
    if (HeaderFooterSettings* s = TextSettings(type))
        return s->colour;
    return 0;
}

// Works for all four types. The values are stored as given, without checking their order or the
// page count.
void PageDesignerImpl::SetPageRange(int type, int start, int end, int odd, int even) {
    if (MarkElement* element = Element(type)) {
        MarkSettings& s = element->Settings();
        s.rangeStart = start, s.rangeEnd = end, s.odd = odd, s.even = even;
    }
}

void PageDesignerImpl::GetPageRange(int type, int* start, int* end, int* odd, int* even) {
    MarkElement* element = Element(type);
    if (!element)
        return;
    const MarkSettings& s = element->Settings();
    if (start)
        *start = s.rangeStart;
    if (end)
        *end = s.rangeEnd;
    if (odd)
        *odd = s.odd;
    if (even)
        *even = s.even;
}

// Chooses what a background or watermark shows. The new source is put together in full, compared
// with the stored one to decide about the cache, and stored last.
void PageDesignerImpl::SetSource(int type, int source, const char16_t* text, const char16_t* path, const char* password,
                                 int pageIndex) {
    // Text and colour become one stored kind; GetSourceKind tells them apart again by the mark's
    // type. An unknown source code becomes kNone.
    const int kind = source == kSourceText || source == kSourceColor ? MarkSource::kColourOrText
                     : source == kSourcePdf                          ? MarkSource::kPdf
                     : source == kSourceImage                        ? MarkSource::kImage
                                                                     : MarkSource::kNone;
    MarkSource* stored = FileSource(type);
    if (!stored)
        return;
    // Starting from a fresh source keeps leftovers of the old one, such as its form number, from
    // carrying over.
    MarkSource chosen;
    chosen.path = TextOf(path);
    chosen.password = password ? password : "";
    chosen.pageIndex = pageIndex;
    chosen.kind = kind;
    // An empty path with a remembered form of the same kind means the source that came from the
    // document itself. It replaces the whole choice, including the password and page index passed
    // in. A documentForm of 0 means there is no such form.
    const MarkSource& fromDocument = documentSources_[static_cast<size_t>(type)];
    if (chosen.path.empty() && fromDocument.documentForm > 0 && fromDocument.kind == kind)
        chosen = fromDocument;
    // For a file, another path or page counts as a change: the same PDF with page index 2 instead
    // of 0 drops the cache. A stored source marked labelOnly counts as changed even if path and
    // page agree.
    const bool fileChanged = (kind == MarkSource::kImage || kind == MarkSource::kPdf) &&
                             (chosen.path != stored->path || pageIndex != stored->pageIndex || stored->labelOnly);
    bool changed = kind != stored->kind || fileChanged;
    if (type == kWatermark) {
        WatermarkSettings& s = watermark_->Watermark();
        // Must run before the text is overwritten. New text matters to the cache only while the
        // watermark shows text; under an image or PDF source it is just kept.
        changed = changed || (kind == MarkSource::kColourOrText && TextOf(text) != s.text);
        s.text = TextOf(text);
    }
    if (changed)
        Element(type)->DropCache();
    *stored = chosen;
}

// Empty text is reported as null. Otherwise the pointer holds until the text is next set.
const char16_t* PageDesignerImpl::GetWatermarkText() {
    const std::u16string& text = watermark_->Watermark().text;
    return text.empty() ? nullptr : text.c_str();
}

// Reverses the mapping of SetSource, with the type deciding between colour and text: a watermark
// set with kSourceColor reads back as kSourceText. The answer is -1 both for a source of kind none
// and for a type without a source.
int PageDesignerImpl::GetSourceKind(int type) {
    const MarkSource* source = type == kBackground  ? &background_->Background().source
                               : type == kWatermark ? &watermark_->Watermark().source
                                                    : nullptr;
    if (!source)
        return -1;
    switch (source->kind) {
    case MarkSource::kColourOrText: return type == kBackground ? kSourceColor : kSourceText;
    case MarkSource::kImage: return kSourceImage;
    case MarkSource::kPdf: return kSourcePdf;
    default: return -1;
    }
}

// Reports the stored path whatever the current kind. SetColor leaves the path in place, so
// GetSourceKind is needed to know whether the file is in use.
const char16_t* PageDesignerImpl::GetSourceFile(int type) {
    const MarkSource* source = type == kBackground  ? &background_->Background().source
                               : type == kWatermark ? &watermark_->Watermark().source
                                                    : nullptr;
    return source && !source->path.empty() ? source->path.c_str() : nullptr;
}

// Types without a source give 0, which is also a valid page index.
int PageDesignerImpl::GetSourcePage(int type) {
    if (type == kBackground)
        return background_->Background().source.pageIndex;
    if (type == kWatermark)
        return watermark_->Watermark().source.pageIndex;
    return 0;
}

// Returns the source's password as stored by SetSource, or an empty string for types without a
// source; the result is never null.
const char* PageDesignerImpl::GetSourceAuxText(int type) {
    if (type == kBackground)
        return background_->Background().source.password.c_str();
    if (type == kWatermark)
        return watermark_->Watermark().source.password.c_str();
    return "";
}

void PageDesignerImpl::SetSourcePage(int type, int pageIndex) {
    MarkSource* source = type == kBackground  ? &background_->Background().source
                         : type == kWatermark ? &watermark_->Watermark().source
                                              : nullptr;
    if (!source)
        return;
    // The page matters only to a file source. For a colour or text the index is stored below
    // without touching the cache.
    if ((source->kind == MarkSource::kImage || source->kind == MarkSource::kPdf) && source->pageIndex != pageIndex)
        Element(type)->DropCache();
    source->pageIndex = pageIndex;
}

// Applies to background and watermark; the other two types are placed by their margins and ignore
// this call.
void PageDesignerImpl::SetPlacement(int type, int onTop, int unit, int horizontalAlign, float horizontalOffset,
                                    int verticalAlign, float verticalOffset) {
    MarkAlignment* alignment = nullptr;
    if (type == kBackground) {
        background_->Background().onTop = onTop;
        alignment = &background_->Background().alignment;
    } else if (type == kWatermark) {
        watermark_->Watermark().onTop = onTop;
        alignment = &watermark_->Watermark().alignment;
    } else {
        return;
    }
    // Units 1 to 5 are kept and anything else becomes 0, so both 6 and -1 are stored as 0.
    alignment->unit = unit >= 1 && unit <= 5 ? unit : 0;
    alignment->horizontal = StoredAlignment(horizontalAlign);
    alignment->horizontalOffset = horizontalOffset;
    alignment->vertical = StoredAlignment(verticalAlign);
    alignment->verticalOffset = verticalOffset;
}

void PageDesignerImpl::GetPlacement(int type, int* onTop, int* unit, int* horizontalAlign, float* horizontalOffset,
                                    int* verticalAlign, float* verticalOffset) {
    const MarkAlignment* alignment = nullptr;
    int top = 0;
    if (type == kBackground)
        alignment = &background_->Background().alignment, top = background_->Background().onTop;
    else if (type == kWatermark)
        alignment = &watermark_->Watermark().alignment, top = watermark_->Watermark().onTop;
    else
        return;
    if (onTop)
        *onTop = top;
    if (unit)
        *unit = alignment->unit;
    // Horizontal alignment is reported as 3 to 5 and vertical as the stored 0 to 2. A horizontal
    // code of 2 is stored as far, 2, and reads back as 5; StoredAlignment takes both, so the value
    // can be passed to SetPlacement again unchanged.
    if (horizontalAlign)
        *horizontalAlign = alignment->horizontal + 3;
    if (horizontalOffset)
        *horizontalOffset = alignment->horizontalOffset;
    if (verticalAlign)
        *verticalAlign = alignment->vertical;
    if (verticalOffset)
        *verticalOffset = alignment->verticalOffset;
}

// The Bates number takes rotation and opacity but has no scale, so that argument is ignored for
// it. Header and footer take none of the three. Values are stored without limits.
void PageDesignerImpl::SetScaleRotationOpacity(int type, float scale, float rotation, float opacity) {
    if (type == kBackground) {
        BackgroundSettings& s = background_->Background();
        s.scale = scale, s.rotation = rotation, s.opacity = opacity;
    } else if (type == kWatermark) {
        WatermarkSettings& s = watermark_->Watermark();
        s.scale = scale, s.rotation = rotation, s.opacity = opacity;
    } else if (type == kBates) {
        bates_->HeaderFooter().rotation = rotation;
        bates_->HeaderFooter().opacity = opacity;
    }
}

void PageDesignerImpl::GetScaleRotationOpacity(int type, float* scale, float* rotation, float* opacity) {
    float s = 0, r = 0, o = 0;
    if (type == kBackground)
        s = background_->Background().scale, r = background_->Background().rotation,
        o = background_->Background().opacity;
    else if (type == kWatermark)
        s = watermark_->Watermark().scale, r = watermark_->Watermark().rotation, o = watermark_->Watermark().opacity;
    else if (type == kBates)
        r = bates_->HeaderFooter().rotation, o = bates_->HeaderFooter().opacity;
    else
        return;
    // For the Bates number the caller's scale variable is left untouched, so it should hold a
    // value before the call.
    if (scale && type != kBates)
        *scale = s;
    if (rotation)
        *rotation = r;
    if (opacity)
        *opacity = o;
}

void PageDesignerImpl::SetAppearance(int type, int onScreen, int onPrint) {
    if (type == kBackground)
        background_->Background().onScreen = onScreen, background_->Background().onPrint = onPrint;
    else if (type == kWatermark)
        watermark_->Watermark().onScreen = onScreen, watermark_->Watermark().onPrint = onPrint;
}

void PageDesignerImpl::GetAppearance(int type, int* onScreen, int* onPrint) {
    int screen = 0, print = 0;
    if (type == kBackground)
        screen = background_->Background().onScreen, print = background_->Background().onPrint;
    else if (type == kWatermark)
        screen = watermark_->Watermark().onScreen, print = watermark_->Watermark().onPrint;
    else
        return;
    if (onScreen)
        *onScreen = screen;
    if (onPrint)
        *onPrint = print;
}

// The date goes to the header and footer alone; the Bates settings keep their own values although
// they have the same fields.
void PageDesignerImpl::SetHeaderFooterValues(int year, int month, int day) {
    HeaderFooterSettings& s = headerFooter_->HeaderFooter();
    s.year = year, s.month = month, s.day = day;
}

void PageDesignerImpl::SetMargins(int type, float left, float right, float top, float bottom) {
    if (HeaderFooterSettings* s = TextSettings(type))
        s->leftMargin = left, s->rightMargin = right, s->topMargin = top, s->bottomMargin = bottom;
}

void PageDesignerImpl::GetMargins(int type, float* left, float* right, float* top, float* bottom) {
    const HeaderFooterSettings* s = TextSettings(type);
    if (!s)
        return;
    if (left)
        *left = s->leftMargin;
    if (right)
        *right = s->rightMargin;
    if (top)
        *top = s->topMargin;
    if (bottom)
        *bottom = s->bottomMargin;
}

void PageDesignerImpl::SetShrinkToFit(int type, int shrink) {
    if (HeaderFooterSettings* s = TextSettings(type))
        s->shrink = shrink;
}

void PageDesignerImpl::GetShrinkToFit(int type, int* shrink) {
    // The type and the output pointer are both tested, so either one missing makes the call do
    // nothing.
    if (const HeaderFooterSettings* s = TextSettings(type); s && shrink)
        *shrink = s->shrink;
}

// Takes no type: header/footer and Bates number receive the same offset and format, so they cannot
// be given different ones through this call. SetDateFormat works the same way.
void PageDesignerImpl::SetPageNumberFormat(int offset, int format) {
    for (HeaderFooterSettings* s : {&headerFooter_->HeaderFooter(), &bates_->HeaderFooter()})
        s->pageNumberOffset = offset, s->pageNumberFormat = format;
}

void PageDesignerImpl::SetDateFormat(int format) {
    headerFooter_->HeaderFooter().dateFormat = format;
    bates_->HeaderFooter().dateFormat = format;
}

// Replaces all three header texts at once; a null argument empties its position instead of keeping
// the old text.
void PageDesignerImpl::SetHeaderTexts(int type, const char16_t* left, const char16_t* centre, const char16_t* right) {
    HeaderFooterSettings* s = TextSettings(type);
    if (!s)
        return;
    s->texts[kHeaderLeft] = TextOf(left);
    s->texts[kHeaderCentre] = TextOf(centre);
    s->texts[kHeaderRight] = TextOf(right);
    HeaderFooterElement& element = type == kHeaderFooter ? *headerFooter_ : *bates_;
    // Cached forms are kept per position, so just the header ones are released and the footer's
    // stay usable. The loop relies on the header positions being consecutive. The forms are
    // released even if the texts are unchanged.
    for (int position = kHeaderLeft; position <= kHeaderRight; ++position)
        element.ReleaseCachedForm(position);
}

// The footer counterpart of SetHeaderTexts: it leaves the header texts and their cached forms
// alone.
void PageDesignerImpl::SetFooterTexts(int type, const char16_t* left, const char16_t* centre, const char16_t* right) {
    HeaderFooterSettings* s = TextSettings(type);
    if (!s)
        return;
    s->texts[kFooterLeft] = TextOf(left);
    s->texts[kFooterCentre] = TextOf(centre);
    s->texts[kFooterRight] = TextOf(right);
    HeaderFooterElement& element = type == kHeaderFooter ? *headerFooter_ : *bates_;
    for (int position = kFooterLeft; position <= kFooterRight; ++position)
        element.ReleaseCachedForm(position);
}

// The position indexes the texts directly, so it must be one of the header or footer positions.
// Null means the type has no texts; a position without text gives an empty string.
const char16_t* PageDesignerImpl::Text(int type, int position) {
    const HeaderFooterSettings* s = TextSettings(type);
    return s ? s->texts[position].c_str() : nullptr;
}

// Prefix and suffix are copied, and null makes them empty. Digits and start are stored as given.
void PageDesignerImpl::SetBatesNumbering(int digits, int64_t start, const char16_t* prefix, const char16_t* suffix) {
    HeaderFooterSettings& s = bates_->HeaderFooter();
    s.batesDigits = digits, s.batesStart = start, s.batesPrefix = TextOf(prefix), s.batesSuffix = TextOf(suffix);
}

int PageDesignerImpl::GetBatesDigits() { return bates_->HeaderFooter().batesDigits; }
int64_t PageDesignerImpl::GetBatesStart() { return bates_->HeaderFooter().batesStart; }
// Like the suffix below, this points into the settings and holds until SetBatesNumbering is called
// again.
const char16_t* PageDesignerImpl::GetBatesPrefix() { return bates_->HeaderFooter().batesPrefix.c_str(); }
const char16_t* PageDesignerImpl::GetBatesSuffix() { return bates_->HeaderFooter().batesSuffix.c_str(); }
