// The paragraph of a text box: the box text of the appearance form, recognised as one block
// that the program edits in place.
#include <algorithm>

#include "annotations/appearance_store.h"
#include "core/objects/form_object.h"
#include "core/objects/text_object.h"
#include "paragraphs/para_block.h"
#include "paragraphs/para_line.h"
#include "paragraphs/para_recognizer.h"
#include "implementation/annotations/textbox_annot.h"
#include "implementation/document.h"
#include "implementation/page.h"
#include "implementation/paragraph/para_impl.h"

using namespace pdsdk;
using namespace pdsdk::annot;

namespace {

// The height of the one line of a box without text.
constexpr float kEmptyLineHeight = 12;
// Lines overlapping by more than this stand in the same place.
constexpr float kOverlap = 1;

// Compares vertical extent only; horizontal position plays no part. Bands from 100 to 112 and from
// 111.5 to 123 share 0.5 and count as two lines.
bool SamePlace(const ParaQuad& a, const ParaQuad& b) {
    return std::min(a.Top(), b.Top()) - std::max(a.Bottom(), b.Bottom()) > kOverlap;
}

}  // namespace

// Defined here, where the types behind the owning pointers are complete; the header only declares
// them.
TextBoxAnnot::~TextBoxAnnot() { DropParagraph(); }

void TextBoxAnnot::Destroy(int flags) {
    DropParagraph();
    AnnotImpl::Destroy(flags);
}

// The order matters: the paragraph works on a block owned by the recogniser or emptyBlock_, and
// the recogniser was built over the form, so each goes before what it rests on. Calling it with
// nothing built is harmless.
void TextBoxAnnot::DropParagraph() {
    if (paragraph_)
        paragraph_->Destroy();
    paragraph_ = nullptr;
    recognizer_.reset();
    emptyBlock_.reset();
    paragraphForm_.reset();
}

// Does nothing unless a paragraph was in use, so boxes nobody edits are not parsed again. Pointers
// handed out earlier are dead afterwards.
void TextBoxAnnot::RebuildParagraph() {
    if (!paragraph_)
        return;
    DropParagraph();
    GetParagraph();
}

// Returns the existing paragraph, or parses the appearance form and builds one over its first
// block. Null means there is no dictionary, page or document, or that no appearance could be made.
IPDF_Paragraph* TextBoxAnnot::GetParagraph() {
    PageImpl* page = Page();
    if (!Dict() || !page || !page->Document())
        return nullptr;
    if (paragraph_)
        return paragraph_;
    if (!NormalAppearance(Dict())) {
        // A call arriving while the first appearance is being made gets null instead of starting
        // another one.
        if (generating_)
            return nullptr;
        generating_ = 1;
        GenerateAppearance();
        generating_ = 0;
    }
    pdf_obj* stream = NormalAppearance(Dict());
    if (!stream)
        return nullptr;
    PageRect area{};
    // Asked for only now, because generating the appearance may have grown the box.
    GetTextRect(&area);

    paragraphForm_ = std::make_unique<FormContentObjects>(&page->Document()->ModelFonts(), stream, nullptr);
    paragraphForm_->ParseContent();
    recognizer_ = std::make_unique<ParaRecognizer>(paragraphForm_.get(), true);
    recognizer_->capitalRule = false;
    recognizer_->trimBlanks = false;
    recognizer_->Recognize();
    recognizer_->MergeBlocks();
    // Only the first block is edited; text in the others stays in the form, where TextObjects
    // still finds it.
    ParaBlock* block = recognizer_->Blocks().empty() ? nullptr : recognizer_->Blocks().front().get();
    if (!block) {
        emptyBlock_ = std::make_unique<ParaBlock>(recognizer_->NextKey());
        block = emptyBlock_.get();
    }
    // Must come before the empty-block test below: a box holding nothing but saved empty lines
    // gets those and no extra one.
    CarryEmptyLines(*block);
    CarryLineBreaks(*block);
    if (block->lines.empty()) {
        auto line = std::make_unique<ParaLine>();
        // A text area lower than the usual line limits it: an area 8 high gets a line of 8, not
        // 12.
        const float height = std::min(kEmptyLineHeight, area.top - area.bottom);
        line->box = ParaQuad::FromEdges(area.left, area.top - height, area.right, area.top);
        block->AddLine(std::move(line));
    }
    // Ended through its own Destroy in DropParagraph, not by an owning pointer.
    paragraph_ = new ParagraphImpl(page->Document(), paragraphForm_.get(), *block);
    paragraph_->textBoxMode = 1;
    paragraph_->SetMatrix(1, 0, 0, 1, 0, 0);
    paragraph_->RebuildCharIndex();
    paragraph_->SetMinWidth(area.right - area.left);
    // Every appearance the engine writes starts its text at the top left of the text area,
    // where the paragraph finds it.
    return paragraph_;
}

// A live paragraph is the newer source, so it is preferred and filtered by withText. The kept
// block was sorted that way when it was made and is copied whole.
std::vector<std::unique_ptr<ParaLine>> TextBoxAnnot::LinePlaces(const ParaBlock* kept, bool withText) const {
    std::vector<std::unique_ptr<ParaLine>> copies;
    const ParaBlock* source = paragraph_ ? &paragraph_->Block() : kept;
    if (!source)
        return copies;
    for (const auto& line : source->lines) {
        if (source != kept && line->Text().empty() == withText)
            continue;
        // Only the place is kept: the pieces' text objects go with the paragraph's form.
        auto copy = line->Clone();
        copy->pieces.clear();
        copies.push_back(std::move(copy));
    }
    return copies;
}

// Moves the saved places along with the text: TextContent supplies the placement, and both lists
// are cloned before the members they may come from are replaced. A list without lines becomes
// null, which the two Carry methods take as nothing to do.
void TextBoxAnnot::KeepLinePlaces(const fz_matrix& placement) {
    const auto keep = [&placement](std::vector<std::unique_ptr<ParaLine>> lines) {
        std::unique_ptr<ParaBlock> block;
        if (lines.empty())
            return block;
        block = std::make_unique<ParaBlock>(0);
        for (auto& line : lines) {
            line->Transform(placement);
            block->AddLine(std::move(line));
        }
        return block;
    };
    std::vector<std::unique_ptr<ParaLine>> empty = LinePlaces(savedBlock_.get(), false);
    std::vector<std::unique_ptr<ParaLine>> withText = LinePlaces(keptBreaks_.get(), true);
    savedBlock_ = keep(std::move(empty));
    keptBreaks_ = keep(std::move(withText));
}

void TextBoxAnnot::CarryEmptyLines(ParaBlock& block) const {
    if (!savedBlock_)
        return;
    for (const auto& saved : savedBlock_->lines) {
        const ParaQuad& kept = saved->box;
        // Tests lines added earlier in this loop too, so two saved lines in the same place yield
        // one.
        const bool covered = std::any_of(block.lines.begin(), block.lines.end(),
                                         [&](const auto& line) { return SamePlace(line->Layout(false), kept); });
        if (!covered)
            block.AddLine(saved->Clone());
    }
}

void TextBoxAnnot::CarryLineBreaks(ParaBlock& block) const {
    if (!keptBreaks_)
        return;
    for (const auto& line : block.lines) {
        if (line->Text().empty())
            continue;
        const ParaQuad& box = line->Layout(false);
        // The first saved line in the same place decides. A line with no match, such as one newly
        // wrapped, keeps the break it was recognised with.
        const auto kept = std::find_if(keptBreaks_->lines.begin(), keptBreaks_->lines.end(),
                                       [&](const auto& saved) { return SamePlace(box, saved->box); });
        if (kept != keptBreaks_->lines.end())
            line->hardBreak = (*kept)->hardBreak;
    }
}

std::vector<std::unique_ptr<PageObject>> TextBoxAnnot::TextObjects(pdf_obj* stream) {
    std::vector<std::unique_ptr<PageObject>> texts;
    // Cloning leaves the form under the live paragraph intact; a form parsed just for this call
    // can give its objects away.
    auto take = [&](ContentObjects& list, bool copy) {
        for (auto node = list.begin(); node != list.end();) {
            // Fetched before Take removes the node from the list, which would leave nothing to
            // step on from.
            const auto next = std::next(node);
            if ((*node)->AsText() && (*node)->AsText()->CountChars() > 0)
                texts.push_back(copy ? (*node)->Clone() : list.Take(node));
            node = next;
        }
    };
    // The paragraph's form holds the edited text (and the text of blocks it does not edit).
    if (paragraph_ && paragraphForm_) {
        take(*paragraphForm_, true);
        return texts;
    }
    PageImpl* page = Page();
    if (!page || !page->Document())
        return texts;
    FormContentObjects parsed(&page->Document()->ModelFonts(), stream, nullptr);
    parsed.ParseContent();
    take(parsed, false);
    return texts;
}

void TextBoxAnnot::CopyParagraphText() {
    if (!paragraph_)
        return;
    // Lines that wrap in the box are its layout; the text breaks only where the user broke it.
    const char16_t* text = paragraph_->GetText(-1, -1);
    std::u16string plain = text ? text : u"";
    // Trailing empty lines are not stored as text: "Hello" followed by two line feeds becomes
    // "Hello". They survive in savedBlock_ instead.
    while (!plain.empty() && plain.back() == u'\n')
        plain.pop_back();
    // With no text left, /Contents keeps its former value.
    if (!plain.empty())
        SetContents(plain.c_str(), false);
}
