/*
 * Translates Qt key and mouse state into the numeric codes of Windows messages, without keeping
 * any state. A key is tried against the keypad rules first, then the named keys, then the ranges
 * computed by offset, and gives 0 if nothing fits. Mouse flags are gathered independently, one bit
 * for each button or modifier tested.
 */
#include "view/InputCodes.h"

namespace {

struct KeyPair {
    int qtKey;
    uint32_t virtualKey;
};

// Backtab shares the code of Tab, and Enter that of Return, so the virtual key alone does not tell
// them apart.
constexpr KeyPair kNamedKeys[] = {
    {Qt::Key_Backspace, kVkBack}, {Qt::Key_Tab, kVkTab},     {Qt::Key_Backtab, kVkTab},     {Qt::Key_Return, kVkReturn},
    {Qt::Key_Enter, kVkReturn},   {Qt::Key_Shift, kVkShift}, {Qt::Key_Control, kVkControl}, {Qt::Key_Alt, kVkMenu},
    {Qt::Key_Escape, kVkEscape},  {Qt::Key_Space, kVkSpace}, {Qt::Key_PageUp, kVkPrior},    {Qt::Key_PageDown, kVkNext},
    {Qt::Key_End, kVkEnd},        {Qt::Key_Home, kVkHome},   {Qt::Key_Left, kVkLeft},       {Qt::Key_Up, kVkUp},
    {Qt::Key_Right, kVkRight},    {Qt::Key_Down, kVkDown},   {Qt::Key_Insert, kVkInsert},   {Qt::Key_Delete, kVkDelete},
};

constexpr KeyPair kKeypadKeys[] = {
    {Qt::Key_Asterisk, kVkMultiply}, {Qt::Key_Plus, kVkAdd},      {Qt::Key_Minus, kVkSubtract},
    {Qt::Key_Period, kVkDecimal},    {Qt::Key_Comma, kVkDecimal}, {Qt::Key_Slash, kVkDivide},
};

}  // namespace

uint32_t ToVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    // On the keypad, digits and operators have codes of their own: Key_5 gives 0x60 + 5 = 0x65,
    // but 0x35 without the modifier. Other keypad keys, such as Enter and the arrows, fall through
    // to the named table.
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return kVkNumpad0 + static_cast<uint32_t>(qtKey - Qt::Key_0);
        for (const KeyPair& pair : kKeypadKeys) {
            if (pair.qtKey == qtKey)
                return pair.virtualKey;
        }
    }
    for (const KeyPair& pair : kNamedKeys) {
        if (pair.qtKey == qtKey)
            return pair.virtualKey;
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return static_cast<uint32_t>(qtKey);  // the same numbers as their virtual keys
    // Function keys are consecutive in both numberings: F5 gives 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return kVkF1 + static_cast<uint32_t>(qtKey - Qt::Key_F1);
    return 0;
}

uint32_t ToMouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    uint32_t flags = 0;
    // The bits add up: the left button held with Control gives 0x01 | 0x08 = 0x09.
    if (buttons & Qt::LeftButton)
        flags |= kMkLButton;
    if (buttons & Qt::RightButton)
        flags |= kMkRButton;
    if (buttons & Qt::MiddleButton)
        flags |= kMkMButton;
    if (modifiers & Qt::ShiftModifier)
        flags |= kMkShift;
    if (modifiers & Qt::ControlModifier)
        flags |= kMkControl;
    return flags;
}
