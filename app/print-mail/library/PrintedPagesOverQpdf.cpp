// The printed-pages library: the pages placed into the sheets over libqpdf
// (PrintedPageContent.h says how).
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <charconv>
#include <exception>
#include <map>
#include <string_view>
#include <system_error>

#include "IPDF_Annot.h"
#include "print-mail/PrintAnnotations.h"
#include "print-mail/PrintedPagesLibrary.h"

namespace {

constexpr std::string_view kFormPrefix = "/PelcaroPage";

// The engine's numbers of the annotation types by subtype, as PrintsAnnotation takes them.
int AnnotationType(QPDFObjectHandle subtype) {
    // The keys keep the leading slash because getName returns it. A name missing here becomes
    // kAnnotUnknown, while an absent subtype or one that is not a name becomes kAnnotNoSubtype.
    static const std::map<std::string, int> kTypes = {
        {"/Text", kAnnotText},
        {"/Link", kAnnotLink},
        {"/FreeText", kAnnotFreeText},
        {"/Line", kAnnotLine},
        {"/Square", kAnnotSquare},
        {"/Circle", kAnnotCircle},
        {"/Polygon", kAnnotPolygon},
        {"/PolyLine", kAnnotPolyLine},
        {"/Ink", kAnnotInk},
        {"/Highlight", kAnnotHighlight},
        {"/Underline", kAnnotUnderline},
        {"/Squiggly", kAnnotSquiggly},
        {"/StrikeOut", kAnnotStrikeOut},
        {"/Caret", kAnnotCaret},
        {"/Stamp", kAnnotStamp},
        {"/Popup", kAnnotPopup},
        {"/FileAttachment", kAnnotFileAttachment},
        {"/Sound", kAnnotSound},
        {"/Movie", kAnnotMovie},
        {"/Widget", kAnnotWidget},
        {"/Screen", kAnnotScreen},
        {"/PrinterMark", 22},
        {"/TrapNet", 23},
        {"/Watermark", 24},
        {"/Redact", kAnnotRedact},
        {"/RichMedia", kAnnotRichMedia},
    };
    if (!subtype.isName())
        return kAnnotNoSubtype;
    const auto found = kTypes.find(subtype.getName());
    return found == kTypes.end() ? kAnnotUnknown : found->second;
}

// The annotations of the page that the job prints.
std::vector<QPDFObjectHandle> PrintedAnnotations(QPDFPageObjectHelper& page, int printWhat) {
    std::vector<QPDFObjectHandle> printed;
    QPDFObjectHandle annotations = page.getObjectHandle().getKey("/Annots");
    if (!annotations.isArray())
        return printed;
    for (QPDFObjectHandle annotation : annotations.aitems()) {
        if (!annotation.isDictionary())
            continue;
        const int type = AnnotationType(annotation.getKey("/Subtype"));
        QPDFObjectHandle flags = annotation.getKey("/F");
        // An absent or non-integer /F counts as 0, that is, no flag set.
        if (PrintsAnnotation(printWhat, type, flags.isInteger() ? flags.getIntValueAsInt() : 0, type == kAnnotWidget))
            printed.push_back(annotation);
    }
    return printed;
}

// The annotations the job prints become part of their pages; the others go. Without the
// page content ("form fields only") the pages keep only what their annotations draw.
void KeepPrintedAnnotations(QPDF& document, int printWhat) {
    // The changes stay in memory: this document is never written, only its pages are copied into
    // the sheets.
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(document).getAllPages()) {
        QPDFObjectHandle dictionary = page.getObjectHandle();
        if (printWhat == 3)
            dictionary.replaceKey("/Contents", QPDFObjectHandle::newStream(&document, ""));
        if (!dictionary.getKey("/Annots").isArray())
            continue;
        QPDFObjectHandle kept = QPDFObjectHandle::newArray();
        for (const QPDFObjectHandle& annotation : PrintedAnnotations(page, printWhat))
            kept.appendItem(annotation);
        dictionary.replaceKey("/Annots", kept);
    }
    // The fields print as their appearances show them on screen (the engine renews those on
    // every change); a viewer asked to make its own would print something else.
    QPDFObjectHandle form = document.getRoot().getKey("/AcroForm");
    // The key must be gone before the flattening, since qpdf leaves form fields out while it is
    // set to true.
    if (form.isDictionary())
        form.removeKey("/NeedAppearances");
    // qpdf draws the appearances of annotations that have the print flag and neither of the other
    // two into the page content, where the form made from the page picks them up.
    QPDFPageDocumentHelper(document).flattenAnnotations(an_print, an_invisible | an_hidden);
}

// Uses fixed notation, as PDF numbers allow no exponent, and to_chars, which ignores the locale,
// so the separator stays a point: 0.12 gives 0.120000. The buffer has room for a sign, 24 digits
// before the point and six decimals.
std::string Number(double value) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, written.ptr);
}

// The sheet's own resources and their own XObject dictionary, copied where they are shared,
// so that what is added reaches this sheet only.
QPDFObjectHandle OwnXObjects(QPDFPageObjectHelper& sheet) {
    QPDFObjectHandle page = sheet.getObjectHandle();
    QPDFObjectHandle shared = page.getKey("/Resources");
    // The copies are shallow: fonts and images stay the same objects, and only the two
    // dictionaries are new. Copying the outer one alone would leave a shared /XObject dictionary
    // open to the added names.
    QPDFObjectHandle resources = shared.isDictionary() ? shared.shallowCopy() : QPDFObjectHandle::newDictionary();
    page.replaceKey("/Resources", resources);
    QPDFObjectHandle sharedXObjects = resources.getKey("/XObject");
    QPDFObjectHandle own =
        sharedXObjects.isDictionary() ? sharedXObjects.shallowCopy() : QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", own);
    return own;
}

// Gathers placements by sheet and draws them at the end. Place copies the page into the sheets'
// document and records its drawing commands; Finish then changes the sheets that got a page.
// Finish is to be called once, after the last Place, as a second call would draw everything again.
// Both documents must outlive the writer, which holds references and page handles into them.
class SheetWriter {
public:
    SheetWriter(QPDF& sheets, QPDF& pages, const SheetPixels& pixels)
        : sheets_(sheets), sheetPages_(QPDFPageDocumentHelper(sheets).getAllPages()),
          sourcePages_(QPDFPageDocumentHelper(pages).getAllPages()), pixels_(pixels) {}

    // False for a sheet or page the files do not have.
    bool Place(const PlacedPage& placed) {
        if (placed.sheet < 0 || placed.sheet >= static_cast<int>(sheetPages_.size()) || placed.pageIndex < 0 ||
            placed.pageIndex >= static_cast<int>(sourcePages_.size()))
            return false;
        const std::string name = std::string(kFormPrefix) + std::to_string(placed.pageIndex);
        // A page placed twice on one sheet overwrites its own entry here but adds a second drawing
        // below: page 4 twice gives one /PelcaroPage4 and two Do commands. Placements are drawn in
        // the order of the calls, later ones on top.
        forms_[placed.sheet][name] = FormOf(placed.pageIndex);
        content_[placed.sheet] += PlacementContent(placed, name);
        return true;
    }

    void Finish() {
        for (auto& [sheet, content] : content_) {
            QPDFPageObjectHelper page = sheetPages_[static_cast<size_t>(sheet)];
            QPDFObjectHandle xobjects = OwnXObjects(page);
            for (const auto& [name, form] : forms_[sheet])
                xobjects.replaceKey(name, form);
            // The true puts the pages ahead of the sheet's own content, so that borders and marks
            // are painted over them.
            page.addPageContents(QPDFObjectHandle::newStream(&sheets_, content), true);
        }
    }

private:
    QPDFObjectHandle FormOf(int pageIndex) {
        // A page is copied once, however many sheets show it, so repeats do not swell the file.
        const auto found = copied_.find(pageIndex);
        if (found != copied_.end())
            return found->second;
        QPDFPageObjectHelper page = sourcePages_[static_cast<size_t>(pageIndex)];
        // The false leaves /Rotate and /UserUnit out of the form, so pageToDevice has to account
        // for them.
        QPDFObjectHandle form = page.getFormXObjectForPage(false);
        // The page shows its crop box, as the engine draws it.
        form.getDict().replaceKey("/BBox", page.getCropBox().shallowCopy());
        return copied_[pageIndex] = sheets_.copyForeignObject(form);
    }

    double SheetHeight(int sheet) const {
        QPDFPageObjectHelper page = sheetPages_[static_cast<size_t>(sheet)];
        // The upper edge stands for the height, which presumes a media box that starts at y = 0.
        return page.getMediaBox().getArrayAsRectangle().ury;
    }

    // Clipped to its place, the page's space taken to the sheet's points through the
    // printer's pixels.
    std::string PlacementContent(const PlacedPage& placed, const std::string& name) const {
        const double s = pixels_.scale;
        const double height = SheetHeight(placed.sheet);
        const auto x = [&](double pixel) { return (pixel + pixels_.left) * s; };
        const auto y = [&](double pixel) { return height - (pixel + pixels_.top) * s; };
        const auto& m = placed.pageToDevice;
        const PrintRect& clip = placed.clip;
        std::string content = "q\n";
        // The re operator takes the lower-left corner, so the clip's bottom gives y. With scale
        // 0.12, left and top 100 and a height of 792, a clip from (0, 0) to (600, 300) becomes 12
        // 744 72 36. It comes before cm because it is given in the sheet's points.
        content += Number(x(clip.left)) + " " + Number(y(clip.bottom)) + " " + Number(x(clip.right) - x(clip.left)) +
                   " " + Number(y(clip.top) - y(clip.bottom)) + " re W n\n";
        // The second and fourth numbers change sign because pixels count down the sheet and points
        // count up. At 600 dpi an upright page in its real size has about 8.33 and -8.33 as first
        // and fourth; with scale 0.12 both come out as 1.
        content += Number(m[0] * s) + " " + Number(-m[1] * s) + " " + Number(m[2] * s) + " " + Number(-m[3] * s) + " " +
                   Number(x(m[4])) + " " + Number(y(m[5])) + " cm\n";
        content += name + " Do\nQ\n";
        return content;
    }

    QPDF& sheets_;
    std::vector<QPDFPageObjectHelper> sheetPages_;
    std::vector<QPDFPageObjectHelper> sourcePages_;
    SheetPixels pixels_;
    std::map<int, QPDFObjectHandle> copied_;
    std::map<int, std::map<std::string, QPDFObjectHandle>> forms_;
    std::map<int, std::string> content_;
};

std::set<int> ReadPagesNeedingPictures(const PrintedContentSource& source) {
    std::set<int> pages;
    try {
        QPDF document;
        document.processFile(source.file.string().c_str(), source.password.c_str());
        int index = 0;
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(document).getAllPages()) {
            for (QPDFObjectHandle annotation : PrintedAnnotations(page, source.printWhat)) {
                const int type = AnnotationType(annotation.getKey("/Subtype"));
                // Links and pop-ups draw nothing of their own.
                if (type != kAnnotLink && type != kAnnotPopup && !annotation.getKey("/AP").getKey("/N").isStream() &&
                    !annotation.getKey("/AP").getKey("/N").isDictionary())
                    pages.insert(index);
            }
            ++index;
        }
    } catch (const std::exception&) {
        // Pages found before the failure are dropped too. The result looks like that of a file
        // that needs no pictures; PlacePageContent answers false for a source it cannot read.
        return {};
    }
    return pages;
}

bool WritePageContent(const QString& sheetsFile, const PrintedContentSource& source,
                      const std::vector<PlacedPage>& pages, const SheetPixels& pixels) {
    // The temporary file sits in the sheets' own folder so that the rename stays within one file
    // system. On an early return its destructor deletes it.
    QTemporaryFile rewritten(QFileInfo(sheetsFile).absoluteDir().filePath(QStringLiteral(".sheets-XXXXXX.part")));
    if (!rewritten.open())
        return false;
    try {
        QPDF document;
        document.processFile(source.file.string().c_str(), source.password.c_str());
        // This has to come before Place, which makes the forms from the pages as they are at that
        // moment.
        KeepPrintedAnnotations(document, source.printWhat);
        QPDF sheets;
        const QByteArray sheetsPath = QFile::encodeName(sheetsFile);
        sheets.processFile(sheetsPath.constData());
        SheetWriter writer(sheets, document, pixels);
        for (const PlacedPage& placed : pages) {
            if (!writer.Place(placed))
                return false;
        }
        writer.Finish();
        // The writer keeps the name it is given until it has written: the bytes must outlive it.
        const QByteArray rewrittenPath = QFile::encodeName(rewritten.fileName());
        QPDFWriter output(sheets, rewrittenPath.constData());
        // Data of the copied pages may be read from the source only now, so document must still
        // exist here.
        output.write();
    } catch (const std::exception&) {
        return false;
    }
    // The whole file replaces the sheets only once it is written.
    rewritten.close();
    std::error_code failed;
    std::filesystem::rename(std::filesystem::path(rewritten.fileName().toStdU16String()),
                            std::filesystem::path(sheetsFile.toStdU16String()), failed);
    if (failed)
        return false;
    rewritten.setAutoRemove(false);
    return true;
}

class QpdfPrintedPages final : public PrintedPagesLibrary {
public:
    std::set<int> PagesNeedingPictures(const PrintedContentSource& source) const override {
        return ReadPagesNeedingPictures(source);
    }
    bool PlacePageContent(const QString& sheetsFile, const PrintedContentSource& source,
                          const std::vector<PlacedPage>& pages, const SheetPixels& pixels) const override {
        return WritePageContent(sheetsFile, source, pages, pixels);
    }
};

}  // namespace

// The unmangled name must equal kPrintedPagesLibraryEntry, under which the library's entry is
// looked up.
extern "C" __attribute__((visibility("default"))) const void* pelcaro_printed_pages_library_v1() {
    static const QpdfPrintedPages library;
    // The cast to the base comes first: a void pointer carries no type, and the program knows only
    // PrintedPagesLibrary.
    return static_cast<const PrintedPagesLibrary*>(&library);
}
