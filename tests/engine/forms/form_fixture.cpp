/*
 * Builds two one-page PDF forms in memory, as lists of object bodies that the raw PDF helper joins
 * into a file. Objects refer to each other by literal numbers, and an object's number is its
 * position in the list, counted from 1. Small helpers supply the entries that widgets share, so
 * each builder spells out just what differs. Both builders keep the page third and the Helvetica
 * font fifth, because the shared strings and the form's resources point there.
 */
#include "form_fixture.h"

#include <string>
#include <vector>

#include "support/raw_pdf.h"

namespace form_fixture {
namespace {

using pelcaro_test::RawPdf;
using pelcaro_test::RawStream;

// The /P entry names object 3 as the page, so a builder that uses Field must put its page third.
const char* kWidget = "/Type /Annot /Subtype /Widget /P 3 0 R /F 4 ";
// /Helv is found through the /DR dictionary of the form, which maps it to object 5.
const char* kTextField = "/FT /Tx /DA (/Helv 10 Tf 0 g) ";

std::string Field(const std::string& entries) { return std::string("<< ") + kWidget + entries + " >>"; }

// The script lands unchanged inside a PDF literal string, so callers escape its parentheses
// themselves. It is stored under /K, the keystroke action, even when it calls a format function.
std::string DateAction(const std::string& script) { return "/AA << /K << /S /JavaScript /JS (" + script + ") >> >> "; }

}  // namespace

// Inserting an object shifts each later number, so /Fields, /Annots, /Parent, /Kids and /AP must
// be changed with it. The radio group 8 stands in /Fields but not in /Annots, while its buttons 9
// and 10 are the reverse: 11 fields, 12 widgets. Tests press and read pixels at fixed points, such
// as (150, 527) for the third row of "colour", so moving a rectangle breaks them.
std::string FormPdf() {
    // 1 catalog, 2 pages, 3 page, 4 contents, 5 font; fields from 6; appearances after them.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R 7 0 R 8 0 R 11 0 R 12 0 R 13 0 R 14 0 R "
        "15 0 R 16 0 R 17 0 R 18 0 R] /DA (/Helv 10 Tf 0 g) /DR << /Font << /Helv 5 0 R >> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Annots [6 0 R 7 0 R 9 0 R "
        "10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R 16 0 R 17 0 R 18 0 R] >>",
        RawStream(""),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        // 6 name
        Field(std::string(kTextField) + "/T (name) /Rect [100 700 300 720]"),
        // 7 agree
        Field("/FT /Btn /T (agree) /Rect [100 660 115 675] /V /Off /AS /Off "
              "/AP << /N << /Yes 19 0 R /Off 20 0 R >> >>"),
        // 8 choice: the radio group, 9 and 10 its buttons
        "<< /FT /Btn /Ff 49152 /T (choice) /V /Off /Kids [9 0 R 10 0 R] >>",
        Field("/Parent 8 0 R /Rect [100 620 115 635] /AS /Off /AP << /N << /A 19 0 R /Off 20 0 R >> >>"),
        Field("/Parent 8 0 R /Rect [140 620 155 635] /AS /Off /AP << /N << /B 19 0 R /Off 20 0 R >> >>"),
        // 11 country
        Field("/FT /Ch /Ff 131072 /T (country) /DA (/Helv 10 Tf 0 g) /Opt [(France) (Germany) (Italy)] "
              "/Rect [100 580 250 600]"),
        // 12 colour
        Field("/FT /Ch /T (colour) /DA (/Helv 10 Tf 0 g) /Opt [(Red) (Green) (Blue)] /Rect [100 500 200 560]"),
        // 13 when
        Field(std::string(kTextField) + "/T (when) /V (01/02/2024) /Rect [300 700 400 720] " +
              DateAction("AFDate_KeystrokeEx\\(\"mm/dd/yyyy\"\\);")),
        // 14 fixed
        Field(std::string(kTextField) + "/T (fixed) /Ff 1 /Rect [300 660 400 680] " +
              DateAction("AFDate_FormatEx\\(\"dd.mm.yy\"\\);")),
        // 15 quoted
        Field(std::string(kTextField) + "/T (quoted) /Rect [300 620 400 640] " +
              DateAction("AFDate_KeystrokeEx\\('mm/dd'\\);")),
        // 16 signature
        Field("/FT /Sig /T (sig) /Rect [300 560 400 600]"),
        // 17 push
        Field("/FT /Btn /Ff 65536 /T (push) /Rect [300 500 400 520]"),
        // 18 notes
        Field(std::string(kTextField) + "/T (notes) /Ff 4096 /Rect [100 400 300 480]"),
        // 19, 20 on and off appearances
        RawStream("0 0 0 rg 2 2 11 11 re f", "/Type /XObject /Subtype /Form /BBox [0 0 15 15]"),
        RawStream("", "/Type /XObject /Subtype /Form /BBox [0 0 15 15]"),
    };
    return RawPdf(objects);
}

std::string OneLineFieldsPdf() {
    // 1 catalog, 2 pages, 3 page, 4 contents, 5 font; fields from 6, each with its (empty)
    // appearance after it.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R 8 0 R 10 0 R 12 0 R] /DA (/Helv 10 Tf 0 g) "
        "/DR << /Font << /Helv 5 0 R >> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Annots [6 0 R 8 0 R 10 0 R 12 0 R] "
        ">>",
        RawStream(""),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    };
    // The catalog and page above name 6, 8, 10 and 12 literally; another field here needs its
    // number in both lists.
    for (const OneLineField& field : {kNormalField, kLowField, kFittingField, kLowFittingField}) {
        std::string rect;
        for (const double side : field.rect)
            rect += std::to_string(side) + ' ';
        // The field about to be added gets number size + 1 and its appearance size + 2: with five
        // objects present, field 6 points to appearance 7. The two push_back calls must therefore
        // stay adjacent and in this order.
        const std::string appearance = std::to_string(objects.size() + 2) + " 0 R";
        objects.push_back(Field("/FT /Tx /T (" + std::string(field.name) + ") /DA (/Helv " +
                                std::to_string(field.daSize) + " Tf 0 g) /Rect [" + rect + "] /AP << /N " + appearance +
                                " >>"));
        // The box has the width and height of /Rect but starts at 0 0, so the appearance maps onto
        // the field without scaling.
        objects.push_back(RawStream("", "/Type /XObject /Subtype /Form /BBox [0 0 " +
                                            std::to_string(field.rect[2] - field.rect[0]) + ' ' +
                                            std::to_string(field.rect[3] - field.rect[1]) + "]"));
    }
    return RawPdf(objects);
}

}  // namespace form_fixture
