// What the redaction tests share: a running page view with the annotation module (so the
// "Redact" tool and its appearance exist) over a small page made for redaction: a line of
// text, the same word on a second line, a photo, a drawn line, text inside a form and a
// comment over the first line. The places of each piece, in page space, are named below.
#pragma once

#include <string>

#include "app/annotations/tool_view_fixture.h"
#include "pdsdk_types.h"
#include "view/SelectTextModule.h"

class RedactionSearchDialog;

namespace redaction_test {

// "HIDDENALPHA visible KEEPBETA" at (72, 700), Helvetica 14: the first word ends at 171.6.
inline constexpr PageRect kFirstWord{70, 695, 172.5f, 714};
// The photo, 8 x 8 pixels of distinct colours over (300, 400)-(500, 600); the mark covers its
// left half, pixel columns 0 to 3.
inline constexpr PageRect kPhotoLeftHalf{300, 400, 400, 600};
// A red line from (72, 300) to (272, 300), 4 wide; the mark takes its right end.
inline constexpr PageRect kLineEnd{200, 290, 300, 310};
// "FORMSECRET FORMKEEP" drawn by a form at (72, 160), Helvetica 12: the first word ends at 156.
inline constexpr PageRect kFormWord{70, 155, 156.5f, 172};

// The page's PDF: one page, 612 x 792, with the pieces above. mediaBox and crop give other
// boxes; rotate the page's /Rotate.
std::string RedactionFixturePdf(const std::string& mediaBox = "0 0 612 792", const std::string& cropBox = "",
                                int rotate = 0);
// How the second page of a two-page fixture comes by the first page's resources.
enum class ResourceSharing {
    kSharedDictionary,          // both pages name one resources dictionary
    kInherited,                 // both inherit it from the page tree
    kSecondPageDrawsPhoto,      // one dictionary, and the second page draws the photo too
    kSecondPageFormDrawsPhoto,  // one dictionary; the second page draws a form that draws
                                // the photo with the page's resources
};
// Two pages: the first is RedactionFixturePdf's page, the second shows "SECONDPAGE" with the
// first page's resources, which name the photo, the form and a second form without resources
// of its own that draws the photo.
std::string SharedResourcesFixturePdf(ResourceSharing sharing);
// RedactionFixturePdf's page in a tagged document: the comment over the first line is in the
// structure tree twice ("ANNOTALT" directly under the document, "NESTEDALT" inside a section
// holding nothing else), beside a paragraph and a second comment far from the pieces
// ("OTHERALT", "OTHERNOTE").
std::string TaggedFixturePdf();
// RedactionFixturePdf's page with XMP metadata ("XMPSECRET") and private application data in
// the catalog ("PIECESECRET") and the page ("PAGEPIECE").
std::string MetadataFixturePdf();
// How often word stands in text.
int Count(const std::string& text, const std::string& word);
// The photo's pixel (column, row) as 0xRRGGBB.
unsigned PhotoPixel(int column, int row);
// How long a scan of a document may take before the test fails.
constexpr int kScanWaitMs = 60000;
// Presses the dialog's Scan and runs the event loop until the scan has ended.
void ScanToTheEnd(RedactionSearchDialog& dialog);
// Runs the event loop until the dialog's running scan has ended.
void WaitForScan(const RedactionSearchDialog& dialog);

class RedactionTest : public tool_test::ToolViewTest {
protected:
    // The text tool the "Redact" tool borrows for text, as the program registers it.
    void SetUp() override {
        ToolViewTest::SetUp();
        selectText_.SetHost(&services_.host);
        selectText_.Init();
    }

    // Writes the fixture into a folder of its own as a.pdf and opens it.
    std::filesystem::path OpenFixture(const std::string& pdf = RedactionFixturePdf());

    SelectTextModule selectText_;
};

}  // namespace redaction_test
