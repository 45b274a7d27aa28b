// The functions the engine library exports, by family. Only functions the library defines
// are declared here.
#pragma once

#include <cstdint>

#include "pdsdk_types.h"

class IPDF_SysCallbacks;
class IPDF_Document;
class IPDF_Page;
class IPDF_Matrix;
class IPDF_DIBitmap;
class IPDF_RenderContext;
class IPDF_ProgressiveRenderer;
class IPDF_FxgeDevice;
class IPDF_WindowsDevice;
class IPDF_Viewer;
class IPDF_FormFill;
struct PDSDK_FormFillInfo;
class IPDF_XmlElement;
class IPDF_PageObject;
class IPDF_AndroidFontEnum;
class IPDF_Creator;
class IPDF_Signer;
class IPDF_Optimizer;
class IPDF_Combiner;
class IPDF_PhotoBookCreator;
struct PDSDK_PhotoBookLayout;
class IPDF_Annot;
class IPDF_AnnotList;
class IPDF_AttachmentMgr;
class IPDF_LogicalStructAnalyser;
class IPDF_ParaUndoItem;
class IPDF_InvoiceRecognizer;
struct PdfFreeTextState;

// Engine start and stop.
PDSDK_EXPORT int PDF_LoadSDK();
PDSDK_EXPORT void PDF_UnLoadSDK();
PDSDK_EXPORT IPDF_SysCallbacks* PDSDK_SetSysCallbacks(IPDF_SysCallbacks* callbacks);
PDSDK_EXPORT void* PDSDK_SetExtFontMapper(const char* fontFolder);
PDSDK_EXPORT void PDSDK_Log(const char* format, ...);
PDSDK_EXPORT void PDSDK_SetLogPath(const char* path, ...);
// Gives the calling thread, until it ends, an engine context of its own that shares no lock,
// resource store or glyph cache with other threads, so it draws text without waiting on them.
// For a worker that opens its own documents and hands back only plain data: call it before
// the thread's first engine call, and release everything the thread made with the engine
// before the thread ends. Answers 1 when the thread has its own context; 0 leaves it on the
// shared one, which works as before (the engine is stopped, or the context cannot be made).
PDSDK_EXPORT int PDSDK_UseOwnThreadContext();

// Documents and page dictionaries.
PDSDK_EXPORT IPDF_Document* PDSDK_NewDocument();
PDSDK_EXPORT void PDSDK_ReleaseDocument(IPDF_Document* document);
PDSDK_EXPORT PDSDK_Object* PDSDK_ClonePageHandler(PDSDK_Object* pageDict);
PDSDK_EXPORT void PDSDK_CopyPageHandler(PDSDK_Object* target, PDSDK_Object* source);
PDSDK_EXPORT void PDSDK_DestroyPageHandlerClone(PDSDK_Object* clone);

// Values.
PDSDK_EXPORT IPDF_Matrix* PDSDK_NewMatrix(float a, float b, float c, float d, float e, float f);
PDSDK_EXPORT IPDF_DIBitmap* PDSDK_NewDIBitmap(int type, int width, int height);
PDSDK_EXPORT IPDF_DIBitmap* PDSDK_LoadDIBitmap(const char16_t* path);

// Rendering, viewing, forms and XML.
PDSDK_EXPORT IPDF_RenderContext* PDSDK_NewRenderContext();
PDSDK_EXPORT IPDF_ProgressiveRenderer* PDSDK_NewProgressiveRenderer();
PDSDK_EXPORT IPDF_FxgeDevice* PDSDK_CreateFxgeDevice();
PDSDK_EXPORT IPDF_WindowsDevice* PDSDK_CreateWindowsDevice();
PDSDK_EXPORT IPDF_Viewer* PDSDK_NewViewer();
PDSDK_EXPORT IPDF_FormFill* PDSDK_NewFormFillEnvironment(IPDF_Document* document, PDSDK_FormFillInfo* info);
PDSDK_EXPORT IPDF_XmlElement* PDSDK_ParseXmlFromBuf(const char* buffer, int length);
PDSDK_EXPORT IPDF_XmlElement* PDSDK_NewXmlElement(const char* prefix, const char* tag);
PDSDK_EXPORT IPDF_PageObject* PDSDK_NewPageObjectFromXML(IPDF_XmlElement* element, IPDF_Page* page, float x, float y);
PDSDK_EXPORT IPDF_AndroidFontEnum* PDSDK_NewAndroidFontEnum();

// Annotations. A new free-standing annotation of the document from an "Annot" element under
// the root "Annots"; the caller owns it until IPDF_AnnotList::Append.
PDSDK_EXPORT IPDF_Annot* PDSDK_NewAnnotFromXML(IPDF_XmlElement* element, IPDF_Document* document);
// A manager of the document's embedded files, empty until Load; the caller releases it.
PDSDK_EXPORT IPDF_AttachmentMgr* PDSDK_CreateAttachmentMgr(IPDF_Document* document);
// A RichMedia annotation over rect (left, bottom, right, top) embedding the video or sound
// file at mediaPath; mimeType may be null ("video/mp4" or "audio/mp4").
PDSDK_EXPORT IPDF_Annot* PDSDK_AddRichMediaAnnot(IPDF_AnnotList* annots, const float* rect, const char16_t* mediaPath,
                                                 const char* mimeType, int isAudio);
// Makes the bitmap the poster of a RichMedia annotation; 1 when it was set.
PDSDK_EXPORT int PDSDK_SetRichMediaPoster(IPDF_Annot* annot, IPDF_DIBitmap* poster);
// The media kind (isSound) and the lower-case extension of a RichMedia annotation's file.
PDSDK_EXPORT int PDSDK_GetRichMediaInfo(PDSDK_Object* annotDict, int* isSound, char* extension, int extensionSize);
// The decoded length of a RichMedia annotation's file, -1 without one; copies the bytes
// when buffer holds bufferSize >= the length.
PDSDK_EXPORT int64_t PDSDK_GetRichMediaData(PDSDK_Object* annotDict, uint8_t* buffer, int64_t bufferSize);
// Frees a text box snapshot taken with IPDF_Annot::GetFreeTextState; null is harmless.
PDSDK_EXPORT void PDSDK_ReleaseFreeTextState(PdfFreeTextState* state);

// Structure. An analyser of one page's paragraphs, empty until Analyse; the caller releases it.
PDSDK_EXPORT IPDF_LogicalStructAnalyser* PDSDK_CreateLogicalStructAnalyser();
// Ends the block copy that IPDF_LogicalStructAnalyser::GetParagraphInfo hands out.
PDSDK_EXPORT void PDSDK_ReleaseParagraphBlock(void* blockCopy);

// Paragraphs. An undo item for a paragraph edit of the kind (0 to 20; null for 12 and above
// 20); the caller releases it.
PDSDK_EXPORT IPDF_ParaUndoItem* PDSDK_CreateParaUndoItem(int kind, unsigned reserved);

// Tools. An e-invoice recogniser with every field empty; the caller releases it.
PDSDK_EXPORT IPDF_InvoiceRecognizer* PDSDK_CreateFapiaoRecg();

// Hashes and ciphers.
PDSDK_EXPORT void PDSDK_MD5(const uint8_t* data, uint32_t size, uint8_t digest[16]);
PDSDK_EXPORT void PDSDK_SHA256(const uint8_t* data, uint32_t size, uint8_t digest[32]);
PDSDK_EXPORT void PDSDK_ArcFourCryptBlock(uint8_t* data, uint32_t size, const uint8_t* key, uint32_t keyLength);
PDSDK_EXPORT void PDSDK_AESEncrypt(void* state, uint32_t blockSize, const uint8_t* key, uint32_t keyLength,
                                   const uint8_t* iv, uint8_t* output, const uint8_t* input, uint32_t size);
PDSDK_EXPORT void PDSDK_AESDecrypt(void* state, uint32_t blockSize, const uint8_t* key, uint32_t keyLength,
                                   const uint8_t* iv, uint8_t* output, const uint8_t* input, uint32_t size);

// Saving.
PDSDK_EXPORT IPDF_Creator* PDSDK_NewCreator();

// Document tools. A signer with no sign information; an optimizer, and a combiner without
// document or inputs at 96 x 96 dpi; the caller releases each.
PDSDK_EXPORT IPDF_Signer* PDSDK_CreateSigner();
PDSDK_EXPORT IPDF_Optimizer* PDSDK_NewOptimizer();
PDSDK_EXPORT IPDF_Combiner* PDSDK_NewPDFCombinner();
PDSDK_EXPORT IPDF_PhotoBookCreator* PDSDK_CreatePhotoBookCreator();
// The rectangle of a photo-book cell (row by row from the top left, 0-based) on its page; 0
// when the layout leaves no room for cells.
PDSDK_EXPORT int PDSDK_PhotoBookCell(const PDSDK_PhotoBookLayout* layout, int cellOnPage, PageRect* cell);
// Where an image of that pixel size stands in a cell: fitted whole and centred.
PDSDK_EXPORT void PDSDK_PhotoBookFit(const PageRect* cell, int pixelWidth, int pixelHeight, float defaultAspect,
                                     PageRect* image);
