// Matrices and bitmaps.
#include "pdsdk.h"
#include "implementation/dibitmap.h"
#include "implementation/image_file.h"
#include "implementation/matrix.h"
#include "core/text_encoding.h"

// The six values keep their order, so 1, 0, 0, 1, 10, 20 makes a matrix that moves points by 10
// and 20.
PDSDK_EXPORT IPDF_Matrix* PDSDK_NewMatrix(float a, float b, float c, float d, float e, float f) {
    return new MatrixImpl(fz_make_matrix(a, b, c, d, e, f));
}

PDSDK_EXPORT IPDF_DIBitmap* PDSDK_NewDIBitmap(int type, int width, int height) {
    return EngineBitmap::Create(type, width, height);
}

PDSDK_EXPORT IPDF_DIBitmap* PDSDK_LoadDIBitmap(const char16_t* path) {
    // A null path answers null here, before the UTF-8 conversion is given it.
    if (!path)
        return nullptr;
    return pdsdk::LoadBitmapFile(pdsdk::Utf16ToUtf8(path));
}
