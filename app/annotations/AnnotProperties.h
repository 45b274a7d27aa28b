// The property changes the handlers offer on one annotation: its line colour, fill colour,
// border width and opacity, each one undo step. Every change
// rebuilds the appearance, draws the page again and marks the document modified.
#pragma once

#include "annotations/AnnotPropertyUndo.h"

class IPDF_Annot;
class PageViewItem;
class AppHost;

// Colours are 0x00BBGGRR. A chosen line or fill colour also becomes the default colour of the
// annotation's kind on the host. False when the annotation's type has no such property or
// the value is already the annotation's.
bool ChangeAnnotProperty(AppHost& host, PageViewItem* item, IPDF_Annot* annotation, AnnotProperty property, int value);

// The opacity from 0 to 1; false when it was that already.
bool ChangeAnnotOpacity(PageViewItem* item, IPDF_Annot* annotation, float opacity);

// The largest border width a handler sets.
constexpr int kMaxAnnotBorderWidth = 30;
