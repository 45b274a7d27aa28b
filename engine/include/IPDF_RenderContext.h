// Drawing PDF content outside the viewer: render contexts that collect what is to be drawn,
// the two drawing devices, and the progressive renderer that draws in pausable steps.
#pragma once

#include <cstdint>

#include "pdsdk_types.h"

class IPDF_Page;
class IPDF_Matrix;
class IPDF_DIBitmap;
class IPDF_FormObject;
class IPDF_PauseHandler;

// RenderOptionRecord::colorMode.
enum PDSDK_RenderColorMode : uint32_t {
    kRenderColorNormal = 0,
    kRenderColorGray = 1,      // colours become grey levels
    kRenderColorTwoColor = 2,  // grey levels run from the foreground to the background colour
    kRenderColorAlpha = 3,     // colours pass unchanged
};

// RenderOptionRecord::flags (the word replaces the defaults in full).
enum PDSDK_RenderFlag : uint32_t {
    kRenderClearType = 0x1,
    kRenderForceDownsample = 0x4,
    kRenderPrintPreview = 0x8,              // drawing for paper: annotations show by their print flag
    kRenderLimitedImageCache = 0x80000000,  // trim the page's decoded images to the cache limit after a render
};

// The pixels a drawing device over caller-owned memory draws on: rows from the top, in one
// of the IPDF_DIBitmap types (kBitmapRgb32 and kBitmapArgb match a QImage's RGB32 and ARGB32).
struct PDSDK_DeviceContext {
    uint8_t* buffer;
    int width;
    int height;
    int pitch;
    int bitmapType;
};

// Either drawing device; what a progressive renderer draws on.
class IPDF_Device {
public:
    virtual ~IPDF_Device() = default;
};

// Collects one layer (a page's objects or a form's) and renders it into a bitmap, followed
// by the annotations of the page it was last given.
class IPDF_RenderContext {
public:
    virtual void Release() = 0;
    // Starts the layer list with the objects of the form under the matrix, unless a list exists.
    virtual void AddFormLayer(IPDF_FormObject* form, IPDF_Matrix* matrix) = 0;
    // Makes page the context's page; starts the layer list with the page's objects under the
    // matrix, unless a list exists.
    virtual void AddPageLayer(IPDF_Page* page, IPDF_Matrix* matrix) = 0;
    // Renders the layers into target, then the page's annotations under annotMatrix; the layer
    // list is used up. Draws nothing when no layer was added since the last render.
    virtual void RenderToBitmap(IPDF_DIBitmap* target, IPDF_Matrix* annotMatrix, const RenderOptionRecord& options) = 0;
    virtual ~IPDF_RenderContext() = default;
};

// Draws on the engine bitmap attached last. Colours are 0xAARRGGBB; alphaFlag is reserved
// (callers pass 0). Rectangles are left, top, right, bottom in device pixels.
class IPDF_FxgeDevice : public IPDF_Device {
public:
    virtual void Release() = 0;
    virtual int AttachBitmap(IPDF_DIBitmap* bitmap) = 0;
    virtual int SetPixel(int x, int y, uint32_t argb, int alphaFlag) = 0;
    virtual int FillRect(const IntRect& rect, uint32_t argb, int alphaFlag) = 0;
    // A one-pixel line.
    virtual int DrawLine(float x1, float y1, float x2, float y2, uint32_t argb, int fillMode, int alphaFlag) = 0;
    // blendType: 0 normal, 1-11 the separable blend modes, 21-24 hue, saturation, colour, luminosity.
    virtual void DrawBitmap(IPDF_DIBitmap* bitmap, int left, int top, int blendType) = 0;
    virtual int StartRendering() = 0;
    virtual void EndRendering() = 0;
    virtual void SaveState() = 0;
    // Back to the last saved clip; keepSaved leaves that state saved for another restore.
    virtual void RestoreState(int keepSaved) = 0;
    // Narrows the clip to the rectangle.
    virtual int SetClipRect(const IntRect& rect) = 0;
    ~IPDF_FxgeDevice() override = default;
};

// Draws on pixels the caller owns (the program wraps a QImage's buffer).
class IPDF_WindowsDevice : public IPDF_Device {
public:
    virtual void Release() = 0;
    // One call per device object. The pixels must outlive the device.
    virtual int AttachDC(const PDSDK_DeviceContext* dc) = 0;
    virtual int DrawLine(float x1, float y1, float x2, float y2, uint32_t argb, int fillMode, int alphaFlag) = 0;
    virtual void DrawBitmap(IPDF_DIBitmap* bitmap, int left, int top, int blendType) = 0;
    virtual int StartRendering() = 0;
    virtual void EndRendering() = 0;
    virtual void SaveState() = 0;
    virtual void RestoreState(int keepSaved) = 0;
    virtual int SetClipRect(const IntRect& rect) = 0;
    // A new borrowed bitmap over the device's pixels (the caller releases it); null before AttachDC.
    virtual IPDF_DIBitmap* GetBitmap() = 0;
    // A path in device pixels; fillMode 0 no fill, 1 even-odd, 2 non-zero winding.
    virtual int DrawPolygon(const PathPoint* points, int count, int lineWidth, uint32_t strokeArgb, uint32_t fillArgb,
                            int fillMode) = 0;
    // kind 1: solid, one pixel wide; kind 5: width x 1.33333 x scale, dashed by dashStyle 1-6
    // (others solid); other kinds draw nothing. A null matrix is the identity.
    virtual int DrawStyledLine(FloatPoint from, FloatPoint to, uint32_t argb, int scale, int kind, int dashStyle,
                               int reserved1, int reserved2, int reserved3, float width, IPDF_Matrix* matrix) = 0;
    virtual int DrawStyledPolyline(const FloatPoint* const* points, int count, uint32_t argb, int scale, int kind,
                                   int dashStyle, int reserved1, int reserved2, int reserved3, float width,
                                   IPDF_Matrix* matrix) = 0;
    ~IPDF_WindowsDevice() override = default;
};

// IPDF_ProgressiveRenderer::GetStatus.
enum PDSDK_RenderStatus : int {
    kRenderReady = 0,
    kRenderToBeContinued = 1,
    kRenderDone = 2,
    kRenderFailed = 3,
};

// Renders a render context's layers onto a device in steps; between steps the pause
// handler decides whether control returns to the caller. The context and device must stay
// alive until the rendering is done, has failed or is stopped.
class IPDF_ProgressiveRenderer {
public:
    virtual void Release() = 0;
    virtual int GetStatus() = 0;
    // Succeeds only from Ready; dropObjects is passed through and changes nothing here.
    virtual void Start(IPDF_RenderContext* context, IPDF_Device* device, const RenderOptionRecord& options,
                       IPDF_PauseHandler* pause, int dropObjects) = 0;
    virtual void StartOnBitmap(IPDF_RenderContext* context, IPDF_Device* device, const RenderOptionRecord& options,
                               IPDF_PauseHandler* pause, int dropObjects) = 0;
    virtual void Continue(IPDF_PauseHandler* pause) = 0;
    // Abandons the rendering and returns to Ready.
    virtual void Stop() = 0;
    virtual ~IPDF_ProgressiveRenderer() = default;
};
