// AnnotImpl: the engine's wrapper of one annotation dictionary, with the properties
// every annotation type shares. Typed classes add their geometry, hit test and appearance
// builder. Every getter reads the dictionary anew; returned strings live in one of three
// caches until the next call that uses the same cache.
#pragma once

#include <mupdf/pdf.h>

#include <string>

#include "IPDF_Annot.h"

class AnnotListImpl;

class AnnotImpl : public IPDF_Annot {
public:
    // The wrapper of the class that fits the dictionary's /Subtype (the dictionary is kept);
    // list is null for a free-standing annotation.
    static AnnotImpl* CreateTyped(pdf_obj* dict, pdf_document* doc, AnnotListImpl* list);
    virtual ~AnnotImpl();

    void Release() override { Destroy(1); }
    int GetType() override;
    int GetSubKind() override;
    void SetSubKind(int kind) override;
    int GetFlags() override;
    void SetFlags(int flags) override;
    PDSDK_Object* GetDict() override { return dict_; }
    PageRect GetRect() override;
    bool IsSignatureWidget() override;
    const char16_t* GetFieldFullName() override;
    void SetRect(PageRect rect) override;
    void Move(float dx, float dy) override;
    int DrawToDevice(IPDF_Page* page, IPDF_Device* device, IPDF_Matrix* matrix, int mode,
                     const RenderOptionRecord* options) override;
    void DrawToBitmap(IPDF_Page* page, IPDF_DIBitmap* bitmap, IPDF_Matrix* matrix, int mode) override;
    int DrawToContext(IPDF_Page* page, IPDF_RenderContext* context, IPDF_Matrix* matrix, int mode) override;
    int GetStartLineEnding() override;
    void SetStartLineEnding(int ending) override;
    int GetEndLineEnding() override;
    void SetEndLineEnding(int ending) override;
    int SetPoints(FloatPoint**, int, int) override { return 0; }
    int GetPointCount() override { return 0; }
    int GetPoints(FloatPoint**, int) override { return 0; }
    // Annotations without a builder of their own write their normal appearance back as the
    // engine reads it; one it cannot read in full stays as it is.
    void GenerateAppearance() override;
    const char* GetName() override;
    void SetName(const char* name) override;
    const char* GetDate(int which) override;
    void SetDate(const char* date, int which) override;
    const char16_t* GetAuthor() override;
    void SetAuthorUtf8(const char* author) override;
    void SetAuthor(const char16_t* author) override;
    const char16_t* GetSubject() override;
    void SetSubjectUtf8(const char* subject) override;
    void SetSubject(const char16_t* subject) override;
    // Ink strokes belong to the ink class; other annotations have none.
    int ErasePointsInRect(PageRect) override { return 0; }
    int HasPointInRect(PageRect) override { return 0; }
    void ScaleToRect(PageRect) override {}
    void AddStroke(FloatPoint**, int) override {}
    int GetStrokeCount() override { return 0; }
    int GetStrokePointCount(int) override { return 0; }
    int GetStrokePoints(int, FloatPoint**, int) override { return 0; }
    int SetStrokePoints(int, IPDF_StrokePathList*) override { return 0; }
    int GetColor(int* color) override;
    void SetColor(int color) override;
    int GetInteriorColor(int* color) override;
    void SetInteriorColor(int color) override;
    float GetOpacity() override;
    void SetOpacity(float opacity) override;
    int GetBorderWidth() override;
    void SetBorderWidth(int width) override;
    int GetBorderStyle() override;
    void SetBorderStyle(int style) override;
    void SetMeasureIntent(int intent) override;
    int GetMeasureIntent() override;
    void SetLeaderLine(float length, float extension) override;
    void GetLeaderLine(float* length, float* extension) override;
    // Text boxes and stamps have classes of their own; other annotations ignore these.
    void SetFreeTextIntent(int) override {}
    int GetFreeTextIntent() override { return 0; }
    void SetCalloutPoint(float, float) override {}
    int GetCalloutPoint(float* x, float* y) override;
    void SetTextInBox(const char*, IPDF_Font*, float, int) override {}
    void SetStampProperties(const char*, const char*, int, int, int, const char*) override {}
    IPDF_Annot* FindBySameParent() override;
    void SetParent(IPDF_Annot* parent) override;
    IPDF_Annot* GetPopup() override;
    void SetPopup(IPDF_Annot* popup) override;
    void SetRectRaw(PageRect rect) override;
    PageRect GetRectRaw() override;
    void SetOpen(bool open) override;
    bool HasRichContents() override;
    const char16_t* GetContents() override;
    const char* GetContentsUtf8() override;
    void SetContentsUtf8(const char* text, bool rich) override;
    void SetContents(const char16_t* text, bool rich) override;
    PDSDK_Object* GetInReplyTo() override;
    void SetInReplyTo(IPDF_Annot* other) override;
    void SetReplyGroup(IPDF_Annot* other) override;
    int GetDestination(PDSDK_Destination* destination) override;
    int SetNamedDestination(const char16_t* name) override;
    void SetDestination(PDSDK_Destination destination) override;
    const char* GetURI() override;
    void SetURI(const char* uri) override;
    // Only a Launch action names a file to open.
    const char16_t* GetLaunchFile() override;
    void SetLaunchFileUtf8(const char* path) override;
    void SetLaunchFile(const char16_t* path) override;
    void SetHighlightMode(int mode) override;
    int HitTest(float x, float y) override;
    IPDF_Paragraph* GetParagraph() override { return nullptr; }
    int HitTestTextArea(float, float) override { return 0; }
    int GetTextRect(PageRect* rect) override;
    void SetTextRect(PageRect) override {}
    void SetCustomString(const char* key, const char* value) override;
    bool HasKey(const char* key) override;
    const char* GetCustomString(const char* key) override;
    void SetAnnotID(const char* id) override;
    const char* GetAnnotID() override;
    IPDF_XmlElement* ExportXml() override;
    void SetText(const char16_t*, IPDF_Font*, float, int, float, float) override {}
    void SetTextUtf8(const char*, IPDF_Font*, float, int, float, float) override {}
    void SetAKExtras(IPDF_DIBitmap*, const uint8_t*, int, float, float, float, float) override {}
    int GetAKExtras(uint8_t*, int) override { return 0; }
    void GetCorners(FloatPoint*, FloatPoint*) override {}
    PdfFreeTextState* GetFreeTextState() override { return nullptr; }
    void SetFreeTextState(PdfFreeTextState*) override {}
    void Destroy(int flags) override;
    LibraryOrderRect GetInnerRect() override;
    void ReservedAnnot1(intptr_t, intptr_t, intptr_t) override {}
    void ReservedAnnot2(intptr_t) override {}
    void ReservedAnnot3(intptr_t) override {}
    void ReservedAnnot4(intptr_t) override {}

    pdf_obj* Dict() const { return dict_; }
    pdf_document* Doc() const { return doc_; }
    AnnotListImpl* List() const { return list_; }
    void SetList(AnnotListImpl* list) { list_ = list; }
    // Moves the wrapper to another dictionary of another document (after the document was
    // opened again); the dictionary is kept.
    void Rebind(pdf_obj* dict, pdf_document* doc);
    // An annotation of a type the engine draws that came without an appearance is shown
    // with the one its builder makes, kept out of the document until the annotation is
    // changed (annotations/display_appearance.h). Nothing happens for other annotations.
    void BuildDisplayAppearance();
    // The dictionary whose geometry is shown: the display copy while it stands in for a
    // missing appearance (its builder may have placed /Rect anew), else the annotation's own.
    // Hit tests follow what the user sees.
    pdf_obj* ShownDict() const;

    // Prefer CreateTyped, which picks the class of the /Subtype.
    AnnotImpl(pdf_obj* dict, pdf_document* doc, AnnotListImpl* list);

private:
    const char16_t* CacheWide(const std::string& utf8);
    const char* CacheBytes(std::string bytes);
    void WriteText(const char* key, const char16_t* text);
    void DropDisplayAppearance();

    pdf_obj* dict_;
    std::u16string wideCache_;
    std::u16string fieldNameCache_;
    std::string byteCache_;
    pdf_document* doc_;
    AnnotListImpl* list_;
    bool showsDisplayCopy_ = false;
};
