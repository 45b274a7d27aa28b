// The key and button numbers that tools, handlers and form filling receive: virtual-key
// codes and the mouse-message flag bits. The page view translates Qt's events into them once.
#pragma once

#include <Qt>

#include <cstdint>

enum VirtualKey : uint32_t {
    kVkBack = 0x08,
    kVkTab = 0x09,
    kVkReturn = 0x0D,
    kVkShift = 0x10,
    kVkControl = 0x11,
    kVkMenu = 0x12,
    kVkEscape = 0x1B,
    kVkSpace = 0x20,
    kVkPrior = 0x21,
    kVkNext = 0x22,
    kVkEnd = 0x23,
    kVkHome = 0x24,
    kVkLeft = 0x25,
    kVkUp = 0x26,
    kVkRight = 0x27,
    kVkDown = 0x28,
    kVkInsert = 0x2D,
    kVkDelete = 0x2E,
    kVkNumpad0 = 0x60,
    kVkMultiply = 0x6A,
    kVkAdd = 0x6B,
    kVkSubtract = 0x6D,
    kVkDecimal = 0x6E,
    kVkDivide = 0x6F,
    kVkF1 = 0x70,
    kVkF11 = 0x7A,
};

enum MouseFlag : uint32_t {
    kMkLButton = 0x01,
    kMkRButton = 0x02,
    kMkShift = 0x04,
    kMkControl = 0x08,
    kMkMButton = 0x10,
};

// The virtual key of a Qt key; 0 for keys without one.
uint32_t ToVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers);
// The flag word of a mouse message from the buttons held and the modifiers.
uint32_t ToMouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
