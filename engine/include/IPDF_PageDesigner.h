// The page designer: the settings of the four page marks (background, watermark, header
// and footer, Bates numbers), and the operations that stamp, find and remove them page by
// page. Made by IPDF_Document::CreatePageDesigner; the caller ends it with Destroy.
//
// Mark types (PageMarkType): 0 background, 1 watermark, 2 header and footer, 3 Bates
// numbers; setters ignore other types and getters answer their empty value. Colours are
// 0x00BBGGRR; margins and offsets in points; rotation in degrees counter-clockwise; opacity
// 0 to 1; a negative scale sizes the mark relative to the page; page indexes are 0-based,
// -1 for an open end of a range. Alignment codes: 0 top, 1 middle, 2 bottom, 3 left,
// 4 centre, 5 right. Source types (MarkSourceType): 0 text, 1 colour, 2 PDF file, 3 image.
// Returned strings belong to the designer and stay valid until the value is set again.
#pragma once

#include <cstdint>

class IPDF_DIBitmap;
class IPDF_Document;
class IPDF_Font;
class IPDF_Page;

class IPDF_PageDesigner {
public:
    enum PageMarkType : int { kBackground = 0, kWatermark = 1, kHeaderFooter = 2, kBates = 3 };
    enum MarkSourceType : int { kSourceText = 0, kSourceColor = 1, kSourcePdf = 2, kSourceImage = 3 };

    virtual void Destroy() = 0;
    // While set, marks are built for a preview only: no optional content, no stored settings.
    virtual void SetPreviewFlag(int flag) = 0;
    virtual IPDF_Document* GetDocument() = 0;
    virtual void SetDocument(IPDF_Document* document) = 0;
    virtual void SetFont(int type, IPDF_Font* font, const char16_t* fontName, float size, int charset,
                         int underline) = 0;
    virtual IPDF_Font* GetFont(int type, float* size, int* charset, int* underline) = 0;
    virtual const char16_t* GetFontName(int type) = 0;
    virtual void SetFixedPrint(int type, int fixedPrint) = 0;
    virtual int GetFixedPrint(int type) = 0;
    virtual void SetColor(int type, uint32_t color) = 0;
    virtual uint32_t GetColor(int type) = 0;
    virtual void SetPageRange(int type, int start, int end, int odd, int even) = 0;
    virtual void GetPageRange(int type, int* start, int* end, int* odd, int* even) = 0;
    virtual void SetSource(int type, int source, const char16_t* text, const char16_t* path, const char* password,
                           int pageIndex) = 0;
    virtual const char16_t* GetWatermarkText() = 0;
    virtual int GetSourceKind(int type) = 0;
    virtual const char16_t* GetSourceFile(int type) = 0;
    virtual int GetSourcePage(int type) = 0;
    virtual const char* GetSourceAuxText(int type) = 0;
    virtual void SetSourcePage(int type, int pageIndex) = 0;
    virtual void SetPlacement(int type, int onTop, int unit, int horizontalAlign, float horizontalOffset,
                              int verticalAlign, float verticalOffset) = 0;
    virtual void GetPlacement(int type, int* onTop, int* unit, int* horizontalAlign, float* horizontalOffset,
                              int* verticalAlign, float* verticalOffset) = 0;
    virtual void SetScaleRotationOpacity(int type, float scale, float rotation, float opacity) = 0;
    virtual void GetScaleRotationOpacity(int type, float* scale, float* rotation, float* opacity) = 0;
    virtual void SetAppearance(int type, int onScreen, int onPrint) = 0;
    virtual void GetAppearance(int type, int* onScreen, int* onPrint) = 0;
    virtual void SetHeaderFooterValues(int year, int month, int day) = 0;
    virtual void SetMargins(int type, float left, float right, float top, float bottom) = 0;
    virtual void GetMargins(int type, float* left, float* right, float* top, float* bottom) = 0;
    virtual void SetShrinkToFit(int type, int shrink) = 0;
    virtual void GetShrinkToFit(int type, int* shrink) = 0;
    virtual void SetPageNumberFormat(int offset, int format) = 0;
    virtual void SetDateFormat(int format) = 0;
    virtual void SetHeaderTexts(int type, const char16_t* left, const char16_t* centre, const char16_t* right) = 0;
    virtual void SetFooterTexts(int type, const char16_t* left, const char16_t* centre, const char16_t* right) = 0;
    virtual const char16_t* GetHeaderLeft(int type) = 0;
    virtual const char16_t* GetHeaderCenter(int type) = 0;
    virtual const char16_t* GetHeaderRight(int type) = 0;
    virtual const char16_t* GetFooterLeft(int type) = 0;
    virtual const char16_t* GetFooterCenter(int type) = 0;
    virtual const char16_t* GetFooterRight(int type) = 0;
    virtual void SetBatesNumbering(int digits, int64_t start, const char16_t* prefix, const char16_t* suffix) = 0;
    virtual int GetBatesDigits() = 0;
    virtual int64_t GetBatesStart() = 0;
    virtual const char16_t* GetBatesPrefix() = 0;
    virtual const char16_t* GetBatesSuffix() = 0;
    // 1 when the page carries a mark of the kind; with loadSettings its stored settings
    // become the designer's values of that kind.
    virtual int LoadBackgroundFromPage(int pageIndex, int loadSettings) = 0;
    virtual int LoadWatermarkFromPage(int pageIndex, int loadSettings) = 0;
    virtual int LoadHeaderFooterFromPage(int pageIndex, int loadSettings) = 0;
    virtual int LoadBatesFromPage(int pageIndex, int loadSettings) = 0;
    // Page operations on a page whose content is parsed; the caller regenerates the page's
    // content afterwards (IPDF_Page::GenerateContent). 1 when the page changed.
    virtual int AddToPage(IPDF_Page* page, int pageIndex, int type) = 0;
    virtual int UpdateOnPage(IPDF_Page* page, int pageIndex, int type) = 0;
    virtual int RemoveFromPage(IPDF_Page* page, int type) = 0;
    // The page as it will look with the mark of the type, drawn into a width by height ARGB
    // bitmap on white, the page placed as IPDF_Page::GetDisplayMatrix places it (rotation in
    // quarter turns). The page's own marks of the type are left out, as when a mark is
    // updated. The mark is built on a scratch copy of the page: neither the page nor its
    // document changes. The bitmap belongs to the designer and stays valid until the next
    // preview of the type; null for other types, an empty size, or a page that cannot be read.
    virtual IPDF_DIBitmap* RenderPreview(int type, IPDF_Page* page, int x, int y, int width, int height,
                                         int rotation) = 0;
    // The page index and page count that page-number and Bates macros show in previews of
    // the header and footer (type 2) or the Bates numbers (type 3); until a count is set,
    // those of the previewed page.
    virtual void SetPreviewContext(int type, int pageIndex, int pageCount) = 0;

protected:
    virtual ~IPDF_PageDesigner() = default;
};
