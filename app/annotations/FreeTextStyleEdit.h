// Applying one style change to a text annotation (FreeText): the text's colour, font and size
// over a range of characters, or the box's alignment, frame colour, fill, opacity and frame
// width. The text tool applies changes this way to the box it edits; a box not being edited
// gets its change over the whole text as one undo step.
#pragma once

#include "annotations/tools/FreeTextStyle.h"

class FontList;
class IPDF_Annot;
class IPDF_Document;
class PageViewItem;
class QWidget;
class AppHost;

// Applies the change to the characters [start, end] (the text kinds) or to the box; false
// when nothing was changed (no font for the family, an unknown kind, no text for a text kind).
bool ApplyStyleToText(IPDF_Annot* annotation, int start, int end, const FreeTextStyleChange& change, FontList* fonts,
                      IPDF_Document* document);

// Applies the change to the whole box, rebuilds its look and records the step; false when
// nothing changed or the document may not be annotated (the refusal is shown over parent).
bool ApplyStyleToBox(AppHost& host, PageViewItem* item, IPDF_Annot* annotation, const FreeTextStyleChange& change,
                     QWidget* parent);
