/*
 * Builds background and watermark marks as form objects and puts them on pages. BuildOnPage parses
 * the page, takes a form from the element's cache or builds it, wraps it in a new page object,
 * places that and inserts it. Pages can therefore share one form while each gets its own matrix
 * and opacity. Outside previews the settings are also stored in the form's stream and the page
 * object is tagged as an artifact. A fixed-print watermark takes another path and becomes an
 * annotation whose appearance draws the form.
 */
#include "page-design/background_element.h"

#include "page-design/mark_geometry.h"
#include "page-design/mark_source.h"
#include "page-design/text_block.h"
#include "pdf-extensions/content_syntax.h"
#include "pdf-extensions/content_writer.h"
#include "core/mupdf_guard.h"
#include "core/objects/font.h"
#include "core/objects/form_object.h"
#include "core/objects/path_object.h"
#include "core/objects/pdf_page.h"

using namespace pdsdk;

namespace {

// The names in a fixed-print watermark appearance's resources.
constexpr const char* kAppearanceFormName = "Fm0";
// BuildFixedPrintMark writes both names twice, into the resources and into the content that refers
// to them, so the two places must use the same constants.
constexpr const char* kAppearanceStateName = "GS0";

// Makes the form a knockout transparency group.
void MakeKnockoutGroup(pdf_document* doc, pdf_obj* stream) {
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        pdf_obj* group = pdf_add_new_dict(ctx, doc, 3);
        // In a knockout group a later element replaces the earlier ones beneath it instead of
        // blending with them.
        pdf_dict_put_bool(ctx, group, PDF_NAME(K), 1);
        pdf_dict_put(ctx, group, PDF_NAME(S), PDF_NAME(Transparency));
        pdf_dict_put(ctx, group, PDF_NAME(Type), PDF_NAME(Group));
        // The put_drop call hands over the reference that pdf_add_new_dict returned; a plain put
        // would leak it.
        pdf_dict_put_drop(ctx, stream, PDF_NAME(Group), group);
    });
}

// Fills a new mark form from a file source; an empty box when the file cannot be used.
MarkForm SourceForm(pdf_document* doc, DocumentFonts* fonts, const std::shared_ptr<FormContentObjects>& form,
                    const MarkSource& source, bool preview) {
    // CreateMarkForm can return null, and callers pass its result straight in.
    if (!form)
        return {};
    const fz_rect box = BuildSourceForm(doc, form->Stream(), source, preview);
    if (fz_is_empty_rect(box))
        return {};
    // The group has to be in the stream's dictionary before ReloadForm makes the form that pages
    // will use.
    MakeKnockoutGroup(doc, form->Stream());
    return {ReloadForm(fonts, form->Stream()), box, preview};
}

void Insert(PageContentObjects& page, std::unique_ptr<PageFormObject> object, bool onTop) {
    // The bounds are taken here, so callers set the matrix first.
    object->CalcBoundingBox();
    if (onTop)
        page.Append(std::move(object));
    else
        page.InsertBefore(page.begin(), std::move(object));
}

}  // namespace

void BackgroundElement::SetupUsage() {
    EnsureGroup(kBackgroundKind, "BG");
    SetGroupUsage(settings_.onScreen, settings_.onPrint);
}

void BackgroundElement::DropCache() {
    // The caches are matched by preview flag, and colour forms by page size too, but not by colour
    // or source. After such a setting changes, the old form is reused until this runs.
    fileForm_ = {};
    colourForms_.clear();
}

MarkForm BackgroundElement::ColourForm(PageContentObjects& page, const fz_rect& displayed, bool preview) {
    // Pages with the same displayed size share one form. The sizes are compared exactly as floats.
    const std::pair<float, float> key{displayed.x1, displayed.y1};
    auto found = colourForms_.find(key);
    // A form built for the other mode is not reused; the new one replaces it under the same key,
    // so a size has one entry at a time.
    if (found != colourForms_.end() && found->second.preview == preview)
        return found->second;
    std::shared_ptr<FormContentObjects> form = CreateMarkForm(page.Fonts(), kBackgroundKind, !preview);
    if (!form)
        return {};
    auto rect = std::make_unique<PagePathObject>();
    rect->SetDefaultStates(1.0f);
    ColorStateData colours;
    const uint32_t c = settings_.colour;
    // Red is the lowest byte: 0x000000FF gives (1, 0, 0). The top byte is ignored, so the default
    // 0xFFFFFFFF paints white.
    colours.SetFillColor(PaintColor::Rgb((c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f));
    rect->States().colorState = SharedColorState::Make(std::move(colours));
    PathData path;
    path.AppendRect(0, 0, displayed.x1, displayed.y1);
    rect->SetPath(std::move(path));
    rect->SetPaint(PathFillRule::kWinding, false);
    rect->CalcBoundingBox();
    form->Append(std::move(rect));
    fz_context* ctx = Ctx();
    pdf_obj* stream = form->Stream();
    ContentWriter writer(form.get());
    // On failure nothing enters the cache, and the next page of this size tries again.
    if (!writer.WritePage() || !TryMu(ctx, [&] { pdf_dict_put_rect(ctx, stream, PDF_NAME(BBox), displayed); }))
        return {};
    MarkForm built{ReloadForm(page.Fonts(), stream), displayed, preview};
    colourForms_[key] = built;
    return built;
}

int BackgroundElement::BuildOnPage(PageContentObjects& page, int pageIndex, int pageCount, bool preview) {
    page.ParseContent();
    const fz_rect displayed = DisplayedPageBox(page.PageDict());
    MarkForm mark;
    if (settings_.source.kind == MarkSource::kImage || settings_.source.kind == MarkSource::kPdf) {
        // A source that failed leaves no form here, so it is tried again on the next page.
        if (!fileForm_.form || fileForm_.preview != preview)
            fileForm_ = SourceForm(doc_, page.Fonts(), CreateMarkForm(page.Fonts(), kBackgroundKind, !preview),
                                   settings_.source, preview);
        mark = fileForm_;
    } else {
        mark = ColourForm(page, displayed, preview);
    }
    if (!mark.form)
        return 0;
    if (!preview)
        StoreSettings(mark.form->Stream());
    auto object = std::make_unique<PageFormObject>(mark.form);
    object->SetDefaultStates(settings_.opacity);
    // fz_concat applies its first matrix first: the mark is placed on the page as displayed, then
    // carried into the page's own coordinates. The other order would align it to the unrotated
    // page.
    object->SetMatrix(fz_concat(settings_.ComputePlacementMatrix(mark.box, displayed), DisplayToPage(page.PageDict())));
    if (!preview)
        TagAsArtifact(*object, kBackgroundKind, nullptr);
    Insert(page, std::move(object), false);
    return 1;
}

void WatermarkElement::SetupUsage() {
    EnsureGroup(kWatermarkKind, "BG");
    SetGroupUsage(settings_.onScreen, settings_.onPrint);
}

void WatermarkElement::DropCache() {
    form_ = {};
    // The next form whose settings name no font will add a default font to the document again.
    defaultFont_.reset();
}

bool WatermarkElement::EnsureForm(PageContentObjects& page, bool preview) {
    if (form_.form && form_.preview == preview)
        return true;
    // Cleared before building, so a failure below cannot leave a form of the other mode behind.
    form_ = {};
    std::shared_ptr<FormContentObjects> form =
        CreateMarkForm(page.Fonts(), kWatermarkKind, !preview && !settings_.fixedPrint);
    if (!form)
        return false;
    if (settings_.source.kind == MarkSource::kImage || settings_.source.kind == MarkSource::kPdf) {
        form_ = SourceForm(doc_, page.Fonts(), form, settings_.source, preview);
    } else if (settings_.source.kind == MarkSource::kColourOrText) {
        const size_t first = settings_.text.find_first_not_of(u" \t\r\n\v\f");
        const size_t last = settings_.text.find_last_not_of(u" \t\r\n\v\f");
        // Text made only of white space gives no mark. Otherwise "  DRAFT \n" has first = 2 and
        // last = 6, and the five letters between are laid out.
        if (first == std::u16string::npos)
            return false;
        TextStyle style{settings_.font, settings_.fontSize, settings_.colour};
        if (!style.font) {
            // Kept in the element so that switching between preview and final form does not add
            // the font to the document twice.
            if (!defaultFont_)
                defaultFont_ = PdfRef::Adopt(AddDefaultMarkFont(doc_));
            style.font = page.Fonts()->GetFont(defaultFont_.get());
        }
        const fz_rect box = LayoutTextForm(*form, settings_.text.substr(first, last - first + 1), style, markFonts_);
        if (!fz_is_empty_rect(box))
            form_ = {ReloadForm(page.Fonts(), form->Stream()), box, preview};
    }
    return form_.form != nullptr;
}

int WatermarkElement::BuildOnPage(PageContentObjects& page, int pageIndex, int pageCount, bool preview) {
    page.ParseContent();
    // A preview of a fixed-print mark goes on and is drawn as an ordinary form object, without an
    // annotation.
    if (settings_.fixedPrint && !preview)
        return BuildFixedPrintMark(page);
    if (!EnsureForm(page, preview))
        return 0;
    if (!preview)
        StoreSettings(form_.form->Stream());
    const fz_rect displayed = DisplayedPageBox(page.PageDict());
    const fz_matrix m = settings_.ComputeMatrix(
        form_.box, displayed, WatermarkSettings::kRotate | WatermarkSettings::kScale | WatermarkSettings::kAlign);
    auto object = std::make_unique<PageFormObject>(form_.form);
    object->SetDefaultStates(settings_.opacity);
    object->SetMatrix(fz_concat(m, DisplayToPage(page.PageDict())));
    if (!preview)
        TagAsArtifact(*object, kWatermarkKind, nullptr);
    Insert(page, std::move(object), settings_.onTop != 0);
    return 1;
}

int WatermarkElement::BuildFixedPrintMark(PageContentObjects& page) {
    if (!EnsureForm(page, false))
        return 0;
    StoreSettings(form_.form->Stream());
    const fz_rect displayed = DisplayedPageBox(page.PageDict());
    const fz_matrix m = fz_concat(
        settings_.ComputeMatrix(form_.box, displayed,
                                WatermarkSettings::kRotate | WatermarkSettings::kScale | WatermarkSettings::kAlign),
        DisplayToPage(page.PageDict()));
    // The upright box around the placed mark: a 100 by 20 form turned by 90 degrees at scale 1
    // needs 20 by 100. The same m is written into the appearance content below, so the two must
    // stay in step.
    const fz_rect rect = fz_transform_rect(form_.box, m);
    pdf_obj* appearance = CreateFixedPrintAnnot(page, kWatermarkKind, rect);
    if (!appearance)
        return 0;
    fz_context* ctx = Ctx();
    pdf_obj* formStream = form_.form->Stream();
    const float opacity = settings_.opacity;
    const bool ok = TryMu(ctx, [&] {
        pdf_obj* resources = pdf_dict_get(ctx, appearance, PDF_NAME(Resources));
        // pdf_dict_puts takes its own reference, so the form keeps its stream; the new state
        // dictionary below is handed over with puts_drop.
        pdf_dict_puts(ctx, pdf_dict_put_dict(ctx, resources, PDF_NAME(XObject), 1), kAppearanceFormName, formStream);
        pdf_obj* state = pdf_add_new_dict(ctx, doc_, 3);
        pdf_dict_put(ctx, state, PDF_NAME(Type), PDF_NAME(ExtGState));
        // CA is the stroking alpha and ca the one for everything else. The opacity travels in this
        // state because no page object carries it here.
        pdf_dict_put_real(ctx, state, PDF_NAME(CA), opacity);
        pdf_dict_put_real(ctx, state, PDF_NAME(ca), opacity);
        pdf_dict_puts_drop(ctx, pdf_dict_put_dict(ctx, resources, PDF_NAME(ExtGState), 1), kAppearanceStateName, state);
    });
    // The result reads "q /GS0 gs", the matrix, "cm /Fm0 Do Q". The state and matrix must come
    // before Do to affect the form, and q and Q keep them from outlasting it.
    std::string content = std::string("q /") + kAppearanceStateName + " gs ";
    AppendMatrix(content, m);
    content += std::string(" cm /") + kAppearanceFormName + " Do Q";
    // The content is written only if the resources it names were stored.
    return ok && SetStreamData(doc_, appearance, content) ? 1 : 0;
}
