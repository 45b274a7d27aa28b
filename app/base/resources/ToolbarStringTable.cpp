/*
 * Turns a string number into a toolbar's English text by binary search over a table fixed at
 * compile time. The table holds UTF-8 literals, and a QString is made only for the entry that
 * matches. The search depends on the rows standing in ascending order of number, so a new row
 * belongs at its sorted place and not simply at the end.
 */
#include "base/resources/ToolbarStringTable.h"

#include <algorithm>
#include <iterator>

namespace {

// One row of the table. It is a plain aggregate of a number and a pointer to a literal, which lets
// the whole array be constexpr and need no set-up at run time.
struct ToolbarString {
    // The search key. Numbers rise from row to row but have gaps, so a row's position says nothing
    // about its number.
    unsigned id;
    // May hold a line break, as in the zoom texts, where the shortcut follows on a second line.
    const char* text;  // UTF-8
};

// Sorted by number.
constexpr ToolbarString kToolbarStrings[] = {
    {126, "File"},
    {12787, "Link"},
    {12789, "Header & Footer"},
    {12790, "Watermark"},
    {12792, "Note"},
    {12793, "Highlight"},
    {12794, "Underline"},
    {12795, "Strikeout"},
    {12802, "Stamp"},
    {12804, "Insert from file"},
    {12805, "Extract"},
    {12806, "Replace"},
    {12810, "Split"},
    {12811, "Background"},
    {12813, "Bates Numbering"},
    {12814, "Password"},
    {12815, "Remove Password"},
    {12820, "Redaction"},
    {12821, "To Word"},
    {12822, "To PPT"},
    {12823, "To Excel"},
    {12825, "To Image"},
    {12826, "Text Recognize"},
    {12828, "Compress"},
    {12829, "Combine"},
    {12849, "Add sticky note"},
    {12850, "Highlight text"},
    {12851, "Underline"},
    {12852, "Strikeout"},
    {12877, "Find text to permanently remove"},
    {12891, "Double-layer PDF"},
    {33026, "Save"},
    {33028, "Print"},
    {33029, "Email"},
    {33030, "Edit text and image"},
    {33031, "Add new text at blank place"},
    {33032, "Insert pictures to the document"},
    {33033, "Insert a link to current document, another document or a web page"},
    {33034, "Add watermark to PDF"},
    {33035, "Add or update background"},
    {33036, "Edit Header & Footer"},
    {33037, "Edit Bates Numbering"},
    {33038, "Edit"},
    {33039, "Comment"},
    {33040, "Organize"},
    {33041, "Protect"},
    {33042, "Convert"},
    {33044, "Tool"},
    {33045, "Add password to encrypt the PDF"},
    {33046, "Remove password from PDF"},
    {33047, "Blank page"},
    {33048, "Insert blank page"},
    {33050, "Extract a range of pages from the document"},
    {33051, "Replace pages in this document"},
    {33052, "Rotate one or more pages to right"},
    {33053, "Split a single PDF document into multiple PDF files"},
    {33054, "Crop an area of the page"},
    {33055, "Delete pages from the document"},
    {33056, "Rotate one or more pages to left"},
    {33060, "Recognize scanned images and PDFs as searchable, editable text"},
    {33062, "Reduce the size of PDF file"},
    {33063, "Combine Files into a Single PDF"},
    {33091, "Undo"},
    {33093, "Redo"},
    {33109, "Drawing tools"},
    {33120, "Text"},
    {33121, "Measure"},
    {33122, "Media"},
    {33948, "Create PDF"},
    {34144, "Place Sign"},
    {34145, "Place a signature on the document"},
    {34331, "Add bookmark"},
    {34694, "Translation"},
    {34700, "Read"},
    {34720, "Display Mode"},
    {34721, "Scroll view"},
    {34722, "Zoom out\nCtrl+Mouse Scroll"},
    {34723, "Zoom in\nCtrl+Mouse Scroll"},
    {34724, "Rotate left"},
    {34725, "Rotate right"},
    {34727, "Side-by-Side Reading"},
    {34728, "Translate PDF"},
    {34729, "AI Assistant"},
    {34730, "AI PDF Assistant"},
    {34883, "Floating file toolbar"},
    {34884, "Floating zoom control"},
    {34885, "Tools"},
    {34886, "Floating tool tabs"},
    {34930, "Digital Signature"},
    {34931, "Place a digital signature field and sign the document"},
    {34942, "Add an invisible text layer to scans - searchable double-layer PDF"},
    {35000, "Document Compare"},
    {35001, "Compare two PDFs and list the differences"},
    {37900, "More tools"},
    {57634, "Copy text\nCopy"},
};

}  // namespace

QString ToolbarResourceString(unsigned id) {
    // Finds the first row whose number is not below the id. A row out of order could make the
    // search step past numbers that are in the table.
    const auto found = std::lower_bound(std::begin(kToolbarStrings), std::end(kToolbarStrings), id,
                                        [](const ToolbarString& entry, unsigned key) { return entry.id < key; });
    // The row found may belong to a higher number: 12788 lands on 12789 and is answered with an
    // empty text. An id above the last number, 57634, gives the end, which must be tested before
    // the row is read.
    if (found == std::end(kToolbarStrings) || found->id != id)
        return {};
    return QString::fromUtf8(found->text);
}
