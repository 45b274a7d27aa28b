// The hue arithmetic of the appearance colour picker.
#pragma once

#include <cstdint>

// An opaque colour (0xAARRGGBB) of full saturation for a hue in degrees (taken modulo 360),
// in integer steps.
uint32_t HueToColor(int hue);
// The hue of a colour in whole degrees, 0..359; 0 for a grey.
int HueOfColor(uint32_t argb);
// The hue for a point of the picker's bar: 0 left of it, 359 from its right end on.
int HueFromBarX(int x);
// The knob's left edge for a hue.
int KnobLeftForHue(int hue);
