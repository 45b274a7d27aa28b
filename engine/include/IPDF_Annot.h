// One annotation of a page, and the annotation list of a page. The order of the operations
// is part of the contract between the engine and the program.
#pragma once

#include <cstdint>

#include "IPDF_Bookmark.h"
#include "pdsdk_types.h"

class IPDF_Page;
class IPDF_Device;
class IPDF_Matrix;
class IPDF_DIBitmap;
class IPDF_RenderContext;
class IPDF_Paragraph;
class IPDF_Font;
class IPDF_XmlElement;
struct PdfFreeTextState;

// A rectangle in the order left, right, bottom, top (IPDF_Annot::GetInnerRect only).
struct LibraryOrderRect {
    float left;
    float right;
    float bottom;
    float top;
};

// IPDF_Annot::GetType: the index of the /Subtype in the engine's table of annotation names.
enum PDSDK_AnnotType : int {
    kAnnotUnknown = 0,
    kAnnotText = 1,
    kAnnotLink = 2,
    kAnnotFreeText = 3,
    kAnnotLine = 4,
    kAnnotSquare = 5,
    kAnnotCircle = 6,
    kAnnotPolygon = 7,
    kAnnotPolyLine = 8,
    kAnnotInk = 9,
    kAnnotHighlight = 10,
    kAnnotUnderline = 11,
    kAnnotSquiggly = 12,
    kAnnotStrikeOut = 13,
    kAnnotCaret = 14,
    kAnnotStamp = 15,
    kAnnotPopup = 16,
    kAnnotFileAttachment = 17,
    kAnnotSound = 18,
    kAnnotMovie = 19,
    kAnnotWidget = 20,
    kAnnotScreen = 21,
    kAnnotNoSubtype = 25,
    kAnnotKitSquare = 29,
    kAnnotRedact = 30,
    kAnnotRichMedia = 31,
};

// IPDF_Annot::GetSubKind: tools that share one /Subtype.
enum PDSDK_AnnotSubKind : int {
    kSubKindNone = 0,
    kSubKindArrow = 1,
    kSubKindLinkToDestination = 2,
    kSubKindLinkToWeb = 3,
    kSubKindLinkLaunch = 4,
    kSubKindMarkerPen = 5,
    kSubKindAreaHighlight = 6,
    kSubKindTextBox = 7,
};

// Line endings of /LE.
enum PDSDK_LineEnding : int {
    kEndingNone = 0,
    kEndingSquare = 1,
    kEndingCircle = 2,
    kEndingDiamond = 3,
    kEndingOpenArrow = 4,
    kEndingClosedArrow = 5,
    kEndingButt = 6,
    kEndingROpenArrow = 7,
    kEndingRClosedArrow = 8,
    kEndingSlash = 9,
};

// Text box forms of /IT (IPDF_Annot::SetFreeTextIntent, GetFreeTextIntent).
enum PDSDK_FreeTextIntent : int {
    kFreeTextBox = 0,
    kFreeTextTypewriter = 1,
    kFreeTextCallout = 2,
};

// Border styles of /BS /S.
enum PDSDK_BorderStyle : int {
    kBorderOther = 0,
    kBorderSolid = 1,
    kBorderBeveled = 2,
    kBorderInset = 3,
    kBorderUnderline = 4,
    kBorderDashed = 5,
};

// Measurement intents of /IT.
enum PDSDK_MeasureIntent : int {
    kMeasureNone = 0,
    kMeasureRuler = 1,
    kMeasurePerimeter = 2,
    kMeasureArea = 3,
};

// One point of a smoothed ink stroke: 6 move to, 2 line to, 4 the end of a curve, -1 a control
// point of a "c" curve, -2 the control point of a "v" curve.
struct StrokePathPoint {
    float x;
    float y;
    int kind;
};

// A list of stroke path points the caller owns, filled by IPDF_Annot::SetStrokePoints.
class IPDF_StrokePathList {
public:
    virtual void Add(const StrokePathPoint& point) = 0;
    virtual int GetCount() = 0;

protected:
    ~IPDF_StrokePathList() = default;
};

// Colours are 0x00BBGGRR; points are arrays of pointers to point records.
class IPDF_Annot {
public:
    virtual void Release() = 0;
    virtual int GetType() = 0;
    virtual int GetSubKind() = 0;
    virtual void SetSubKind(int kind) = 0;
    virtual int GetFlags() = 0;
    virtual void SetFlags(int flags) = 0;
    virtual PDSDK_Object* GetDict() = 0;
    virtual PageRect GetRect() = 0;
    virtual bool IsSignatureWidget() = 0;
    virtual const char16_t* GetFieldFullName() = 0;
    virtual void SetRect(PageRect rect) = 0;
    virtual void Move(float dx, float dy) = 0;
    virtual int DrawToDevice(IPDF_Page* page, IPDF_Device* device, IPDF_Matrix* matrix, int mode,
                             const RenderOptionRecord* options) = 0;
    virtual void DrawToBitmap(IPDF_Page* page, IPDF_DIBitmap* bitmap, IPDF_Matrix* matrix, int mode) = 0;
    virtual int DrawToContext(IPDF_Page* page, IPDF_RenderContext* context, IPDF_Matrix* matrix, int mode) = 0;
    virtual int GetStartLineEnding() = 0;
    virtual void SetStartLineEnding(int ending) = 0;
    virtual int GetEndLineEnding() = 0;
    virtual void SetEndLineEnding(int ending) = 0;
    virtual int SetPoints(FloatPoint** points, int count, int flag) = 0;
    virtual int GetPointCount() = 0;
    virtual int GetPoints(FloatPoint** points, int count) = 0;
    virtual void GenerateAppearance() = 0;
    virtual const char* GetName() = 0;
    virtual void SetName(const char* name) = 0;
    virtual const char* GetDate(int which) = 0;
    virtual void SetDate(const char* date, int which) = 0;
    virtual const char16_t* GetAuthor() = 0;
    virtual void SetAuthorUtf8(const char* author) = 0;
    virtual void SetAuthor(const char16_t* author) = 0;
    virtual const char16_t* GetSubject() = 0;
    virtual void SetSubjectUtf8(const char* subject) = 0;
    virtual void SetSubject(const char16_t* subject) = 0;
    virtual int ErasePointsInRect(PageRect rect) = 0;
    virtual int HasPointInRect(PageRect rect) = 0;
    virtual void ScaleToRect(PageRect rect) = 0;
    virtual void AddStroke(FloatPoint** points, int count) = 0;
    virtual int GetStrokeCount() = 0;
    virtual int GetStrokePointCount(int stroke) = 0;
    virtual int GetStrokePoints(int stroke, FloatPoint** points, int count) = 0;
    // Appends the smoothed path of one ink stroke to points and answers points->GetCount();
    // the annotation is not changed. Strokes are replaced with SetPoints (the first) and
    // AddStroke (each further one).
    virtual int SetStrokePoints(int stroke, IPDF_StrokePathList* points) = 0;
    virtual int GetColor(int* color) = 0;
    virtual void SetColor(int color) = 0;
    virtual int GetInteriorColor(int* color) = 0;
    virtual void SetInteriorColor(int color) = 0;
    virtual float GetOpacity() = 0;
    virtual void SetOpacity(float opacity) = 0;
    virtual int GetBorderWidth() = 0;
    virtual void SetBorderWidth(int width) = 0;
    virtual int GetBorderStyle() = 0;
    virtual void SetBorderStyle(int style) = 0;
    virtual void SetMeasureIntent(int intent) = 0;
    virtual int GetMeasureIntent() = 0;
    virtual void SetLeaderLine(float length, float extension) = 0;
    virtual void GetLeaderLine(float* length, float* extension) = 0;
    virtual void SetFreeTextIntent(int intent) = 0;
    virtual int GetFreeTextIntent() = 0;
    virtual void SetCalloutPoint(float x, float y) = 0;
    virtual int GetCalloutPoint(float* x, float* y) = 0;
    virtual void SetTextInBox(const char* text, IPDF_Font* font, float size, int color) = 0;
    // UTF-8 text, icon name ("check", "cross" or empty), shape, filled flag, colour and the
    // UTF-8 second line.
    virtual void SetStampProperties(const char* text, const char* icon, int shape, int filled, int color,
                                    const char* dynamicLine) = 0;
    virtual IPDF_Annot* FindBySameParent() = 0;
    virtual void SetParent(IPDF_Annot* parent) = 0;
    virtual IPDF_Annot* GetPopup() = 0;
    virtual void SetPopup(IPDF_Annot* popup) = 0;
    virtual void SetRectRaw(PageRect rect) = 0;
    virtual PageRect GetRectRaw() = 0;
    virtual void SetOpen(bool open) = 0;
    virtual bool HasRichContents() = 0;
    virtual const char16_t* GetContents() = 0;
    virtual const char* GetContentsUtf8() = 0;
    virtual void SetContentsUtf8(const char* text, bool rich) = 0;
    virtual void SetContents(const char16_t* text, bool rich) = 0;
    virtual PDSDK_Object* GetInReplyTo() = 0;
    virtual void SetInReplyTo(IPDF_Annot* other) = 0;
    virtual void SetReplyGroup(IPDF_Annot* other) = 0;
    virtual int GetDestination(PDSDK_Destination* destination) = 0;
    virtual int SetNamedDestination(const char16_t* name) = 0;
    virtual void SetDestination(PDSDK_Destination destination) = 0;
    virtual const char* GetURI() = 0;
    virtual void SetURI(const char* uri) = 0;
    virtual const char16_t* GetLaunchFile() = 0;
    virtual void SetLaunchFileUtf8(const char* path) = 0;
    virtual void SetLaunchFile(const char16_t* path) = 0;
    virtual void SetHighlightMode(int mode) = 0;
    virtual int HitTest(float x, float y) = 0;
    virtual IPDF_Paragraph* GetParagraph() = 0;
    virtual int HitTestTextArea(float x, float y) = 0;
    virtual int GetTextRect(PageRect* rect) = 0;
    virtual void SetTextRect(PageRect rect) = 0;
    virtual void SetCustomString(const char* key, const char* value) = 0;
    virtual bool HasKey(const char* key) = 0;
    virtual const char* GetCustomString(const char* key) = 0;
    virtual void SetAnnotID(const char* id) = 0;
    virtual const char* GetAnnotID() = 0;
    virtual IPDF_XmlElement* ExportXml() = 0;
    virtual void SetText(const char16_t* text, IPDF_Font* font, float size, int color, float x, float y) = 0;
    virtual void SetTextUtf8(const char* text, IPDF_Font* font, float size, int color, float x, float y) = 0;
    virtual void SetAKExtras(IPDF_DIBitmap* bitmap, const uint8_t* data, int length, float x, float y, float width,
                             float height) = 0;
    virtual int GetAKExtras(uint8_t* buffer, int capacity) = 0;
    virtual void GetCorners(FloatPoint* first, FloatPoint* second) = 0;
    virtual PdfFreeTextState* GetFreeTextState() = 0;
    virtual void SetFreeTextState(PdfFreeTextState* state) = 0;
    virtual void Destroy(int flags) = 0;
    virtual LibraryOrderRect GetInnerRect() = 0;
    virtual void ReservedAnnot1(intptr_t, intptr_t, intptr_t) = 0;
    virtual void ReservedAnnot2(intptr_t) = 0;
    virtual void ReservedAnnot3(intptr_t) = 0;
    virtual void ReservedAnnot4(intptr_t) = 0;

protected:
    // Wrappers end through Release or Destroy, never through delete on the interface.
    ~IPDF_Annot() = default;
};

// The annotations of one page, owned by the page; the wrappers belong to the list.
class IPDF_AnnotList {
public:
    virtual void Release() = 0;
    virtual void DrawToBitmap(IPDF_Page* page, IPDF_DIBitmap* bitmap, IPDF_Matrix* matrix, int showWidgets) = 0;
    virtual void SetRenderOptions(int mode, float x, float y, int quarterTurns) = 0;
    virtual void GetAnnotMatrix(IPDF_Annot* annot, IPDF_Matrix* userToDevice, IPDF_Matrix* out) = 0;
    virtual int GetCount() = 0;
    virtual IPDF_Annot* GetAnnot(int index) = 0;
    virtual int IndexOf(IPDF_Annot* annot) = 0;
    virtual void RemoveAll() = 0;
    virtual void Remove(IPDF_Annot* annot) = 0;
    virtual void RemoveByDict(PDSDK_Object* dict) = 0;
    virtual IPDF_Annot* GetAnnotAtPoint(FloatPoint point) = 0;
    virtual IPDF_Annot* FindByDict(PDSDK_Object* dict) = 0;
    virtual void ReservedList(intptr_t, intptr_t) = 0;
    virtual void Append(IPDF_Annot* annot) = 0;
    virtual IPDF_Annot* CreateAnnot(int type) = 0;
    virtual IPDF_Annot* InsertDict(int index, PDSDK_Object* dict) = 0;
    virtual int GetRenderMode() = 0;
    virtual void Destroy(int flags) = 0;
    // Removes an annotation that lay under a redaction: a form widget takes its field's value
    // out of the file with it (the field leaves the form with its last widget, or loses its
    // value and the appearances that show it), and the structure tree no longer points at it.
    virtual void RemoveRedacted(IPDF_Annot* annot) = 0;

protected:
    ~IPDF_AnnotList() = default;
};
