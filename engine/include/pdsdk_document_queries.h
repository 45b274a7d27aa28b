// What the program reads from a document beyond IPDF_Document: the Keywords entry of its
// Info, its optional-content groups (layers) with their visibility in what the engine
// draws, and whether its file had to be repaired to be read. Texts are UTF-8; a text is
// copied into the caller's buffer (size bytes, terminating 0 included, cut when too long)
// and its full length in bytes is returned. Also the check of a page tree a window's load
// left for after its first page is shown.
#pragma once

#include "pdsdk_types.h"

class IPDF_Document;

// The Keywords of the document's Info; 0 (and an empty buffer) when it has none.
PDSDK_EXPORT int PDSDK_GetDocumentKeywords(IPDF_Document* document, char* buffer, int size);

// 1 when the document's file was damaged (its cross-reference table missing or wrong, or its
// page tree lost or broken so that its pages were found by their page objects) and the engine
// rebuilt it from what it could find: objects, pages among them, may be missing, and writing
// the document replaces the file with only what was found. 0 otherwise, and for a document
// made in memory.
PDSDK_EXPORT int PDSDK_WasDocumentRepaired(IPDF_Document* document);

// Loads of the document from now on take a page tree whose counts vouch for it as they say,
// leaving the pages' object streams unread, so that a window shows the first page of a long
// file as soon as a short one's. Page operations, saves and the document tools read the rest
// first; the window calls PDSDK_FinishPageTreeCheck once its first page is shown.
PDSDK_EXPORT void PDSDK_DeferPageTreeCheck(IPDF_Document* document);

// Reads the rest of the page tree a load left unread and repairs it as the load would have.
// 1 when that changed the document's pages (their number or order): the views lay them out
// again; 0 otherwise.
PDSDK_EXPORT int PDSDK_FinishPageTreeCheck(IPDF_Document* document);

// The optional-content groups of the document, in the order of its default configuration;
// 0 for a document without any.
PDSDK_EXPORT int PDSDK_CountLayers(IPDF_Document* document);
// The group's name; 0 for an index out of range.
PDSDK_EXPORT int PDSDK_GetLayerName(IPDF_Document* document, int index, char* buffer, int size);
// 1 while the group's content is drawn, 0 while it is hidden; -1 for an index out of range.
PDSDK_EXPORT int PDSDK_IsLayerVisible(IPDF_Document* document, int index);
// Shows or hides the group's content in pages loaded from now on (pages already loaded keep
// what they recorded). The file is not changed. 1 when done, 0 for an index out of range.
PDSDK_EXPORT int PDSDK_SetLayerVisible(IPDF_Document* document, int index, int visible);
