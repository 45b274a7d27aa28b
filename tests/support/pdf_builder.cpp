/*
 * Assembles a PDF as text from the pages, outline and metadata that chained setters collect.
 * PlainBytes turns them into numbered objects through ObjectWriter, which notes byte offsets while
 * joining them and so can write a matching cross-reference table. Bytes sends that result through
 * qpdf when passwords were set, and WriteTo stores what Bytes returns. BreakXref works on finished
 * bytes and depends on the fixed-width table entries written here.
 */
#include "support/pdf_builder.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace pelcaro_test {
namespace {

// Fixed notation, because PDF numbers have no exponent form: 792 becomes "792.000".
std::string Num(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(v));
    return buffer;
}

// Parentheses and backslashes would otherwise end or alter the literal: a(b) is written as
// (a\(b\)).
std::string PdfString(const std::string& text) {
    std::string out = "(";
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + ")";
}

// Collects numbered objects and writes them with a correct cross-reference table.
class ObjectWriter {
public:
    // Hands out a number before the body exists, so that objects can refer to each other in both
    // directions. Numbers start at 1, and each reserved one needs a Set before Finish, or its
    // object is written with an empty body.
    int Reserve() {
        objects_.emplace_back();
        return static_cast<int>(objects_.size());
    }
    // The number has to come from Reserve or Add; object 1 is stored at index 0.
    void Set(int number, std::string body) { objects_[number - 1] = std::move(body); }
    int Add(std::string body) {
        int n = Reserve();
        Set(n, std::move(body));
        return n;
    }
    // /Length counts the data alone; the line break before endstream is not part of it.
    static std::string Stream(const std::string& dict, const std::string& data) {
        return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
    }

    // Both arguments are object numbers; an info of 0 means there is no Info dictionary, which
    // works because 0 is not a number Reserve gives out.
    std::string Finish(int root, int info) const {
        // The comment line of bytes above 127 marks the file as binary for tools that would
        // otherwise treat it as text.
        std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
        std::vector<size_t> offsets;
        for (size_t i = 0; i < objects_.size(); ++i) {
            // Taken before the object is appended, so the offset points at the first digit of its
            // number.
            offsets.push_back(out.size());
            out += std::to_string(i + 1) + " 0 obj\n" + objects_[i] + "\nendobj\n";
        }
        const size_t xref = out.size();
        // The table also counts entry 0, the head of the free list, so three objects give "0 4"
        // here and /Size 4 in the trailer.
        out += "xref\n0 " + std::to_string(objects_.size() + 1) + "\n0000000000 65535 f \n";
        for (size_t offset : offsets) {
            char line[24];
            // An entry has to be exactly 20 bytes, since readers find entries by multiplication;
            // the space before the line break is part of that width.
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
            out += line;
        }
        out += "trailer\n<< /Size " + std::to_string(objects_.size() + 1) + " /Root " + std::to_string(root) + " 0 R";
        if (info)
            out += " /Info " + std::to_string(info) + " 0 R";
        out += " /ID [<0123456789ABCDEF0123456789ABCDEF> <0123456789ABCDEF0123456789ABCDEF>] >>\n";
        out += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return out;
    }

private:
    std::vector<std::string> objects_;
};

}  // namespace

PdfBuilder& PdfBuilder::AddPage(TestPage page) {
    pages_.push_back(std::move(page));
    return *this;
}

// The text counts from 1 in each call, whatever pages are already there: two calls with 2 give
// Page 1, Page 2, Page 1, Page 2.
PdfBuilder& PdfBuilder::AddPages(int count) {
    for (int i = 0; i < count; ++i) {
        TestPage page;
        page.texts.push_back({72, 720, 24, "Page " + std::to_string(i + 1)});
        pages_.push_back(page);
    }
    return *this;
}

PdfBuilder& PdfBuilder::SetOutline(std::vector<TestOutlineItem> items) {
    outline_ = std::move(items);
    return *this;
}

// Entries are appended in call order and do not replace an earlier one with the same key. The key
// is written as a PDF name without escaping, so it must be valid as one.
PdfBuilder& PdfBuilder::SetInfo(const std::string& key, const std::string& value) {
    info_.emplace_back(key, value);
    return *this;
}

PdfBuilder& PdfBuilder::SetXmp(const std::string& packet) {
    xmp_ = packet;
    return *this;
}

PdfBuilder& PdfBuilder::SetPasswords(const std::string& user, const std::string& owner, TestCipher cipher,
                                     bool allowPrint, bool allowCopy) {
    // This flag, not the password texts, decides whether Bytes encrypts.
    encrypt_ = true;
    user_ = user;
    owner_ = owner;
    cipher_ = cipher;
    allowPrint_ = allowPrint;
    allowCopy_ = allowCopy;
    return *this;
}

// Builds the unencrypted file. Objects that others point to are added first or have their numbers
// reserved, and the catalog's body is set near the end, once it is known whether an outline or
// metadata exists.
std::string PdfBuilder::PlainBytes() const {
    ObjectWriter w;
    // The catalog and page tree take numbers 1 and 2 now and get their bodies later: each page
    // names the tree as its parent, while the tree lists the page numbers.
    const int catalog = w.Reserve();
    const int pagesObj = w.Reserve();
    const int font = w.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    std::vector<int> pageNumbers;
    for (const TestPage& page : pages_) {
        std::string content;
        std::string xobjects;
        int imageIndex = 0;
        for (const TestImage& image : page.images) {
            std::string pixels;
            // One colour fills the image, three bytes a pixel with red first: 0xFF0000 gives FF 00
            // 00, and 4 by 4 pixels give 48 bytes. The data is stored without a filter, so its
            // length must match the width and height.
            for (int i = 0; i < image.pixelWidth * image.pixelHeight; ++i) {
                pixels += static_cast<char>((image.rgb >> 16) & 0xFF);
                pixels += static_cast<char>((image.rgb >> 8) & 0xFF);
                pixels += static_cast<char>(image.rgb & 0xFF);
            }
            const std::string size =
                "/Width " + std::to_string(image.pixelWidth) + " /Height " + std::to_string(image.pixelHeight);
            std::string smask;
            // The mask is a grey image of the same pixel size, one byte a pixel, so 4 by 4 needs
            // 16 bytes. It is added before the image because the image's dictionary names its
            // number.
            if (image.alpha < 255) {
                const std::string alpha(static_cast<size_t>(image.pixelWidth) * image.pixelHeight,
                                        static_cast<char>(image.alpha));
                const int mask = w.Add(ObjectWriter::Stream(
                    "/Type /XObject /Subtype /Image " + size + " /ColorSpace /DeviceGray /BitsPerComponent 8", alpha));
                smask = " /SMask " + std::to_string(mask) + " 0 R";
            }
            const int img = w.Add(ObjectWriter::Stream(
                "/Type /XObject /Subtype /Image " + size + " /ColorSpace /DeviceRGB /BitsPerComponent 8" + smask,
                pixels));
            const std::string name = "Im" + std::to_string(imageIndex++);
            xobjects += "/" + name + " " + std::to_string(img) + " 0 R ";
            // An image is drawn in a unit square; the matrix scales that to width by height and
            // moves its lower left corner to x, y. The q and Q pair keeps the matrix from
            // affecting what is drawn next.
            content += "q " + Num(image.width) + " 0 0 " + Num(image.height) + " " + Num(image.x) + " " + Num(image.y) +
                       " cm /" + name + " Do Q\n";
        }
        // Text comes after the images in the stream and so is painted over them.
        for (const TestText& text : page.texts)
            content += "BT /F1 " + Num(text.size) + " Tf " + Num(text.x) + " " + Num(text.y) + " Td " +
                       PdfString(text.text) + " Tj ET\n";
        // Raw operators may use /F1 and the image names Im0, Im1 and so on, as they share this
        // page's resources.
        content += page.extraContent;
        const int contents = w.Add(ObjectWriter::Stream("", content));
        std::string resources = "<< /Font << /F1 " + std::to_string(font) + " 0 R >>";
        if (!xobjects.empty())
            resources += " /XObject << " + xobjects + ">>";
        resources += " >>";
        std::string dict = "<< /Type /Page /Parent " + std::to_string(pagesObj) + " 0 R /MediaBox [0 0 " +
                           Num(page.width) + " " + Num(page.height) + "] /Resources " + resources + " /Contents " +
                           std::to_string(contents) + " 0 R";
        if (page.rotate)
            dict += " /Rotate " + std::to_string(page.rotate);
        pageNumbers.push_back(w.Add(dict + " >>"));
    }
    std::string kids;
    for (int n : pageNumbers)
        kids += std::to_string(n) + " 0 R ";
    w.Set(pagesObj, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageNumbers.size()) + " >>");

    std::string catalogDict = "<< /Type /Catalog /Pages " + std::to_string(pagesObj) + " 0 R";
    if (!outline_.empty()) {
        // Reserved before the items are written, because the top level names it as /Parent.
        const int root = w.Reserve();
        // Writes items under parent; answers first, last and the count of visible descendants.
        std::function<std::tuple<int, int, int>(const std::vector<TestOutlineItem>&, int)> writeLevel =
            [&](const std::vector<TestOutlineItem>& items, int parent) {
                std::vector<int> numbers;
                // The whole level gets its numbers first, since /Next points forward: the second
                // of three items names numbers[0] as /Prev and numbers[2] as /Next.
                for (size_t i = 0; i < items.size(); ++i)
                    numbers.push_back(w.Reserve());
                int count = 0;
                for (size_t i = 0; i < items.size(); ++i) {
                    const TestOutlineItem& item = items[i];
                    std::string dict =
                        "<< /Title " + PdfString(item.title) + " /Parent " + std::to_string(parent) + " 0 R";
                    // The page is an index from 0. One outside the document, such as -1, leaves an
                    // item with a title but no destination.
                    if (item.page >= 0 && item.page < static_cast<int>(pageNumbers.size()))
                        dict += " /Dest [" + std::to_string(pageNumbers[item.page]) + " 0 R /Fit]";
                    if (i > 0)
                        dict += " /Prev " + std::to_string(numbers[i - 1]) + " 0 R";
                    if (i + 1 < items.size())
                        dict += " /Next " + std::to_string(numbers[i + 1]) + " 0 R";
                    ++count;
                    if (!item.kids.empty()) {
                        auto [first, last, sub] = writeLevel(item.kids, numbers[i]);
                        dict += " /First " + std::to_string(first) + " 0 R /Last " + std::to_string(last) +
                                " 0 R /Count " + std::to_string(sub);
                        // Positive counts mark items as open, so descendants at every depth add
                        // up: with A holding B and C, followed by D, A gets /Count 2 and the root
                        // 4.
                        count += sub;
                    }
                    w.Set(numbers[i], dict + " >>");
                }
                // front and back need at least one item; both callers check for an empty list
                // before calling.
                return std::make_tuple(numbers.front(), numbers.back(), count);
            };
        auto [first, last, count] = writeLevel(outline_, root);
        w.Set(root, "<< /Type /Outlines /First " + std::to_string(first) + " 0 R /Last " + std::to_string(last) +
                        " 0 R /Count " + std::to_string(count) + " >>");
        catalogDict += " /Outlines " + std::to_string(root) + " 0 R";
    }
    if (!xmp_.empty()) {
        const int meta = w.Add(ObjectWriter::Stream("/Type /Metadata /Subtype /XML", xmp_));
        catalogDict += " /Metadata " + std::to_string(meta) + " 0 R";
    }
    w.Set(catalog, catalogDict + " >>");
    int info = 0;
    if (!info_.empty()) {
        std::string dict = "<<";
        for (const auto& [key, value] : info_)
            dict += " /" + key + " " + PdfString(value);
        info = w.Add(dict + " >>");
    }
    return w.Finish(catalog, info);
}

// Without passwords the plain bytes are returned as built; otherwise qpdf parses them and writes
// an encrypted file, so object numbers and layout may differ from PlainBytes.
std::string PdfBuilder::Bytes() const {
    std::string plain = PlainBytes();
    if (!encrypt_)
        return plain;
    QPDF pdf;
    // qpdf reads from this buffer without copying it, so plain must stay alive and unchanged until
    // the writer is done. "builder" is only the name used in its messages.
    pdf.processMemoryFile("builder", plain.data(), plain.size());
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // The file ID is not a fixed one, so tests should not expect two encrypted results to match
    // byte for byte.
    writer.setStaticID(false);
    switch (cipher_) {
    case TestCipher::Rc4_128:
        writer.setR3EncryptionParametersInsecure(user_.c_str(), owner_.c_str(), true, true, true, true, true,
                                                 allowCopy_, allowPrint_ ? qpdf_r3p_full : qpdf_r3p_none);
        break;
    case TestCipher::Aes128:
        // This revision can use RC4 or AES; the last argument selects AES, and the one before it
        // encrypts the metadata too.
        writer.setR4EncryptionParametersInsecure(user_.c_str(), owner_.c_str(), true, true, true, true, true,
                                                 allowCopy_, allowPrint_ ? qpdf_r3p_full : qpdf_r3p_none, true, true);
        break;
    case TestCipher::Aes256:
        writer.setR6EncryptionParameters(user_.c_str(), owner_.c_str(), true, true, true, true, true, allowCopy_,
                                         allowPrint_ ? qpdf_r3p_full : qpdf_r3p_none, true);
        break;
    }
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

// Binary mode keeps line breaks as they are, since a translated one would shift the offsets in the
// table. An existing file is replaced; the folder must already exist.
std::filesystem::path PdfBuilder::WriteTo(const std::filesystem::path& path) const {
    const std::string bytes = Bytes();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string BreakXref(const std::string& pdf) {
    std::string out = pdf;
    // The leading line break keeps "startxref" from matching, and searching from the end passes
    // over the same text inside an earlier stream. A file without such a table comes back
    // unchanged.
    const size_t xref = out.rfind("\nxref\n");
    if (xref == std::string::npos)
        return out;
    // Shift every in-use offset by 7 bytes: each entry now points into the wrong place.
    for (size_t pos = out.find(" 00000 n ", xref); pos != std::string::npos; pos = out.find(" 00000 n ", pos + 1)) {
        // The match begins at the space after the ten offset digits, so 0000000015 becomes
        // 0000000022. Entry 0 is marked f and does not match. The replacement has the same width,
        // so later positions stay valid.
        const size_t start = pos - 10;
        const long value = std::stol(out.substr(start, 10)) + 7;
        char digits[24];
        std::snprintf(digits, sizeof digits, "%010ld", value);
        out.replace(start, 10, digits);
    }
    return out;
}

}  // namespace pelcaro_test
