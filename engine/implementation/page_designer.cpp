#include "implementation/page_designer.h"

#include "implementation/document.h"
#include "implementation/font.h"

namespace {

std::u16string TextOf(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// Alignment codes of the interface to the stored 0 near, 1 centre, 2 far.
int StoredAlignment(int code) {
    if (code == 0 || code == 3)
        return CMarkAlignment::kNear;
    if (code == 2 || code == 5)
        return CMarkAlignment::kFar;
    return CMarkAlignment::kCentre;
}

}  // namespace

CPDSDK_PageArts::CPDSDK_PageArts(CPDSDK_DocumentImpl* document)
    : document_(document), background_(std::make_unique<CBackgroundElement>(document->Pdf())),
      watermark_(std::make_unique<CWatermarkElement>(document->Pdf())),
      headerFooter_(std::make_unique<CHeaderFooterElement>(document->Pdf())),
      bates_(std::make_unique<CBatesNumberElement>(document->Pdf())) {}

CPDSDK_PageArts::~CPDSDK_PageArts() = default;

void CPDSDK_PageArts::Destroy() { delete this; }

IPDF_Document* CPDSDK_PageArts::GetDocument() { return document_; }

void CPDSDK_PageArts::SetDocument(IPDF_Document* document) {
    if (!document)
        return;
    document_ = static_cast<CPDSDK_DocumentImpl*>(document);
    for (int type = kBackground; type <= kBates; ++type)
        Element(type)->Rebind(document_->Pdf());
    // Object numbers of the former PDF name nothing in this one.
    for (int type = kBackground; type <= kWatermark; ++type) {
        FileSource(type)->documentForm = 0;
        FileSource(type)->formDocument = nullptr;
        documentSources_[static_cast<size_t>(type)] = CMarkSource{};
    }
}

CMarkSource* CPDSDK_PageArts::FileSource(int type) {
    switch (type) {
    case kBackground: return &background_->Background().source;
    case kWatermark: return &watermark_->Watermark().source;
    default: return nullptr;
    }
}

void CPDSDK_PageArts::FollowDocument() {
    if (background_->Document() != document_->Pdf())
        SetDocument(document_);
}

CPageFormatElement* CPDSDK_PageArts::Element(int type) {
    switch (type) {
    case kBackground: return background_.get();
    case kWatermark: return watermark_.get();
    case kHeaderFooter: return headerFooter_.get();
    case kBates: return bates_.get();
    default: return nullptr;
    }
}

CHeaderFooterSettings* CPDSDK_PageArts::TextSettings(int type) {
    if (type == kHeaderFooter)
        return &headerFooter_->HeaderFooter();
    if (type == kBates)
        return &bates_->HeaderFooter();
    return nullptr;
}

void CPDSDK_PageArts::SetFont(int type, IPDF_Font* font, const char16_t* fontName, float size, int charset,
                              int underline) {
    std::shared_ptr<CPDF_Font> libraryFont = font ? static_cast<CPDSDK_Font*>(font)->LibraryFont() : nullptr;
    if (type == kWatermark) {
        CWatermarkSettings& s = watermark_->Watermark();
        if (libraryFont != s.font || size != s.fontSize)
            watermark_->DropCache();
        if (fontName)
            s.fontName = fontName;
        s.font = libraryFont;
        s.fontSize = size;
        s.charset = charset;
        s.underline = underline;
        watermarkFont_ = font;
    } else if (CHeaderFooterSettings* s = TextSettings(type)) {
        CHeaderFooterElement& element = type == kHeaderFooter ? *headerFooter_ : *bates_;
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

IPDF_Font* CPDSDK_PageArts::GetFont(int type, float* size, int* charset, int* underline) {
    const float* fontSize = nullptr;
    const int* fontCharset = nullptr;
    const int* fontUnderline = nullptr;
    IPDF_Font* font = nullptr;
    if (type == kWatermark) {
        const CWatermarkSettings& s = watermark_->Watermark();
        fontSize = &s.fontSize, fontCharset = &s.charset, fontUnderline = &s.underline, font = watermarkFont_;
    } else if (CHeaderFooterSettings* s = TextSettings(type)) {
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

const char16_t* CPDSDK_PageArts::GetFontName(int type) {
    if (type == kWatermark)
        return watermark_->Watermark().fontName.c_str();
    if (CHeaderFooterSettings* s = TextSettings(type))
        return s->fontName.c_str();
    return u"";
}

void CPDSDK_PageArts::SetFixedPrint(int type, int fixedPrint) {
    if (type == kWatermark)
        watermark_->Watermark().fixedPrint = fixedPrint;
    else if (CHeaderFooterSettings* s = TextSettings(type))
        s->fixedPrint = fixedPrint;
}

int CPDSDK_PageArts::GetFixedPrint(int type) {
    if (type == kWatermark)
        return watermark_->Watermark().fixedPrint;
    if (CHeaderFooterSettings* s = TextSettings(type))
        return s->fixedPrint;
    return 0;
}

void CPDSDK_PageArts::SetColor(int type, uint32_t color) {
    if (type == kBackground) {
        CBackGroundSettings& s = background_->Background();
        if (s.colour != color || s.source.kind != CMarkSource::kColourOrText)
            background_->DropCache();
        s.colour = color;
        s.source.kind = CMarkSource::kColourOrText;
    } else if (type == kWatermark) {
        CWatermarkSettings& s = watermark_->Watermark();
        if (s.colour != color || s.source.kind != CMarkSource::kColourOrText)
            watermark_->DropCache();
        s.colour = color;
        s.source.kind = CMarkSource::kColourOrText;
    } else if (CHeaderFooterSettings* s = TextSettings(type)) {
        if (s->colour != color)
            (type == kHeaderFooter ? *headerFooter_ : *bates_).DropCache();
        s->colour = color;
    }
}

uint32_t CPDSDK_PageArts::GetColor(int type) {
    if (type == kBackground)
        return background_->Background().colour;
    if (type == kWatermark)
        return watermark_->Watermark().colour;
    if (CHeaderFooterSettings* s = TextSettings(type))
        return s->colour;
    return 0;
}

void CPDSDK_PageArts::SetPageRange(int type, int start, int end, int odd, int even) {
    if (CPageFormatElement* element = Element(type)) {
        CBaseSettings& s = element->Settings();
        s.rangeStart = start, s.rangeEnd = end, s.odd = odd, s.even = even;
    }
}

void CPDSDK_PageArts::GetPageRange(int type, int* start, int* end, int* odd, int* even) {
    CPageFormatElement* element = Element(type);
    if (!element)
        return;
    const CBaseSettings& s = element->Settings();
    if (start)
        *start = s.rangeStart;
    if (end)
        *end = s.rangeEnd;
    if (odd)
        *odd = s.odd;
    if (even)
        *even = s.even;
}

void CPDSDK_PageArts::SetSource(int type, int source, const char16_t* text, const char16_t* path, const char* password,
                                int pageIndex) {
    const int kind = source == kSourceText || source == kSourceColor ? CMarkSource::kColourOrText
                     : source == kSourcePdf                          ? CMarkSource::kPdf
                     : source == kSourceImage                        ? CMarkSource::kImage
                                                                     : CMarkSource::kNone;
    CMarkSource* stored = FileSource(type);
    if (!stored)
        return;
    CMarkSource chosen;
    chosen.path = TextOf(path);
    chosen.password = password ? password : "";
    chosen.pageIndex = pageIndex;
    chosen.kind = kind;
    const CMarkSource& fromDocument = documentSources_[static_cast<size_t>(type)];
    if (chosen.path.empty() && fromDocument.documentForm > 0 && fromDocument.kind == kind)
        chosen = fromDocument;
    const bool fileChanged = (kind == CMarkSource::kImage || kind == CMarkSource::kPdf) &&
                             (chosen.path != stored->path || pageIndex != stored->pageIndex || stored->labelOnly);
    bool changed = kind != stored->kind || fileChanged;
    if (type == kWatermark) {
        CWatermarkSettings& s = watermark_->Watermark();
        changed = changed || (kind == CMarkSource::kColourOrText && TextOf(text) != s.text);
        s.text = TextOf(text);
    }
    if (changed)
        Element(type)->DropCache();
    *stored = chosen;
}

const char16_t* CPDSDK_PageArts::GetWatermarkText() {
    const std::u16string& text = watermark_->Watermark().text;
    return text.empty() ? nullptr : text.c_str();
}

int CPDSDK_PageArts::GetSourceKind(int type) {
    const CMarkSource* source = type == kBackground  ? &background_->Background().source
                                : type == kWatermark ? &watermark_->Watermark().source
                                                     : nullptr;
    if (!source)
        return -1;
    switch (source->kind) {
    case CMarkSource::kColourOrText: return type == kBackground ? kSourceColor : kSourceText;
    case CMarkSource::kImage: return kSourceImage;
    case CMarkSource::kPdf: return kSourcePdf;
    default: return -1;
    }
}

const char16_t* CPDSDK_PageArts::GetSourceFile(int type) {
    const CMarkSource* source = type == kBackground  ? &background_->Background().source
                                : type == kWatermark ? &watermark_->Watermark().source
                                                     : nullptr;
    return source && !source->path.empty() ? source->path.c_str() : nullptr;
}

int CPDSDK_PageArts::GetSourcePage(int type) {
    if (type == kBackground)
        return background_->Background().source.pageIndex;
    if (type == kWatermark)
        return watermark_->Watermark().source.pageIndex;
    return 0;
}

const char* CPDSDK_PageArts::GetSourceAuxText(int type) {
    if (type == kBackground)
        return background_->Background().source.password.c_str();
    if (type == kWatermark)
        return watermark_->Watermark().source.password.c_str();
    return "";
}

void CPDSDK_PageArts::SetSourcePage(int type, int pageIndex) {
    CMarkSource* source = type == kBackground  ? &background_->Background().source
                          : type == kWatermark ? &watermark_->Watermark().source
                                               : nullptr;
    if (!source)
        return;
    if ((source->kind == CMarkSource::kImage || source->kind == CMarkSource::kPdf) && source->pageIndex != pageIndex)
        Element(type)->DropCache();
    source->pageIndex = pageIndex;
}

void CPDSDK_PageArts::SetPlacement(int type, int onTop, int unit, int horizontalAlign, float horizontalOffset,
                                   int verticalAlign, float verticalOffset) {
    CMarkAlignment* alignment = nullptr;
    if (type == kBackground) {
        background_->Background().onTop = onTop;
        alignment = &background_->Background().alignment;
    } else if (type == kWatermark) {
        watermark_->Watermark().onTop = onTop;
        alignment = &watermark_->Watermark().alignment;
    } else {
        return;
    }
    alignment->unit = unit >= 1 && unit <= 5 ? unit : 0;
    alignment->horizontal = StoredAlignment(horizontalAlign);
    alignment->horizontalOffset = horizontalOffset;
    alignment->vertical = StoredAlignment(verticalAlign);
    alignment->verticalOffset = verticalOffset;
}

void CPDSDK_PageArts::GetPlacement(int type, int* onTop, int* unit, int* horizontalAlign, float* horizontalOffset,
                                   int* verticalAlign, float* verticalOffset) {
    const CMarkAlignment* alignment = nullptr;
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
    if (horizontalAlign)
        *horizontalAlign = alignment->horizontal + 3;
    if (horizontalOffset)
        *horizontalOffset = alignment->horizontalOffset;
    if (verticalAlign)
        *verticalAlign = alignment->vertical;
    if (verticalOffset)
        *verticalOffset = alignment->verticalOffset;
}

void CPDSDK_PageArts::SetScaleRotationOpacity(int type, float scale, float rotation, float opacity) {
    if (type == kBackground) {
        CBackGroundSettings& s = background_->Background();
        s.scale = scale, s.rotation = rotation, s.opacity = opacity;
    } else if (type == kWatermark) {
        CWatermarkSettings& s = watermark_->Watermark();
        s.scale = scale, s.rotation = rotation, s.opacity = opacity;
    } else if (type == kBates) {
        bates_->HeaderFooter().rotation = rotation;
        bates_->HeaderFooter().opacity = opacity;
    }
}

void CPDSDK_PageArts::GetScaleRotationOpacity(int type, float* scale, float* rotation, float* opacity) {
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
    if (scale && type != kBates)
        *scale = s;
    if (rotation)
        *rotation = r;
    if (opacity)
        *opacity = o;
}

void CPDSDK_PageArts::SetAppearance(int type, int onScreen, int onPrint) {
    if (type == kBackground)
        background_->Background().onScreen = onScreen, background_->Background().onPrint = onPrint;
    else if (type == kWatermark)
        watermark_->Watermark().onScreen = onScreen, watermark_->Watermark().onPrint = onPrint;
}

void CPDSDK_PageArts::GetAppearance(int type, int* onScreen, int* onPrint) {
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

void CPDSDK_PageArts::SetHeaderFooterValues(int year, int month, int day) {
    CHeaderFooterSettings& s = headerFooter_->HeaderFooter();
    s.year = year, s.month = month, s.day = day;
}

void CPDSDK_PageArts::SetMargins(int type, float left, float right, float top, float bottom) {
    if (CHeaderFooterSettings* s = TextSettings(type))
        s->leftMargin = left, s->rightMargin = right, s->topMargin = top, s->bottomMargin = bottom;
}

void CPDSDK_PageArts::GetMargins(int type, float* left, float* right, float* top, float* bottom) {
    const CHeaderFooterSettings* s = TextSettings(type);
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

void CPDSDK_PageArts::SetShrinkToFit(int type, int shrink) {
    if (CHeaderFooterSettings* s = TextSettings(type))
        s->shrink = shrink;
}

void CPDSDK_PageArts::GetShrinkToFit(int type, int* shrink) {
    if (const CHeaderFooterSettings* s = TextSettings(type); s && shrink)
        *shrink = s->shrink;
}

void CPDSDK_PageArts::SetPageNumberFormat(int offset, int format) {
    for (CHeaderFooterSettings* s : {&headerFooter_->HeaderFooter(), &bates_->HeaderFooter()})
        s->pageNumberOffset = offset, s->pageNumberFormat = format;
}

void CPDSDK_PageArts::SetDateFormat(int format) {
    headerFooter_->HeaderFooter().dateFormat = format;
    bates_->HeaderFooter().dateFormat = format;
}

void CPDSDK_PageArts::SetHeaderTexts(int type, const char16_t* left, const char16_t* centre, const char16_t* right) {
    CHeaderFooterSettings* s = TextSettings(type);
    if (!s)
        return;
    s->texts[kHeaderLeft] = TextOf(left);
    s->texts[kHeaderCentre] = TextOf(centre);
    s->texts[kHeaderRight] = TextOf(right);
    CHeaderFooterElement& element = type == kHeaderFooter ? *headerFooter_ : *bates_;
    for (int position = kHeaderLeft; position <= kHeaderRight; ++position)
        element.ReleaseCachedForm(position);
}

void CPDSDK_PageArts::SetFooterTexts(int type, const char16_t* left, const char16_t* centre, const char16_t* right) {
    CHeaderFooterSettings* s = TextSettings(type);
    if (!s)
        return;
    s->texts[kFooterLeft] = TextOf(left);
    s->texts[kFooterCentre] = TextOf(centre);
    s->texts[kFooterRight] = TextOf(right);
    CHeaderFooterElement& element = type == kHeaderFooter ? *headerFooter_ : *bates_;
    for (int position = kFooterLeft; position <= kFooterRight; ++position)
        element.ReleaseCachedForm(position);
}

const char16_t* CPDSDK_PageArts::Text(int type, int position) {
    const CHeaderFooterSettings* s = TextSettings(type);
    return s ? s->texts[position].c_str() : nullptr;
}

void CPDSDK_PageArts::SetBatesNumbering(int digits, int64_t start, const char16_t* prefix, const char16_t* suffix) {
    CHeaderFooterSettings& s = bates_->HeaderFooter();
    s.batesDigits = digits, s.batesStart = start, s.batesPrefix = TextOf(prefix), s.batesSuffix = TextOf(suffix);
}

int CPDSDK_PageArts::GetBatesDigits() { return bates_->HeaderFooter().batesDigits; }
int64_t CPDSDK_PageArts::GetBatesStart() { return bates_->HeaderFooter().batesStart; }
const char16_t* CPDSDK_PageArts::GetBatesPrefix() { return bates_->HeaderFooter().batesPrefix.c_str(); }
const char16_t* CPDSDK_PageArts::GetBatesSuffix() { return bates_->HeaderFooter().batesSuffix.c_str(); }
