/*
 * Builds new annotations in two stages. CreateStyledAnnot makes one with its style, name and dates
 * but no position; the caller then sets the geometry, for instance through SetCornersFromDevice,
 * and hands it to FinishCreatedAnnot. That call adds the popup, records the undo step and settles
 * the selection. The geometry must be in place by then, because the popup is positioned from the
 * annotation's rectangle. The remaining functions are small helpers for dates, names, gestures and
 * angles.
 */
#include "annotations/tools/AnnotCreation.h"

#include <QUuid>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotRef.h"
#include "annotations/AnnotUndo.h"
#include "annotations/tools/AnnotSettings.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "base/values/PdfDateTime.h"
#include "document/UndoManager.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

namespace {

constexpr int kFlagPrint = 4;
constexpr int kPopupFlags = 28;  // Print, NoZoom, NoRotate
constexpr int kPopupWidth = 360;
constexpr int kPopupHeight = 200;
constexpr int kPopupInsetFromRight = 20;
constexpr int kPopupGapBelow = 32;
constexpr int kCreationDate = 0;
constexpr int kModifiedDate = 1;
constexpr int kNoColor = -1;
constexpr int kClickBox = 4;
constexpr char kHandTool[] = "Hand";
constexpr int kHandActivation = 1;

}  // namespace

std::string NewUuidString() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); }

std::string GetPdfDateNow() { return PdfDateTime().ToPdfString(); }

// Finds the first digit, which passes over a "D:" prefix, and then fills the six fields digit by
// digit. Null or empty text gives zeros throughout. The numbers are not checked against the
// calendar.
QString FormatPdfDate(const char* date) {
    // Year, month, day, hour, minute, second: four digits, then two each.
    constexpr int kFieldDigits[] = {4, 2, 2, 2, 2, 2};
    // Digits read before a "-" makes it the zone's sign rather than a separator.
    constexpr int kDateDigits = 8;
    int fields[6] = {};
    const char* p = date ? date : "";
    while (*p && !isdigit(static_cast<unsigned char>(*p)))
        ++p;
    // Only counts the first run of digits and leaves p where it is, so the general branch reads
    // the same digits again.
    int leading = 0;
    while (isdigit(static_cast<unsigned char>(p[leading])))
        ++leading;
    // Filling by digit count would take the missing year digits from the next field. The text
    // "12-5" has a run of two, so it gives "0012-00-00 00:00:00".
    if (leading > 0 && leading < kFieldDigits[0]) {
        fields[0] = atoi(std::string(p, static_cast<size_t>(leading)).c_str());
    } else {
        int field = 0;
        int inField = 0;
        int read = 0;
        for (; *p && field < 6; ++p) {
            const char c = *p;
            // A "-" after four or six digits is skipped as a separator; after eight the date is
            // complete and it starts the zone.
            if (c == 'Z' || c == '+' || (c == '-' && read >= kDateDigits))
                break;  // the zone, which is not shown
            if (!isdigit(static_cast<unsigned char>(c)))
                continue;
            fields[field] = fields[field] * 10 + (c - '0');
            ++read;
            if (++inField == kFieldDigits[field]) {
                ++field;
                inField = 0;
            }
        }
    }
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", fields[0], fields[1], fields[2], fields[3], fields[4],
                             fields[5]);
}

IPDF_Annot* CreateStyledAnnot(AppHost& host, PageViewItem* item, int type, AnnotColorSource colors,
                              bool withModifiedDate) {
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
    if (!list)
        return nullptr;
    // Taken once, so the creation and modification dates agree to the second.
    const std::string date = GetPdfDateNow();
    IPDF_Annot* annotation = list->CreateAnnot(type);
    if (!annotation)
        return nullptr;
    annotation->SetFlags(kFlagPrint);
    const AnnotStyleDefaults& entry = AnnotSettings::Entry(type);
    // A picked colour of -1 means that the user has chosen none, and the type's default is used.
    const int picked = colors == AnnotColorSource::PickedOrDefaults ? host.GetAnnotKindValue(type) : kNoColor;
    annotation->SetColor(picked != kNoColor ? picked : entry.borderColor);
    if (type >= kAnnotSquare && type <= kAnnotPolygon)
        annotation->SetInteriorColor(entry.fillColor);
    annotation->SetBorderWidth(entry.borderWidth);
    annotation->SetBorderStyle(entry.borderEffect);
    annotation->SetOpacity(entry.Opacity());
    annotation->SetAuthor(reinterpret_cast<const char16_t*>(entry.author.utf16()));
    annotation->SetSubject(reinterpret_cast<const char16_t*>(entry.subject.utf16()));
    annotation->SetName(NewUuidString().c_str());
    annotation->SetDate(date.c_str(), kCreationDate);
    if (withModifiedDate)
        annotation->SetDate(date.c_str(), kModifiedDate);
    return annotation;
}

IPDF_Annot* CreatePopupForAnnot(IPDF_Annot* annotation, PageViewItem* item) {
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
    if (!annotation || !list)
        return nullptr;
    // Everything is placed in device pixels and converted to page space at the end, so the popup's
    // size in page units depends on the zoom at creation.
    const PageRect rect = annotation->GetRect();
    const IntRect annotDevice = item->PageToDeviceRect(FloatRect{rect.left, rect.bottom, rect.right, rect.top});
    const IntRect pageDevice = item->GetRect(1);
    // Below the annotation at the page's right, and always on the page: moved up from its
    // bottom, and no larger than the page.
    const int width = std::min(kPopupWidth, pageDevice.right - pageDevice.left);
    // Capping the height at the page's also keeps the upper bound of the clamp below from falling
    // under its lower bound, which std::clamp does not allow.
    const int height = std::min(kPopupHeight, pageDevice.bottom - pageDevice.top);
    IntRect device{};
    // On a page from 0 to 600 the popup spans 220 to 580. On one only 300 wide, 300 - 380 is
    // negative, so it starts at 0 and takes the full 300.
    device.left = std::max(pageDevice.left, pageDevice.right - kPopupWidth - kPopupInsetFromRight);
    device.right = device.left + width;
    // With a page 800 high and an annotation ending at 700, 732 would run off the page, so top
    // becomes 600.
    device.top = std::clamp(annotDevice.bottom + kPopupGapBelow, pageDevice.top, pageDevice.bottom - height);
    device.bottom = device.top + height;
    const FloatRect placed = item->DeviceToPageRect(device);
    IPDF_Annot* popup = list->CreateAnnot(kAnnotPopup);
    if (!popup)
        return nullptr;
    popup->SetRect(PageRect{placed.left, placed.bottom, placed.right, placed.top});
    popup->SetFlags(kPopupFlags);
    popup->SetName(NewUuidString().c_str());
    // The popup repeats the annotation's dates and author, so these must be set beforehand; an
    // empty date is left out.
    for (const int which : {kCreationDate, kModifiedDate}) {
        if (const char* date = annotation->GetDate(which); date && *date)
            popup->SetDate(date, which);
    }
    if (const char16_t* author = annotation->GetAuthor())
        popup->SetAuthor(author);
    // The link is made in both directions, so either one leads to the other.
    popup->SetParent(annotation);
    annotation->SetPopup(popup);
    return popup;
}

void SetCornersFromDevice(PageViewItem* item, IPDF_Annot* annotation, const IntRect& device) {
    const FloatRect r = item->DeviceToPageRect(device);
    FloatPoint corners[2] = {{r.left, r.bottom}, {r.right, r.top}};
    FloatPoint* points[2] = {&corners[0], &corners[1]};
    annotation->SetPoints(points, 2, 0);
}

// A null result does not tell failure from success without a popup: it is returned for a missing
// document or annotation, but also when only the popup could not be made.
IPDF_Annot* FinishCreatedAnnot(AppHost& host, PageViewItem* item, IPDF_Annot* annotation, bool select) {
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    if (!document || !annotation)
        return nullptr;
    annotation->GenerateAppearance();
    // The popup must exist before the undo action is built, since the action takes its dictionary
    // and so covers both annotations in one step.
    IPDF_Annot* popup = CreatePopupForAnnot(annotation, item);
    // Every new annotation is one step, on whichever page it was drawn.
    if (UndoManager* undo = document->GetUndoManager())
        undo->AddAction(new AnnotAddUndo(host, AnnotRef::Of(item, annotation), popup ? popup->GetDict() : nullptr));
    TellAnnotationAdded(item, annotation);
    AfterAnnotationsChanged(item, true);
    if (select)
        SelectAnnotation(item, annotation, false);
    else
        ClearAnnotationSelection(document);
    return popup;
}

void ReturnToHandTool(AppHost& host) { host.SetCurrentToolByName(kHandTool, kHandActivation); }

// Both distances must stay below 4: a move of 3 across and 3 up is a click, while 4 across with no
// height is already a drag.
bool IsClickGesture(const IntPoint& start, const IntPoint& end) {
    return std::abs(end.x - start.x) < kClickBox && std::abs(end.y - start.y) < kClickBox;
}

// Only x and the length enter the result, so (0, 5) and (0, -5) both give half of pi; a caller
// that needs the side must look at the sign of y. The clamp keeps a rounding error just beyond 1
// from making acos return NaN.
double VectorAngle(double x, double y) {
    const double length = std::hypot(x, y);
    return length > 0 ? std::acos(std::clamp(x / length, -1.0, 1.0)) : 0.0;
}
