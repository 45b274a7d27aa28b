/*
 * Joins hand-written object bodies into PDF files that differ in how a reader finds the objects.
 * WriteObjects lays down the header and the objects and notes their offsets; the callers then add
 * a table, a bare trailer or a cross-reference stream. RawObjectStream and RawStream make bodies
 * to pass in as objects. The files name object 1 as /Root, so the caller must supply a catalog
 * under that number.
 */
#include "support/raw_pdf.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace pelcaro_test {

std::string RawPdf(const std::vector<std::string>& objects) {
    std::vector<NumberedObject> numbered;
    for (size_t i = 0; i < objects.size(); ++i)
        numbered.push_back({static_cast<int>(i + 1), objects[i]});
    return RawPdfNumbered(numbered);
}

namespace {

// The header and the objects; offsets gets where each object starts. Answers the size a
// cross-reference table of the objects has.
int WriteObjects(const std::vector<NumberedObject>& objects, std::string& pdf, std::map<int, size_t>& offsets) {
    pdf = "%PDF-1.7\n";
    for (const NumberedObject& object : objects) {
        // When a number is listed twice, both bodies are in the file but the later offset is the
        // one kept.
        offsets[object.number] = pdf.size();
        pdf += std::to_string(object.number) + " 0 obj\n" + object.body + "\nendobj\n";
    }
    // The map is sorted, so its last key is the highest number: objects 1 and 5 give 6. With no
    // objects the size is 1, for entry 0 alone.
    return offsets.empty() ? 1 : offsets.rbegin()->first + 1;
}

}  // namespace

std::string RawPdfNumbered(const std::vector<NumberedObject>& objects) {
    std::string pdf;
    std::map<int, size_t> offsets;
    const int size = WriteObjects(objects, pdf, offsets);
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n";
    // The table is a single section from 0, so gaps need entries too: with objects 1 and 5,
    // numbers 2 to 4 are written as free.
    for (int number = 1; number < size; ++number) {
        const auto found = offsets.find(number);
        char entry[32];
        if (found == offsets.end())
            std::snprintf(entry, sizeof entry, "0000000000 00001 f \n");
        else
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", found->second);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
    return pdf;
}

std::string RawPdfWithoutXref(const std::vector<NumberedObject>& objects) {
    std::string pdf;
    std::map<int, size_t> offsets;
    // The trailer still needs the size. The startxref value lies 1000 bytes past the last object,
    // beyond the end of the file, because the trailer is much shorter than that.
    const int size = WriteObjects(objects, pdf, offsets);
    // The cross-reference table it points to is not there.
    return pdf + "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(pdf.size() + 1000) + "\n%%EOF\n";
}

std::string RawPdfWithXrefStream(const std::vector<NumberedObject>& objects, const std::vector<HeldObject>& held) {
    std::string pdf;
    std::map<int, size_t> offsets;
    int size = WriteObjects(objects, pdf, offsets);
    std::map<int, HeldObject> inStreams;
    for (const HeldObject& object : held) {
        inStreams[object.number] = object;
        // Held objects have no offset of their own but still need entries: with objects 1 to 4 and
        // a held 7, the size becomes 8.
        size = std::max(size, object.number + 1);
    }
    // The stream takes the next number and the size grows to include it: 8 becomes the stream's
    // number and /Size is 9.
    const int xrefNumber = size++;
    // Recorded before the entries are built, because the stream has to list its own position.
    offsets[xrefNumber] = pdf.size();
    // Each entry is its type (0 free, 1 in the file, 2 held in a stream), four bytes of offset
    // or stream number and two of generation or index, high bytes first.
    std::string entries;
    // Writes seven bytes, matching /W [1 4 2]: type 1 at offset 300 gives 01 00 00 01 2C 00 00.
    const auto entry = [&entries](int type, size_t field, int index) {
        entries += static_cast<char>(type);
        for (int shift = 24; shift >= 0; shift -= 8)
            entries += static_cast<char>((field >> shift) & 0xFF);
        entries += static_cast<char>((index >> 8) & 0xFF);
        entries += static_cast<char>(index & 0xFF);
    };
    for (int number = 0; number < size; ++number) {
        // Held objects are looked up first, so a number given both ways is reported as held in its
        // stream.
        if (const auto found = inStreams.find(number); found != inStreams.end())
            entry(2, static_cast<size_t>(found->second.stream), found->second.index);
        else if (const auto at = offsets.find(number); at != offsets.end())
            entry(1, at->second, 0);
        else
            entry(0, 0, number == 0 ? 0xFFFF : 1);
    }
    pdf += std::to_string(xrefNumber) + " 0 obj\n" +
           RawStream(entries, "/Type /XRef /Size " + std::to_string(size) + " /W [1 4 2] /Root 1 0 R") +
           "\nendobj\nstartxref\n" + std::to_string(offsets[xrefNumber]) + "\n%%EOF\n";
    return pdf;
}

// The index lists each member's number and its offset counted from the start of the data: members
// 4 and 5, the first being "<< >>", give "4 0 5 6", as that body and its line break take six
// bytes.
std::string RawObjectStream(const std::vector<NumberedObject>& members) {
    std::string index;
    std::string data;
    for (const NumberedObject& member : members) {
        index += std::to_string(member.number) + " " + std::to_string(data.size()) + " ";
        data += member.body + "\n";
    }
    // Swapping the last space for a line break keeps the length, so /First is still the index's
    // size.
    if (!index.empty())
        index.back() = '\n';
    return RawStream(index + data,
                     "/Type /ObjStm /N " + std::to_string(members.size()) + " /First " + std::to_string(index.size()));
}

// The data is written as given, so if extraEntries names a filter the data must already be encoded
// with it.
std::string RawStream(const std::string& data, const std::string& extraEntries) {
    return "<< /Length " + std::to_string(data.size()) + (extraEntries.empty() ? "" : " " + extraEntries) +
           " >>\nstream\n" + data + "\nendstream";
}

}  // namespace pelcaro_test
