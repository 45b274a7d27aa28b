// BitmapDevice: draws on the engine bitmap attached last.
#pragma once

#include "implementation/render/device_common.h"

class BitmapDevice : public pdsdk::CommonDevice<IPDF_FxgeDevice> {
public:
    void Release() override { delete this; }
    int AttachBitmap(IPDF_DIBitmap* bitmap) override;
    int SetPixel(int x, int y, uint32_t argb, int alphaFlag) override;
    int FillRect(const IntRect& rect, uint32_t argb, int alphaFlag) override;
};
