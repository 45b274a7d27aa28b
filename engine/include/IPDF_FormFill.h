// Form filling on one document: mouse and key input over a page edits its interactive form
// fields, the environment asks its caller to repaint, and DrawPage draws the form controls
// over a rendered page. JavaScript never runs.
#pragma once

#include <cstdint>

class IPDF_Page;
class IPDF_DIBitmap;

// A local time as eight 16-bit values.
struct PDSDK_SystemTime {
    uint16_t year;
    uint16_t month;
    uint16_t dayOfWeek;
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint16_t milliseconds;
};

// The caller's callbacks; copied at creation. Any callback may be null.
struct PDSDK_FormFillInfo {
    int version;  // must be 1
    void* userData;
    // A page-space rectangle of page needs repainting (left, top, right, bottom).
    void (*Invalidate)(void* userData, IPDF_Page* page, double left, double top, double right, double bottom);
    // A field value changed.
    void (*OnChange)(void* userData);
    // The pointer is over something that wants this cursor (PDSDK_FormCursor).
    void (*SetCursor)(void* userData, int cursorKind);
    // The local time for date scripts; unused while scripts do not run.
    PDSDK_SystemTime (*GetLocalTime)(void* userData);
};

// A caret line in page space: its top and its bottom point.
struct PDSDK_FormCaret {
    double topX;
    double topY;
    double bottomX;
    double bottomY;
};

enum PDSDK_FormCursor : int {
    kFormCursorArrow = 0,
    kFormCursorIBeam = 3,
    kFormCursorHand = 5,
};

// Field kinds of GetFieldTypeAtPoint and SetHighlightColor.
enum PDSDK_FormFieldKind : int {
    kFormFieldUnknown = 0,
    kFormFieldPushButton = 1,
    kFormFieldCheckBox = 2,
    kFormFieldRadioButton = 3,
    kFormFieldComboBox = 4,
    kFormFieldListBox = 5,
    kFormFieldText = 6,
    kFormFieldSignature = 7,
};

// Event flags of the mouse and key operations.
enum PDSDK_FormEventFlags : int {
    kFormEventShift = 1,
    kFormEventControl = 2,
    kFormEventAlt = 4,
};

class IPDF_FormFill {
public:
    virtual void Release() = 0;
    virtual int CountFields() = 0;
    // Pages are announced before input or drawing and withdrawn before they are released.
    virtual void OnAfterLoadPage(IPDF_Page* page) = 0;
    virtual void OnBeforeClosePage(IPDF_Page* page) = 0;
    // The kind of the field at a page-space point; -1 when there is none.
    virtual int GetFieldTypeAtPoint(IPDF_Page* page, double x, double y) = 0;
    // For a writable text field with a date format script: copies the format ("yy/m/d" when
    // the script names none) and the field's value into the two buffers, each terminated,
    // and answers 1. 0 for other fields, -1 when there is no field at the point.
    virtual int GetDateFormatAtPoint(IPDF_Page* page, double x, double y, char16_t* format, int formatLength,
                                     char16_t* value, int valueLength) = 0;
    // Sets the value of the field at the point and renews its appearance; 1 when a field
    // was found.
    virtual int SetFieldTextAtPoint(IPDF_Page* page, double x, double y, const char16_t* text) = 0;
    virtual int HasFocus() = 0;
    virtual int OnMouseMove(IPDF_Page* page, int flags, double x, double y) = 0;
    virtual int OnLButtonDown(IPDF_Page* page, int flags, double x, double y) = 0;
    virtual int OnLButtonUp(IPDF_Page* page, int flags, double x, double y) = 0;
    // Virtual-key codes: Tab, Enter, Escape, Delete, Home, End and the arrows.
    virtual int OnKeyDown(IPDF_Page* page, int keyCode, int flags) = 0;
    virtual int OnKeyUp(IPDF_Page* page, int keyCode, int flags) = 0;
    // Typed UTF-16 code units; 8 is Backspace, other control characters are ignored.
    virtual int OnChar(IPDF_Page* page, int charCode, int flags) = 0;
    virtual int KillFocus() = 0;
    // Where the caret of the focused field stands, on the page that has the focus, as the
    // field's text is laid out in its appearance: 1 and the line filled when the focused
    // field takes typed text, else 0. A press in the field places the caret at the nearest
    // character boundary; Left, Right, Home, End (and Up, Down in a multi-line field) move it.
    virtual int GetCaretLine(PDSDK_FormCaret* caret) = 0;
    // Draws the page's form controls, their highlight and the date markers into the bitmap,
    // the page placed at (startX, startY, width, height) and turned by rotation quarter turns.
    virtual void DrawPage(IPDF_Page* page, IPDF_DIBitmap* bitmap, int startX, int startY, int width, int height,
                          int rotation) = 0;
    virtual void DrawPageOnDevice(IPDF_Page* page, IPDF_DIBitmap* bitmap, int rotation) = 0;
    // Kind 0 sets all six highlighted kinds (1 to 6); colour 0x00BBGGRR.
    virtual void SetHighlightColor(int fieldKind, uint32_t color) = 0;
    virtual void SetHighlightAlpha(uint8_t alpha) = 0;
    virtual void RemoveHighlight() = 0;
    virtual ~IPDF_FormFill() = default;
};
