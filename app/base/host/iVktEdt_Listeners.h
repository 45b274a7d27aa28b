// The listener interfaces the host broadcasts to. Each broadcast calls the same operation on
// every registered listener of its kind, in registration order, with its arguments unchanged.
#pragma once

#include <cstdint>
#include <vector>

#include "pdsdk_types.h"

class IPDF_Document;
class iVktEdt_Document;

using PageIndexArray = std::vector<uint32_t>;

// The page indexes first, first + 1, ... of count pages.
inline PageIndexArray PageIndexRun(int first, int count) {
    PageIndexArray pages;
    for (int page = first; page < first + count; ++page)
        pages.push_back(static_cast<uint32_t>(page));
    return pages;
}

// Page operations of a document, each told before and after it runs.
class iVktEdt_PageOpListener {
public:
    virtual void OnBeforeInsertPages(iVktEdt_Document* document, int position, int count) = 0;
    virtual void OnAfterInsertPages(iVktEdt_Document* document, int position, int count) = 0;
    virtual void OnBeforeDeletePages(iVktEdt_Document* document, int first, int count) = 0;
    virtual void OnAfterDeletePages(iVktEdt_Document* document, int first, int count) = 0;
    virtual void OnBeforeReplacePages(iVktEdt_Document* document, int first, IPDF_Document* source,
                                      const PageIndexArray& pages) = 0;
    virtual void OnAfterReplacePages(iVktEdt_Document* document, int first, IPDF_Document* source,
                                     const PageIndexArray& pages) = 0;
    virtual void OnBeforeMovePage(iVktEdt_Document* document, int from, int to) = 0;
    virtual void OnAfterMovePage(iVktEdt_Document* document, int from, int to) = 0;
    virtual void OnBeforeRotatePage(iVktEdt_Document* document, int page, int rotation) = 0;
    virtual void OnAfterRotatePage(iVktEdt_Document* document, int page, int rotation) = 0;
    virtual void OnBeforeSetPageBoxes(iVktEdt_Document* document, int page, const PageRect* mediaBox,
                                      const PageRect* cropBox) = 0;
    virtual void OnAfterSetPageBoxes(iVktEdt_Document* document, int page, const PageRect* mediaBox,
                                     const PageRect* cropBox) = 0;
    virtual void OnBeforeExtractPages(iVktEdt_Document* document, const PageIndexArray& pages,
                                      IPDF_Document* target) = 0;
    virtual void OnAfterExtractPages(iVktEdt_Document* document, const PageIndexArray& pages,
                                     IPDF_Document* target) = 0;
    // The shell never fires the next two nor the query below; listeners that send them give
    // them meaning of their own.
    virtual void OnListenerPageEvent(iVktEdt_Document* document, intptr_t a, intptr_t b) = 0;
    virtual void RebuildAndRelayout(iVktEdt_Document* document, intptr_t a, intptr_t b) = 0;
    virtual void OnBeforeMovePages(iVktEdt_Document* document, int target, const PageIndexArray& pages) = 0;
    virtual void OnAfterMovePages(iVktEdt_Document* document, int target, const PageIndexArray& pages) = 0;
    virtual void OnListenerPageQuery(iVktEdt_Document* document, intptr_t a, intptr_t b, intptr_t c,
                                     intptr_t d) = 0;
    virtual ~iVktEdt_PageOpListener() = default;
};

class iVktEdt_PageViewListener {
public:
    virtual void OnCurrentPageChanged(int pageIndex) = 0;
    virtual void OnPagesChanged(iVktEdt_Document* document, const PageIndexArray& pages) = 0;
    virtual ~iVktEdt_PageViewListener() = default;
};

// Document-window events. The three reserved positions keep the later ones in place; the shell
// never calls them.
class iVktEdt_DocFrameListener {
public:
    virtual void OnViewActivated(iVktEdt_Document* document) = 0;
    virtual void OnDocDeactivated(iVktEdt_Document* document) = 0;
    virtual void Reserved2(iVktEdt_Document*) {}
    virtual void Reserved3(iVktEdt_Document*) {}
    virtual void Reserved4(iVktEdt_Document*) {}
    virtual void OnDocumentClosing(iVktEdt_Document* document) = 0;
    virtual void OnBeforeSave(iVktEdt_Document* document) = 0;
    virtual void OnAfterSave(iVktEdt_Document* document) = 0;
    virtual ~iVktEdt_DocFrameListener() = default;
};

// Choices of the text toolbar. The shell never broadcasts strike-out, the spacings or other
// formats; those operations belong to the listeners.
class iVktEdt_TextFormatListener {
public:
    virtual void OnTextFontChanged(int fontIndex) = 0;
    virtual void OnTextSizeChanged(float size) = 0;
    virtual void OnTextLayoutChoice(int choice) = 0;
    virtual void OnItalicChanged(int on) = 0;
    virtual void OnBoldChanged(int on) = 0;
    virtual void OnUnderlineChanged(int on) = 0;
    virtual void OnStrikeoutChanged(int) {}
    virtual void OnTextColorChanged(uint32_t bgr) = 0;
    virtual void OnTextStepChoice(int choice) = 0;
    virtual void OnCharSpacingChanged(int) {}
    virtual void OnWordSpacingChanged(int) {}
    virtual void OnLineSpacingChanged(int) {}
    virtual void OnOtherFormatChanged(int) {}
    virtual void OnTextDefaultFontChanged(int fontIndex) = 0;
    virtual ~iVktEdt_TextFormatListener() = default;
};

class iVktEdt_TabListener {
public:
    virtual void OnTabChanged(int tabId) = 0;
    virtual ~iVktEdt_TabListener() = default;
};

class iVktEdt_SignatureListener {
public:
    virtual void OnSignatureChosen(const char16_t* path) = 0;
    virtual ~iVktEdt_SignatureListener() = default;
};
