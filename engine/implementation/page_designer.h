// PageDesignerImpl: the page designer of one document, a property bag over the four
// page-mark elements and the page operations that drive them.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "IPDF_PageDesigner.h"
#include "page-design/background_element.h"
#include "page-design/header_footer_element.h"
#include "implementation/dibitmap.h"

class DocumentImpl;

class PageDesignerImpl : public IPDF_PageDesigner {
public:
    explicit PageDesignerImpl(DocumentImpl* document);
    ~PageDesignerImpl() override;

    void Destroy() override;
    void SetPreviewFlag(int flag) override { preview_ = flag != 0; }
    IPDF_Document* GetDocument() override;
    void SetDocument(IPDF_Document* document) override;
    void SetFont(int type, IPDF_Font* font, const char16_t* fontName, float size, int charset, int underline) override;
    IPDF_Font* GetFont(int type, float* size, int* charset, int* underline) override;
    const char16_t* GetFontName(int type) override;
    void SetFixedPrint(int type, int fixedPrint) override;
    int GetFixedPrint(int type) override;
    void SetColor(int type, uint32_t color) override;
    uint32_t GetColor(int type) override;
    void SetPageRange(int type, int start, int end, int odd, int even) override;
    void GetPageRange(int type, int* start, int* end, int* odd, int* even) override;
    void SetSource(int type, int source, const char16_t* text, const char16_t* path, const char* password,
                   int pageIndex) override;
    const char16_t* GetWatermarkText() override;
    int GetSourceKind(int type) override;
    const char16_t* GetSourceFile(int type) override;
    int GetSourcePage(int type) override;
    const char* GetSourceAuxText(int type) override;
    void SetSourcePage(int type, int pageIndex) override;
    void SetPlacement(int type, int onTop, int unit, int horizontalAlign, float horizontalOffset, int verticalAlign,
                      float verticalOffset) override;
    void GetPlacement(int type, int* onTop, int* unit, int* horizontalAlign, float* horizontalOffset,
                      int* verticalAlign, float* verticalOffset) override;
    void SetScaleRotationOpacity(int type, float scale, float rotation, float opacity) override;
    void GetScaleRotationOpacity(int type, float* scale, float* rotation, float* opacity) override;
    void SetAppearance(int type, int onScreen, int onPrint) override;
    void GetAppearance(int type, int* onScreen, int* onPrint) override;
    void SetHeaderFooterValues(int year, int month, int day) override;
    void SetMargins(int type, float left, float right, float top, float bottom) override;
    void GetMargins(int type, float* left, float* right, float* top, float* bottom) override;
    void SetShrinkToFit(int type, int shrink) override;
    void GetShrinkToFit(int type, int* shrink) override;
    void SetPageNumberFormat(int offset, int format) override;
    void SetDateFormat(int format) override;
    void SetHeaderTexts(int type, const char16_t* left, const char16_t* centre, const char16_t* right) override;
    void SetFooterTexts(int type, const char16_t* left, const char16_t* centre, const char16_t* right) override;
    const char16_t* GetHeaderLeft(int type) override { return Text(type, kHeaderLeft); }
    const char16_t* GetHeaderCenter(int type) override { return Text(type, kHeaderCentre); }
    const char16_t* GetHeaderRight(int type) override { return Text(type, kHeaderRight); }
    const char16_t* GetFooterLeft(int type) override { return Text(type, kFooterLeft); }
    const char16_t* GetFooterCenter(int type) override { return Text(type, kFooterCentre); }
    const char16_t* GetFooterRight(int type) override { return Text(type, kFooterRight); }
    void SetBatesNumbering(int digits, int64_t start, const char16_t* prefix, const char16_t* suffix) override;
    int GetBatesDigits() override;
    int64_t GetBatesStart() override;
    const char16_t* GetBatesPrefix() override;
    const char16_t* GetBatesSuffix() override;
    int LoadBackgroundFromPage(int pageIndex, int loadSettings) override;
    int LoadWatermarkFromPage(int pageIndex, int loadSettings) override;
    int LoadHeaderFooterFromPage(int pageIndex, int loadSettings) override;
    int LoadBatesFromPage(int pageIndex, int loadSettings) override;
    int AddToPage(IPDF_Page* page, int pageIndex, int type) override;
    int UpdateOnPage(IPDF_Page* page, int pageIndex, int type) override;
    int RemoveFromPage(IPDF_Page* page, int type) override;
    IPDF_DIBitmap* RenderPreview(int type, IPDF_Page* page, int x, int y, int width, int height, int rotation) override;
    void SetPreviewContext(int type, int pageIndex, int pageCount) override;

private:
    // The element of a mark type; null for other types.
    MarkElement* Element(int type);
    // The header and footer or Bates settings; null for other types.
    HeaderFooterSettings* TextSettings(int type);
    const char16_t* Text(int type, int position);
    // Finds the mark of the kind on the page; reads its settings into the element when asked.
    int LoadMarkSettings(int pageIndex, const char* kindName, int loadSettings);
    // Moves the elements to the document's current PDF when it changed (after a save).
    void FollowDocument();
    // The file source of the background or watermark settings; null for other types.
    MarkSource* FileSource(int type);

    DocumentImpl* document_;
    std::unique_ptr<BackgroundElement> background_;
    std::unique_ptr<WatermarkElement> watermark_;
    std::unique_ptr<HeaderFooterElement> headerFooter_;
    std::unique_ptr<BatesNumberElement> bates_;
    bool preview_ = false;
    // The background's and the watermark's source as last read from a mark of the document:
    // a file kind chosen without a file takes it back, so the mark keeps its picture.
    std::array<MarkSource, 2> documentSources_;
    // The last preview of each mark type, over pixels its settings own.
    std::array<std::unique_ptr<EngineBitmap>, 4> previews_;
    // The fonts handed in, reported back by GetFont (not owned).
    IPDF_Font* watermarkFont_ = nullptr;
    IPDF_Font* headerFooterFont_ = nullptr;
    IPDF_Font* batesFont_ = nullptr;
};
