// Plain records and helpers shared by the engine's public interfaces.
#pragma once

#include <cstdint>

#if defined(PELCAROCORE_BUILD)
#define PDSDK_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define PDSDK_EXPORT extern "C"
#endif

// Wide strings crossing the engine boundary are UTF-16; byte strings are UTF-8.
using PDSDK_WChar = char16_t;

// An opaque object of the PDF object model (a page dictionary, for instance).
struct pdf_obj;
using PDSDK_Object = pdf_obj;

// Four floats in page space: left, bottom, right, top.
struct PageRect {
    float left;
    float bottom;
    float right;
    float top;
};

struct FloatPoint {
    float x;
    float y;
};

// Point kinds: 6 move to, 2 line to, 4 Bezier point; 1 is added to close the figure.
enum PathPointKind : int {
    kPathCloseFlag = 1,
    kPathLineTo = 2,
    kPathBezierTo = 4,
    kPathMoveTo = 6,
};

struct PathPoint {
    float x;
    float y;
    int kind;
};

struct ClipPointList {
    int count;
    PathPoint* points;
    int fillMode;
};

// Colour mode, background colour, foreground colour, render flags.
struct RenderOptionRecord {
    uint32_t colorMode;
    uint32_t backgroundColor;
    uint32_t foregroundColor;
    uint32_t flags;
};

struct IntPoint {
    int32_t x;
    int32_t y;
};

// Left, top, right, bottom.
struct IntRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// Left, bottom, right, top.
struct FloatRect {
    float left;
    float bottom;
    float right;
    float top;
};

struct FloatQuad {
    float x1, y1, x2, y2, x3, y3, x4, y4;
};

struct PDSDK_SignatureInfo {
    char16_t SignatureName[256];
    char16_t SigningTime[64];
    char16_t SignatureReason[256];
    char16_t SignatureLocation[256];
    char16_t SignatureSubFilter[64];
    char16_t SignatureFieldName[128];
    int32_t SignaturePageIndex;
    int8_t SignatureContentsState;
    // How the signature's /ByteRange covers the file (PDSDK_SignatureCoverage).
    int8_t SignatureCoverage;
    // What the updates appended after the signed revision change (PDSDK_SignatureLaterChange
    // bits); 0 when nothing follows it.
    int32_t SignatureLaterChanges;
    // For a certifying signature the changes it permits (PDSDK_CertificationPermission); 0 for
    // a signature that certifies nothing.
    int8_t SignatureCertification;
};

// What the updates after a signed revision change, one bit a kind.
enum PDSDK_SignatureLaterChange : int32_t {
    // Field values and their widgets, the form's own dictionary and field list.
    kLaterChangeFormFields = 1 << 0,
    // Signatures added or filled in.
    kLaterChangeSignatures = 1 << 1,
    // Comments and markup (annotations other than widgets).
    kLaterChangeAnnotations = 1 << 2,
    // What pages draw (content, resources, boxes, rotation) and the page tree.
    kLaterChangePages = 1 << 3,
    // The document information dictionary (beyond the modification date a save stamps) and the
    // XMP metadata.
    kLaterChangeDocumentInfo = 1 << 4,
    // Anything else: the catalog's other entries, objects no page or form names as above.
    kLaterChangeOther = 1 << 5,
};

// The /P of a certifying signature's DocMDP transform: what may change after certifying.
enum PDSDK_CertificationPermission : int8_t {
    kCertificationNone = 0,
    kCertificationNoChanges = 1,
    kCertificationFormFill = 2,
    kCertificationAnnotateAndFormFill = 3,
};

// What the bytes a signature covers say about the file. The range must start at 0, leave out
// exactly the /Contents string, and reach the end of the revision it signs; anything after
// that end is a later update of the file.
enum PDSDK_SignatureCoverage : int8_t {
    kCoverageUnknown = 0,
    // The range covers the whole file.
    kCoverageWholeFile = 1,
    // Later updates only fill form fields or add signatures.
    kCoverageLaterFormFillOnly = 2,
    // Later updates change the document beyond filling forms and signing.
    kCoverageChangedAfterSigning = 3,
    // The range does not start at 0, does not leave out exactly /Contents, or reaches past
    // the file's end.
    kCoverageBadRange = 4,
};

// Results of document loads.
enum PDSDK_LoadResult : int {
    kLoadSuccess = 0,
    kLoadCannotOpen = 1,
    kLoadNotPdf = 2,
    kLoadPassword = 3,
    kLoadUnsupportedSecurity = 4,
};
