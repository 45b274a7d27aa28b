// FormFillImpl: form filling on one document over MuPDF's widgets.
#pragma once

#include "IPDF_FormFill.h"
#include "implementation/formfill/field_caret.h"
#include "implementation/formfill/field_editor.h"
#include "implementation/formfill/form_drawing.h"
#include "implementation/formfill/form_widgets.h"
#include "core/mupdf_guard.h"

class DocumentImpl;
class PageImpl;

class FormFillImpl : public IPDF_FormFill {
public:
    FormFillImpl(DocumentImpl* document, const PDSDK_FormFillInfo& info);

    void Release() override { delete this; }
    int CountFields() override;
    void OnAfterLoadPage(IPDF_Page* page) override;
    void OnBeforeClosePage(IPDF_Page* page) override;
    int GetFieldTypeAtPoint(IPDF_Page* page, double x, double y) override;
    int GetDateFormatAtPoint(IPDF_Page* page, double x, double y, char16_t* format, int formatLength, char16_t* value,
                             int valueLength) override;
    int SetFieldTextAtPoint(IPDF_Page* page, double x, double y, const char16_t* text) override;
    int HasFocus() override { return focusWidget_ ? 1 : 0; }
    int OnMouseMove(IPDF_Page* page, int flags, double x, double y) override;
    int OnLButtonDown(IPDF_Page* page, int flags, double x, double y) override;
    int OnLButtonUp(IPDF_Page* page, int flags, double x, double y) override;
    int OnKeyDown(IPDF_Page* page, int keyCode, int flags) override;
    int OnKeyUp(IPDF_Page* page, int keyCode, int flags) override;
    int OnChar(IPDF_Page* page, int charCode, int flags) override;
    int KillFocus() override;
    int GetCaretLine(PDSDK_FormCaret* caret) override;
    void DrawPage(IPDF_Page* page, IPDF_DIBitmap* bitmap, int startX, int startY, int width, int height,
                  int rotation) override;
    void DrawPageOnDevice(IPDF_Page* page, IPDF_DIBitmap* bitmap, int rotation) override;
    void SetHighlightColor(int fieldKind, uint32_t color) override;
    void SetHighlightAlpha(uint8_t alpha) override { highlight_.alpha = alpha; }
    void RemoveHighlight() override { highlight_.enabled.fill(false); }

private:
    // The engine page behind a page of this document; null for anything else.
    PageImpl* PageOf(IPDF_Page* page) const;
    // PageOf, and the page becomes the current page when it is one.
    PageImpl* Enter(IPDF_Page* page);
    pdsdk::forms::WidgetInfo WidgetAt(PageImpl* page, double x, double y) const;
    // The focused widget when it is on this page; null annot otherwise.
    pdsdk::forms::WidgetInfo FocusedOn(PageImpl* page) const;

    void Focus(PageImpl* page, const pdsdk::forms::WidgetInfo& widget);
    // The caret places of the focused text widget as its appearance shows the editor's text.
    std::vector<pdsdk::forms::CaretLine> CaretStops(const pdsdk::forms::WidgetInfo& widget) const;
    void ClearFocus();
    // Moves the focus along the page's tab order; false when the page has no stop.
    bool Tab(PageImpl* page, int step);
    bool StepChoice(PageImpl* page, const pdsdk::forms::WidgetInfo& widget, int step);
    // A press while the focused combo box's list is open closes the list and chooses the
    // option under it; true when the press was on the list or the field itself.
    bool PressOnDropDown(PageImpl* page, fz_point point);
    // A press on a list box chooses the option of its row.
    void ChooseListRow(PageImpl* page, const pdsdk::forms::WidgetInfo& widget, fz_point point);
    // A press on a combo box opens its list (a press while it is open closes it, above); an
    // editable one opens it only from the arrow square at its right end.
    void OpenDropDown(PageImpl* page, const pdsdk::forms::WidgetInfo& widget, fz_point point);
    void CloseDropDown(const pdsdk::forms::WidgetInfo& widget);
    // The selected text of the focused text widget as page-space rectangles, one a line.
    std::vector<fz_rect> SelectedTextRects(const pdsdk::forms::WidgetInfo& widget) const;
    // Writes a value (or the editor's text) into the field and tells the caller.
    bool Store(PageImpl* page, const pdsdk::forms::WidgetInfo& widget, const std::u16string& value);
    void Changed(const pdsdk::forms::WidgetInfo& widget);
    void Invalidate(const fz_rect& rect);
    void SetCursor(int kind);

    DocumentImpl* document_;
    PDSDK_FormFillInfo info_;
    IPDF_Page* currentPage_ = nullptr;  // passed back to the caller, never used to reach a page
    IPDF_Page* focusPage_ = nullptr;    // cleared before its page closes
    pdsdk::PdfObjPtr focusWidget_;
    pdsdk::PdfObjPtr pressedWidget_;
    pdsdk::forms::FieldEditor editor_;
    bool dropDownOpen_ = false;  // the focused combo box shows its list
    pdsdk::forms::Highlight highlight_;
};
