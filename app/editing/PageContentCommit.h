// Writing a page's edited paragraphs and objects back into its content.
#pragma once

class PageViewItem;

// Change bits of a page item: a paragraph's text or layout changed; characters were deleted or
// page objects changed. Either one means the page's content must be written.
namespace page_change {
constexpr int kParagraphs = 1;
constexpr int kObjects = 2;
constexpr int kAny = kParagraphs | kObjects;
}  // namespace page_change

// Writes the page's own content for the view to show, leaving the change bits: the forms the
// paragraphs draw into are written when the edits are committed.
void ShowPageContent(PageViewItem& item);
// Writes the paragraphs' forms and the page's content now, clears the change bits, lets the
// document's undo steps follow and repaints the page.
void WritePageContent(PageViewItem& item);
// The same, for a page with a change bit set; false when there was nothing to write.
bool CommitPageEdits(PageViewItem& item);
