/*
 * Builds header, footer and Bates marks on a page, one block for each non-empty text. BuildOnPage
 * shrinks the old content if asked, then MakeBlock expands a position's text and lays it out as a
 * form, which PlaceInContent draws in the page or PlaceFixedPrint wraps in an annotation. Blocks
 * whose text does not depend on the page stay in cache_ and are shared between pages. The cache is
 * not keyed by font, size or colour, so a change of these needs DropCache before the next build.
 */
#include "page-design/header_footer_element.h"

#include <cmath>

#include "page-design/mark_geometry.h"
#include "page-design/page_macros.h"
#include "page-design/text_block.h"
#include "pdf-extensions/content_syntax.h"
#include "core/mupdf_guard.h"
#include "core/objects/font.h"
#include "core/objects/form_object.h"
#include "core/objects/pdf_page.h"

using namespace pdsdk;

namespace {

// The name of the block's form in a fixed-print appearance's resources.
constexpr const char* kAppearanceFormName = "Fm0";

bool IsHeader(int position) { return position < kFooterLeft; }

}  // namespace

// The settings type itself starts with fixedPrint 1; a new mark goes into the page content
// instead.
HeaderFooterElement::HeaderFooterElement(pdf_document* doc) : MarkElement(doc) { settings_.fixedPrint = 0; }

// CreateMarkForm and CreateFixedPrintAnnot refer to the group only if it has been set up by the
// time they run.
void HeaderFooterElement::SetupUsage() { EnsureGroup("Headers/Footers", "HF"); }

void HeaderFooterElement::DropCache() {
    for (int position = 0; position < kPositionCount; ++position)
        ReleaseCachedForm(position);
    defaultFont_.reset();
}

void HeaderFooterElement::ReleaseCachedForm(int position) {
    if (position >= 0 && position < kPositionCount)
        cache_[position] = Block{};
}

const char* HeaderFooterElement::BlockKind(const std::u16string&) const { return kHeaderFooterKind; }
const char* HeaderFooterElement::ArtifactSubtype(const std::u16string&) const { return "Header"; }

TextStyle HeaderFooterElement::Style(PageContentObjects& page) {
    TextStyle style{settings_.font, settings_.fontSize, settings_.colour};
    if (!style.font) {
        if (!defaultFont_)
            defaultFont_ = PdfRef::Adopt(AddDefaultMarkFont(doc_));
        style.font = page.Fonts()->GetFont(defaultFont_.get());
    }
    return style;
}

bool HeaderFooterElement::MakeBlock(PageContentObjects& page, int position, int pageIndex, int pageCount, bool preview,
                                    Block& block) {
    const std::u16string& text = settings_.texts[position];
    if (text.empty())
        return false;
    const bool pageDependent = IsPageDependent(text);
    // Expanded before the cache is consulted, because the cached block is matched by the text it
    // shows: a changed date gives another text and so a new form.
    block.expanded = settings_.ExpandMacros(text, pageIndex, pageCount);
    block.kind = BlockKind(text);
    block.preview = preview;
    if (block.expanded.empty())
        return false;
    const Block& cached = cache_[position];
    if (!pageDependent && cached.form && cached.expanded == block.expanded && cached.kind == block.kind &&
        cached.preview == preview) {
        block = cached;
    } else {
        // Only final forms refer to the group, so preview and final blocks are never exchanged
        // through the cache.
        std::shared_ptr<FormContentObjects> form = CreateMarkForm(page.Fonts(), block.kind.c_str(), !preview);
        if (!form)
            return false;
        block.box = LayoutTextForm(*form, block.expanded, Style(page), markFonts_);
        if (fz_is_empty_rect(block.box))
            return false;
        block.form = ReloadForm(page.Fonts(), form->Stream());
        if (!pageDependent)
            cache_[position] = block;
    }
    // Runs for cached blocks too; StoreSettings then rewrites the stream the form already has
    // instead of adding one for each page.
    if (!preview)
        StoreSettings(block.form->Stream());
    return true;
}

fz_matrix HeaderFooterElement::Placement(const fz_rect& box, pdf_obj* pageDict, int position) const {
    // Works on the page as displayed, upright. On a 612 wide page with side margins of 72, a block
    // 100 wide starts at 72 on the left, 72 + (612 - 144 - 100) / 2 = 256 in the centre and 612 -
    // 72 - 100 = 440 on the right.
    const fz_rect page = DisplayedPageBox(pageDict);
    const float w = std::fabs(box.x1 - box.x0);
    const float h = std::fabs(box.y1 - box.y0);
    float y = 0;
    if (IsHeader(position))
        y = page.y1 - settings_.topMargin - (settings_.hangBelowMargin ? h : 0);
    else
        y = page.y0 + settings_.bottomMargin;
    const int column = position % 3;
    float x = 0;
    if (column == 0)
        x = page.x0 + settings_.leftMargin;
    else if (column == 1)
        x = page.x0 + settings_.leftMargin +
            (std::fabs(page.x1 - page.x0) - std::fabs(settings_.leftMargin + settings_.rightMargin) - w) * 0.5f;
    else
        x = page.x1 - settings_.rightMargin - w;
    // The order matters: the block turns about its own origin, then moves to its place, and last
    // follows the page's rotation.
    fz_matrix m = fz_translate(x, y);
    if (settings_.rotation != 0)
        m = fz_concat(fz_rotate(45), m);
    return fz_concat(m, DisplayToPage(pageDict));
}

void HeaderFooterElement::PlaceInContent(PageContentObjects& page, const Block& block, int position, bool preview) {
    auto object = std::make_unique<PageFormObject>(block.form);
    object->SetDefaultStates(settings_.opacity);
    object->SetMatrix(Placement(block.box, page.PageDict(), position));
    // The subtype is chosen from the unexpanded text, since a Bates macro can no longer be
    // recognised after expansion.
    if (!preview)
        TagAsArtifact(*object, ArtifactSubtype(settings_.texts[position]), &block.expanded);
    object->CalcBoundingBox();
    page.Append(std::move(object));
}

bool HeaderFooterElement::PlaceFixedPrint(PageContentObjects& page, const Block& block, int position) {
    const fz_matrix m = Placement(block.box, page.PageDict(), position);
    // The appearance's box is in page space, so its content draws the form with the same matrix
    // that placed the box. Bates blocks get the header and footer subtype here as well; removal
    // tells them apart by the kind in the form.
    const fz_rect rect = fz_transform_rect(block.box, m);
    pdf_obj* appearance = CreateFixedPrintAnnot(page, kHeaderFooterKind, rect);
    if (!appearance)
        return false;
    std::string content = "q ";
    AppendMatrix(content, m);
    content += " cm /";
    content += kAppearanceFormName;
    content += " Do Q";
    fz_context* ctx = Ctx();
    pdf_obj* formStream = block.form->Stream();
    const bool ok = TryMu(ctx, [&] {
        pdf_obj* resources = pdf_dict_get(ctx, appearance, PDF_NAME(Resources));
        pdf_obj* xobjects = pdf_dict_put_dict(ctx, resources, PDF_NAME(XObject), 1);
        pdf_dict_puts(ctx, xobjects, kAppearanceFormName, formStream);
    });
    return ok && SetStreamData(doc_, appearance, content);
}

int HeaderFooterElement::BuildOnPage(PageContentObjects& page, int pageIndex, int pageCount, bool preview) {
    page.ParseContent();
    // Must come before the blocks are added, or they would be shrunk with the content.
    if (settings_.shrink)
        ShrinkContentOnce(page, KindName(), settings_.GetShrinkMatrix(PageBoundingBox(page.PageDict())));
    for (int position = 0; position < kPositionCount; ++position) {
        Block block;
        if (!MakeBlock(page, position, pageIndex, pageCount, preview, block))
            continue;
        if (settings_.fixedPrint && !preview)
            PlaceFixedPrint(page, block, position);
        else
            PlaceInContent(page, block, position, preview);
    }
    return 1;
}

BatesNumberElement::BatesNumberElement(pdf_document* doc) : HeaderFooterElement(doc) {
    HeaderFooter().hangBelowMargin = 1;
}

const char* BatesNumberElement::BlockKind(const std::u16string& text) const {
    return ContainsBatesMacro(text) ? kBatesKind : kHeaderFooterKind;
}

const char* BatesNumberElement::ArtifactSubtype(const std::u16string& text) const {
    return ContainsBatesMacro(text) ? kBatesKind : "Header";
}
