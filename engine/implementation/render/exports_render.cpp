// Render contexts, drawing devices and the progressive renderer.
#include "pdsdk.h"
#include "implementation/render/fxge_device.h"
#include "implementation/render/progressive_renderer.h"
#include "implementation/render/render_context.h"
#include "implementation/render/windows_device.h"

// Each factory here allocates a new object per call and hands it to the caller.
PDSDK_EXPORT IPDF_RenderContext* PDSDK_NewRenderContext() { return new RenderContext; }

PDSDK_EXPORT IPDF_ProgressiveRenderer* PDSDK_NewProgressiveRenderer() { return new ProgressiveRenderer; }

// It has no bitmap yet: SetPixel and FillRect return 0 until AttachBitmap succeeds.
PDSDK_EXPORT IPDF_FxgeDevice* PDSDK_CreateFxgeDevice() { return new BitmapDevice; }

PDSDK_EXPORT IPDF_WindowsDevice* PDSDK_CreateWindowsDevice() { return new PixelBufferDevice; }
