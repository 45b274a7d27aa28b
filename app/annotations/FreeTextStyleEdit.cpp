/*
 * Sends one style change to the paragraph or to the annotation, depending on its kind.
 * ApplyStyleToText only makes the change: rebuilding the appearance and recording an undo step are
 * left to its caller. ApplyStyleToBox is such a caller, wrapping the change between two snapshots
 * of the box's state.
 */
#include "annotations/FreeTextStyleEdit.h"

#include "IPDF_Annot.h"
#include "IPDF_Paragraph.h"
#include "pdsdk_freetext_frame.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotUndo.h"
#include "annotations/tools/FreeTextFonts.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "document/UndoManager.h"
#include "ui/ThemeColor.h"
#include "view/PageViewItem.h"
#include "view/PermissionGate.h"

bool ApplyStyleToText(IPDF_Annot* annotation, int start, int end, const FreeTextStyleChange& change, FontList* fonts,
                      IPDF_Document* document) {
    IPDF_Paragraph* p = annotation ? annotation->GetParagraph() : nullptr;
    if (!p)
        return false;
    const int n = p->GetCharCount();
    using Kind = FreeTextStyleChange::Kind;
    // These kinds need characters to act on. The others belong to the box and work on an empty
    // text too, where the range is 0 to -1.
    const bool textKind = change.kind == Kind::kTextColor || change.kind == Kind::kFontFamily ||
                          change.kind == Kind::kFontSize || change.kind == Kind::kAlignment;
    if (textKind && (n < 1 || start > end))
        return false;
    switch (change.kind) {
    case Kind::kTextColor:
        // The paragraph takes red and blue in the opposite order from the change: 0x0000FF becomes
        // 0xFF0000.
        p->SetTextColor(start, end, theme_color::SwapRedBlue(static_cast<uint32_t>(change.color)), nullptr);
        // Text of one colour throughout: the default appearance (/DA) says so too, for readers
        // that lay the text out again from it. The frame keeps its own colour.
        if (start <= 0 && end >= n - 1)
            annotation->SetColor(change.color);
        break;
    case Kind::kBorderColor: PDSDK_SetFreeTextFrameColor(annotation, change.color); break;
    case Kind::kFillColor: annotation->SetInteriorColor(change.color); break;
    case Kind::kFontFamily: {
        // One font serves the whole range and is chosen by its first character; a start past the
        // end of the text is judged by the letter A.
        const char16_t c = start < n ? static_cast<char16_t>(p->GetChar(start)) : u'A';
        IPDF_Font* font = NamedFontFor(c, change.fontFamily, fonts, document);
        if (!font)
            return false;
        p->SetFont(start, end, font, nullptr);
        break;
    }
    case Kind::kFontSize: p->SetFontSize(start, end, change.number, nullptr); break;
    // Alignment ignores the given range and covers the whole text.
    case Kind::kAlignment: p->SetAlignment(0, n - 1, change.alignment, nullptr); break;
    case Kind::kOpacity: annotation->SetOpacity(change.opacity); break;
    // Rounds to the nearest whole width: 1.4 gives 1 and 1.5 gives 2.
    case Kind::kBorderWidth: annotation->SetBorderWidth(static_cast<int>(change.number + 0.5f)); break;
    default: return false;
    }
    return true;
}

bool ApplyStyleToBox(AppHost& host, PageViewItem* item, IPDF_Annot* annotation, const FreeTextStyleChange& change,
                     QWidget* parent) {
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    IPDF_Paragraph* paragraph = annotation ? annotation->GetParagraph() : nullptr;
    // The right is checked last, so no refusal is shown for a box that could not be changed
    // anyway.
    if (!document || !paragraph || !EnsureDocumentRight(document, DocumentRight::AnnotateAndFill, parent))
        return false;
    // Has to be taken before the change, or undo would have nothing to go back to. The pointer
    // owns the state and frees it on the early return.
    FreeTextStatePtr before(annotation->GetFreeTextState());
    const int last = paragraph->GetCharCount() - 1;
    if (!ApplyStyleToText(annotation, 0, last, change, host.GetFontList(), document->GetPDFDocument()))
        return false;
    // The look is rebuilt before the second snapshot, so redo restores the finished box.
    annotation->GenerateAppearance();
    FreeTextStatePtr after(annotation->GetFreeTextState());
    if (UndoManager* undo = document->GetUndoManager())
        undo->AddAction(
            new AnnotFreeTextEditUndo(host, AnnotRef::Of(item, annotation), 0, 0, std::move(before), std::move(after)));
    AfterAnnotationsChanged(item, true);
    return true;
}
