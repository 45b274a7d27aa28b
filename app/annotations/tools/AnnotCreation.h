// What every annotation creation tool does alike: the new annotation gets the type's
// defaults, a unique name, its dates and a Popup annotation; the addition becomes one undo
// step, the panels are told, and the new annotation is selected.
#pragma once

#include <QString>

#include <string>

#include "pdsdk_types.h"

class IPDF_Annot;
class PageViewItem;
class AppHost;

// Where the colour of a new annotation comes from: the colour the user last picked for the
// kind in the tool strip (shapes, lines, ink), or the type's defaults alone (text markup).
enum class AnnotColorSource { PickedOrDefaults, Defaults };

// A new UUID in its 36-character text form.
std::string NewUuidString();
// Now as a PDF date with the local offset from UTC in force now.
std::string GetPdfDateNow();
// A PDF date as "YYYY-MM-DD HH:MM:SS", its zone dropped; a field the text does not reach
// is 0. A date whose first run of digits is shorter than four holds only a year.
QString FormatPdfDate(const char* date);

// Makes an annotation of the type on the item's page with flags Print, colour, fill colour
// (squares, circles, polygons), border, opacity, author, subject, a new name and its creation date (and its modification date when
// withModifiedDate). Null when the page holds no annotations.
IPDF_Annot* CreateStyledAnnot(AppHost& host, PageViewItem* item, int type, AnnotColorSource colors,
                              bool withModifiedDate = true);

// Makes and links the Popup annotation of a new annotation: 360 x 200 pixels, 20 pixels inside
// the page's right edge and 32 below the annotation. Null when the page cannot hold it.
IPDF_Annot* CreatePopupForAnnot(IPDF_Annot* annotation, PageViewItem* item);

// The annotation spans the device rectangle: its two corners in page space.
void SetCornersFromDevice(PageViewItem* item, IPDF_Annot* annotation, const IntRect& device);

// Ends the making of an annotation: its appearance is drawn, the document is marked
// modified, the Popup annotation is made, the addition is recorded as one undo step, the
// panels are told, the page drawn again; the annotation becomes the selection with select
// set, otherwise nothing stays selected. The Popup annotation made, or null.
IPDF_Annot* FinishCreatedAnnot(AppHost& host, PageViewItem* item, IPDF_Annot* annotation, bool select = true);

// Makes "Hand" the current tool, as a creation tool does when it is done.
void ReturnToHandTool(AppHost& host);

// Whether the gesture from start to end is a click: less than 4 pixels in both directions.
bool IsClickGesture(const IntPoint& start, const IntPoint& end);

// The angle in radians from the positive x axis to the vector, 0 to pi whichever side of the
// axis the vector lies (0 for the null vector).
double VectorAngle(double x, double y);
