// FormFiller: the page view's side of form filling. It makes the engine's form-fill
// environment for the view's document, registers the pages it is used on, passes presses,
// moves, keys and characters over fields to it, keeps which field has the keyboard, answers
// the engine's requests (repaint, changed, cursor, clock), draws the fields over the pages and
// opens the calendar of date fields. Filling needs the document's fill permission.
// JavaScript never runs. UI thread only.
#pragma once

#include <QPoint>
#include <QPointer>

#include <optional>
#include <string>
#include <unordered_set>

#include "base/engine/EngineHandle.h"
#include "view/forms/FieldDates.h"

class PdfView;
class FormDatePicker;
class IPDF_DIBitmap;
class IPDF_FormFill;
class IPDF_Page;
class PageViewItem;
class DocumentInterface;
struct PDSDK_SystemTime;

// The modifier word of the form-fill operations.
int ToFormFlags(Qt::KeyboardModifiers modifiers);

class FormFiller {
public:
    // The view and the document must outlive the filler.
    FormFiller(PdfView& view, DocumentInterface* document);
    ~FormFiller();
    FormFiller(const FormFiller&) = delete;
    FormFiller& operator=(const FormFiller&) = delete;

    // Made on first use; null without an engine document or when the engine refuses.
    IPDF_FormFill* GetFormFillEnvironment();
    // Pages are registered on first use; a page is withdrawn before it is released.
    void OnPageLoaded(IPDF_Page* page);
    void OnPageClosing(IPDF_Page* page);

    bool HasFormFields() const { return hasFormFields_; }
    bool HasFieldFocus();

    // A left press on the item at a client point while the Hand tool (or none) is current;
    // true when a field took it.
    bool OnFormFieldClick(PageViewItem* item, QPoint point, int modifiers);
    // Release and move while a field has the keyboard; true when they were handled here.
    bool OnFocusedButtonUp(QPoint point, int modifiers);
    bool OnFocusedMouseMove(QPoint point, int modifiers);
    // A move with no field focused, to let the engine choose the cursor; true when over a field.
    bool OnHover(QPoint point, int modifiers);
    // While a field has the keyboard: true when the key or character was used. Escape that
    // the field does not use removes the focus and counts as used.
    bool OnKeyDown(uint32_t key, int modifiers);
    bool OnKeyUp(uint32_t key, int modifiers);
    bool OnChar(char16_t character, int modifiers);
    // The cursor the engine asked for, while the document has fields.
    std::optional<Qt::CursorShape> Cursor() const;

    // A copy of the view bitmap with the fields of the visible pages drawn over it; null when
    // there is nothing to draw.
    EngineHandle<IPDF_DIBitmap> DrawFields(IPDF_DIBitmap* viewBitmap);

    // The calendar of a date field, opened below the click.
    void ShowDatePicker(PageViewItem* item, QPoint point, const std::u16string& format, const std::u16string& value);
    void OnDatePicked(const FieldDate& date);

private:
    static void OnFormInvalidate(void* self, IPDF_Page* page, double left, double top, double right, double bottom);
    static void OnFormChange(void* self);
    static void OnFormSetCursor(void* self, int kind);
    static PDSDK_SystemTime OnFormGetLocalTime(void* self);

    // The item's page, registered with the environment; null without one.
    IPDF_Page* RegisteredPage(PageViewItem* item);
    // The item that holds the focused field's page; drops the focus when that page is gone.
    PageViewItem* FocusItem();
    void DropFocus();
    // Shows the caret of the focused text field where the engine lays it out, or takes the
    // field's caret away when no text field has the keyboard.
    void ShowFieldCaret();
    // Whether the document lets fields be filled; asks once for the permission password, and
    // a signed document asks before its first change.
    bool MayFill();

    PdfView& view_;
    DocumentInterface* document_;
    IPDF_FormFill* formFill_ = nullptr;
    bool triedEnvironment_ = false;
    bool fieldsCounted_ = false;
    bool hasFormFields_ = false;
    bool passwordAsked_ = false;
    std::unordered_set<IPDF_Page*> registered_;
    // The focused field's page, known by its item's index and the page bound there.
    int focusIndex_ = -1;
    IPDF_Page* focusPage_ = nullptr;
    int formCursor_ = 0;
    bool showsCaret_ = false;
    int drawPasses_ = 0;
    // The date field whose calendar is open.
    int dateIndex_ = -1;
    IPDF_Page* datePage_ = nullptr;
    double dateX_ = 0;
    double dateY_ = 0;
    std::u16string dateFormat_;
    QPointer<FormDatePicker> picker_;
};
