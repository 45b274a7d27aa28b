// The listener interfaces the host broadcasts to. Each broadcast calls the same operation on
// every registered listener of its kind, in registration order, with its arguments unchanged.
#pragma once

#include <cstdint>
#include <vector>

#include "pdsdk_types.h"

class IPDF_Document;
class DocumentInterface;

using PageIndexArray = std::vector<uint32_t>;

// The page indexes first, first + 1, ... of count pages.
inline PageIndexArray PageIndexRun(int first, int count) {
    PageIndexArray pages;
    for (int page = first; page < first + count; ++page)
        pages.push_back(static_cast<uint32_t>(page));
    return pages;
}

// Page operations of a document, each told before and after it runs.
class PageOperationListener {
public:
    virtual void OnBeforeInsertPages(DocumentInterface* document, int position, int count) = 0;
    virtual void OnAfterInsertPages(DocumentInterface* document, int position, int count) = 0;
    virtual void OnBeforeDeletePages(DocumentInterface* document, int first, int count) = 0;
    virtual void OnAfterDeletePages(DocumentInterface* document, int first, int count) = 0;
    virtual void OnBeforeReplacePages(DocumentInterface* document, int first, IPDF_Document* source,
                                      const PageIndexArray& pages) = 0;
    virtual void OnAfterReplacePages(DocumentInterface* document, int first, IPDF_Document* source,
                                     const PageIndexArray& pages) = 0;
    virtual void OnBeforeMovePage(DocumentInterface* document, int from, int to) = 0;
    virtual void OnAfterMovePage(DocumentInterface* document, int from, int to) = 0;
    virtual void OnBeforeRotatePage(DocumentInterface* document, int page, int rotation) = 0;
    virtual void OnAfterRotatePage(DocumentInterface* document, int page, int rotation) = 0;
    virtual void OnBeforeSetPageBoxes(DocumentInterface* document, int page, const PageRect* mediaBox,
                                      const PageRect* cropBox) = 0;
    virtual void OnAfterSetPageBoxes(DocumentInterface* document, int page, const PageRect* mediaBox,
                                     const PageRect* cropBox) = 0;
    virtual void OnBeforeExtractPages(DocumentInterface* document, const PageIndexArray& pages,
                                      IPDF_Document* target) = 0;
    virtual void OnAfterExtractPages(DocumentInterface* document, const PageIndexArray& pages,
                                     IPDF_Document* target) = 0;
    // The shell never fires the next two nor the query below; listeners that send them give
    // them meaning of their own.
    virtual void OnListenerPageEvent(DocumentInterface* document, intptr_t a, intptr_t b) = 0;
    virtual void RebuildAndRelayout(DocumentInterface* document, intptr_t a, intptr_t b) = 0;
    virtual void OnBeforeMovePages(DocumentInterface* document, int target, const PageIndexArray& pages) = 0;
    virtual void OnAfterMovePages(DocumentInterface* document, int target, const PageIndexArray& pages) = 0;
    virtual void OnListenerPageQuery(DocumentInterface* document, intptr_t a, intptr_t b, intptr_t c, intptr_t d) = 0;
    virtual ~PageOperationListener() = default;
};

class PageViewListener {
public:
    virtual void OnCurrentPageChanged(int pageIndex) = 0;
    virtual void OnPagesChanged(DocumentInterface* document, const PageIndexArray& pages) = 0;
    virtual ~PageViewListener() = default;
};

// Document-window events. The three reserved positions keep the later ones in place; the shell
// never calls them.
class DocumentFrameListener {
public:
    virtual void OnViewActivated(DocumentInterface* document) = 0;
    virtual void OnDocDeactivated(DocumentInterface* document) = 0;
    virtual void Reserved2(DocumentInterface*) {}
    virtual void Reserved3(DocumentInterface*) {}
    virtual void Reserved4(DocumentInterface*) {}
    virtual void OnDocumentClosing(DocumentInterface* document) = 0;
    virtual void OnBeforeSave(DocumentInterface* document) = 0;
    virtual void OnAfterSave(DocumentInterface* document) = 0;
    virtual ~DocumentFrameListener() = default;
};

// Choices of the text toolbar. The shell never broadcasts strike-out, the spacings or other
// formats; those operations belong to the listeners.
class TextFormatListener {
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
    virtual ~TextFormatListener() = default;
};

class TabListener {
public:
    virtual void OnTabChanged(int tabId) = 0;
    virtual ~TabListener() = default;
};

class SignatureListener {
public:
    virtual void OnSignatureChosen(const char16_t* path) = 0;
    virtual ~SignatureListener() = default;
};
