// Creating text, image and path objects on the page, erasing under rectangles and writing
// the content stream back.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

#include "pdf-extensions/content_writer.h"
#include "pdf-extensions/image_import.h"
#include "pdf-extensions/released_resources.h"
#include "pdf-extensions/resource_pruning.h"
#include "implementation/document.h"
#include "implementation/font.h"
#include "core/objects/image_object.h"
#include "core/objects/path_object.h"
#include "core/objects/text_object.h"
#include "implementation/page.h"
#include "implementation/page_erase.h"
#include "implementation/page_object.h"
#include "core/text_encoding.h"

using namespace pdsdk;

namespace {

// 0xRRGGBB as a DeviceRGB colour.
PaintColor RgbColor(int rgb) {
    return PaintColor::Rgb(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f);
}

// The codes that show the text in the font; characters the font cannot show are left out.
std::vector<TextObjectChar> EncodeText(const PdfFont& font, const char16_t* text) {
    std::vector<TextObjectChar> chars;
    for (const char32_t unicode : CodePointsOf(text)) {
        const int64_t code = font.CodeOf(unicode);
        if (code >= 0)
            chars.push_back(TextObjectChar{static_cast<uint32_t>(code), 0});
    }
    return chars;
}

// A path from the public point encoding. A path must start with a move: a first point of
// another kind is taken as one.
PathData PathOf(const FloatPoint* points, const int* kinds, int count) {
    PathData path;
    for (int i = 0; i < count; ++i) {
        uint8_t kind = static_cast<uint8_t>(kinds[i] & PathDataPoint::kKindMask);
        if (i == 0 || (kind != PathDataPoint::kLineTo && kind != PathDataPoint::kBezierTo))
            kind = PathDataPoint::kMoveTo;
        path.Points().push_back({points[i].x, points[i].y, static_cast<uint8_t>(kind | (kinds[i] & kPathCloseFlag))});
    }
    return path;
}

// Four points given as a move and three lines around an axis-aligned rectangle.
bool IsRectangleOutline(const FloatPoint* p, const int* kinds) {
    if ((kinds[0] & PathDataPoint::kKindMask) != kPathMoveTo)
        return false;
    for (int i = 1; i < 4; ++i)
        if ((kinds[i] & PathDataPoint::kKindMask) != kPathLineTo)
            return false;
    const bool horizontalFirst = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    const bool verticalFirst = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    return (horizontalFirst || verticalFirst) && p[0].x != p[2].x && p[0].y != p[2].y;
}

IPDF_PageObject* AddText(PageImpl& page, const char16_t* text, float x, float y, IPDF_Font* font, float size,
                         const PaintColor& color, int renderMode) {
    if (!text)
        return nullptr;
    page.ParseContent();
    auto* engineFont = static_cast<FontImpl*>(font);
    std::shared_ptr<PdfFont> libraryFont =
        engineFont ? page.Model().Fonts()->GetFont(engineFont->FontDict(), engineFont->Desc()) : nullptr;

    auto object = std::make_unique<PageTextObject>();
    object->SetDefaultStates(1.0f);
    TextStateData state;
    state.font = libraryFont;
    state.fontSize = size;
    state.renderMode = renderMode;
    object->States().textState = SharedTextState::Make(std::move(state));
    ColorStateData colors;
    colors.SetFillColor(color);
    colors.SetStrokeColor(color);
    object->States().colorState = SharedColorState::Make(std::move(colors));
    if (libraryFont)
        object->SetChars(EncodeText(*libraryFont, text));
    object->SetOrigin(x, y);
    object->CalcBoundingBox();
    return page.WrapperOf(&**page.Model().Append(std::move(object)));
}

}  // namespace

IPDF_PageObject* PageImpl::AddTextObject(const char16_t* text, float x, float y, IPDF_Font* font, float size,
                                         int color) {
    return AddText(*this, text, x, y, font, size, RgbColor(color), 0);
}

IPDF_PageObject* PageImpl::AddTextObjectSimple(const char16_t* text, float x, float y, IPDF_Font* font, float size) {
    return AddText(*this, text, x, y, font, size, PaintColor::Rgb(0, 0, 0), 3);
}

IPDF_PageObject* PageImpl::AddImageFromFile(const char* path, float x, float y, float width, float height,
                                            float opacity, const ClipPointList* clip) {
    if (!path)
        return nullptr;
    return AddImageFromFileW(Utf8ToUtf16(path).c_str(), x, y, width, height, opacity, clip);
}

IPDF_PageObject* PageImpl::AddImageFromFileW(const char16_t* path, float x, float y, float width, float height,
                                             float opacity, const ClipPointList* clip) {
    if (!path)
        return nullptr;
    std::shared_ptr<PdfImage> image = ImportImageFile(Pdf(), Utf16ToUtf8(path));
    if (!image)
        return nullptr;
    ParseContent();
    auto object = std::make_unique<PageImageObject>();
    // Opacity is the constant alpha of "ca" and "CA": values above 1 (some callers pass 255)
    // are opaque.
    object->SetDefaultStates(opacity);
    object->SetImage(std::move(image));
    object->SetMatrix(fz_make_matrix(width, 0, 0, height, x, y));
    if (clip && clip->points && clip->count > 0) {
        std::vector<FloatPoint> points;
        std::vector<int> kinds;
        for (int i = 0; i < clip->count; ++i) {
            points.push_back({clip->points[i].x, clip->points[i].y});
            kinds.push_back(clip->points[i].kind);
        }
        ClipPathData& clipData = object->States().clipPath.MakePrivate();
        // Fill mode 1 is the alternate (even-odd) rule, 2 the winding rule.
        clipData.paths.push_back({PathOf(points.data(), kinds.data(), clip->count), clip->fillMode == 1});
    }
    object->CalcBoundingBox();
    return WrapperOf(&**Model().Append(std::move(object)));
}

IPDF_PageObject* PageImpl::ReplaceImageFromFileW(IPDF_PageObject* oldImage, const char16_t* path) {
    if (!oldImage || !path)
        return nullptr;
    PageObject* old = PageObjectImpl::From(oldImage)->Object();
    const auto node = old ? Model().Find(old) : Model().end();
    if (node == Model().end() || !old->AsImage())
        return nullptr;
    std::shared_ptr<PdfImage> image = ImportImageFile(Pdf(), Utf16ToUtf8(path));
    if (!image)
        return nullptr;

    auto object = std::make_unique<PageImageObject>();
    object->SetDefaultStates(1.0f);
    const GeneralStateData* oldAlpha = old->GeneralState();
    GeneralStateData& alpha = object->States().generalState.MakePrivate();
    alpha.fillAlpha = oldAlpha ? oldAlpha->fillAlpha : 1.0f;
    alpha.strokeAlpha = oldAlpha ? oldAlpha->strokeAlpha : 1.0f;
    // The new image takes the old one's place: its frame (clip) and its tag (marks) too.
    object->States().clipPath = old->States().clipPath;
    object->Marks() = old->Marks();
    object->SetImage(std::move(image));
    object->SetMatrix(old->AsImage()->Matrix());
    object->CalcBoundingBox();

    PageObject* added = &**Model().InsertBefore(node, std::move(object));
    RetireWrapper(old);
    Model().Remove(node);
    return WrapperOf(added);
}

IPDF_PageObject* PageImpl::AddPathObject(float lineWidth, int strokeColor, int fillColor, const FloatPoint* points,
                                         const int* kinds, int count) {
    if (!points || !kinds || count <= 0)
        return nullptr;
    ParseContent();
    auto object = std::make_unique<PagePathObject>();
    object->SetDefaultStates(1.0f);
    PathData path;
    if (count == 4 && IsRectangleOutline(points, kinds)) {
        const auto [minX, maxX] = std::minmax({points[0].x, points[1].x, points[2].x, points[3].x});
        const auto [minY, maxY] = std::minmax({points[0].y, points[1].y, points[2].y, points[3].y});
        path.AppendRect(minX, minY, maxX - minX, maxY - minY);
    } else {
        path = PathOf(points, kinds, count);
    }
    object->SetPath(std::move(path));

    ColorStateData& colors = object->States().colorState.MakePrivate();
    PathFillRule fill = PathFillRule::kNone;
    if (fillColor != -1) {
        colors.SetFillColor(RgbColor(fillColor));
        fill = PathFillRule::kEvenOdd;
    }
    if (strokeColor != -1) {
        colors.SetStrokeColor(RgbColor(strokeColor));
        object->States().graphState.MakePrivate().lineWidth = lineWidth;
    }
    object->SetPaint(fill, strokeColor != -1);
    object->CalcBoundingBox();
    return WrapperOf(&**Model().Append(std::move(object)));
}

int PageImpl::EraseObjectsInRects(const PageRect* rects, int count) {
    if (!rects || count < 1)
        return -1;
    ParseContent();
    // A page read only in part cannot be written back without losing the rest, so nothing
    // is erased from it: the caller learns that the erase failed.
    if (!Model().IsComplete())
        return -1;
    objectsErased_ = true;
    std::vector<fz_rect> areas;
    for (int i = 0; i < count; ++i)
        areas.push_back(fz_make_rect(std::min(rects[i].left, rects[i].right), std::min(rects[i].bottom, rects[i].top),
                                     std::max(rects[i].left, rects[i].right), std::max(rects[i].bottom, rects[i].top)));
    const std::set<int> namedBefore = NamedResourceObjects(Ctx(), PageObj());
    ObjectEraser eraser(Model(), [this](const PageObject* object) { RetireWrapper(object); });
    const int erased = eraser.Erase(areas);
    // What was erased must not stay in the file: the content is written at once, the
    // resources it no longer names are dropped from the page, and from the pages that shared
    // them unless they draw them too. Content that could not be written leaves what was
    // erased in the file: the erase failed.
    if (erased > 0) {
        ContentWriter writer(&Model());
        if (!writer.WritePage())
            return -1;
        PruneUnusedResources(writer.Resources(), writer.UsedNames());
        std::set<int> released;
        const std::set<int> namedAfter = NamedResourceObjects(Ctx(), PageObj());
        std::set_difference(namedBefore.begin(), namedBefore.end(), namedAfter.begin(), namedAfter.end(),
                            std::inserter(released, released.end()));
        DropUnnamedEntries(Ctx(), Pdf(), released);
        InvalidateRender();
    }
    return erased;
}

int PageImpl::GenerateContent() {
    // An unparsed page has no objects of its own yet, so nothing was edited: writing its
    // empty list would wipe the content. A page whose content was only partly readable would
    // lose the rest.
    if (!Model().IsParsed() || !Model().IsComplete())
        return 1;
    ContentWriter writer(&Model());
    if (!writer.WritePage())
        return 0;
    InvalidateRender();
    return 1;
}
