// PageContentObjects: the object list of one page, parsed from its content stream on request.
#pragma once

#include "core/objects/object_list.h"

class PageContentObjects : public ContentObjects {
public:
    // The page of the dictionary; its resources are the page's (inherited) "Resources".
    // Unparsed, with an empty list.
    PageContentObjects(DocumentFonts* fonts, pdf_obj* pageDict);

    bool IsForm() const override { return false; }
    // The crop box (within the media box) in page space.
    fz_rect Area() const override;
    pdf_obj* PageDict() const { return HolderDict(); }

    // Parses the content stream(s) into the list once; a parsed page is left alone.
    // Content MuPDF cannot read ends the list early; what was read stays.
    void ParseContent();
    bool IsParsed() const { return parsed_; }
    // False when part of the content could not be read: the list then does not stand for the
    // whole page, and writing it back would lose what was skipped.
    bool IsComplete() const { return complete_; }
    // Forgets the objects: the page is unparsed again.
    void ResetContent();

    // Set while parsing when a graphic state uses a blend mode other than Normal (or
    // Compatible) and Multiply: rendering then needs a background with alpha.
    bool NeedsBackgroundAlpha() const { return needsBackgroundAlpha_; }
    void SetNeedsBackgroundAlpha() { needsBackgroundAlpha_ = true; }

private:
    bool parsed_ = false;
    bool complete_ = true;
    bool needsBackgroundAlpha_ = false;
};
