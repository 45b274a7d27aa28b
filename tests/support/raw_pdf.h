// A PDF file from object bodies written by hand: object i + 1 is objects[i], object 1 is
// the catalog; the cross-reference table and trailer are added.
#pragma once

#include <string>
#include <vector>

namespace pelcaro_test {

std::string RawPdf(const std::vector<std::string>& objects);

struct NumberedObject {
    int number;
    std::string body;
};

// As RawPdf, with each object's number given: the objects stand in the file in the order
// listed, and numbers none of them has are free.
std::string RawPdfNumbered(const std::vector<NumberedObject>& objects);

// As RawPdfNumbered, without a cross-reference table: a reader finds the objects by repairing the file.
std::string RawPdfWithoutXref(const std::vector<NumberedObject>& objects);

// An object held in an object stream: at index among the objects of stream.
struct HeldObject {
    int number;
    int stream;
    int index;
};

// As RawPdfNumbered, with an uncompressed cross-reference stream (numbered one past the
// objects) in place of the table, which also gives each of held as held where it says.
std::string RawPdfWithXrefStream(const std::vector<NumberedObject>& objects, const std::vector<HeldObject>& held);

// The body of an object stream holding the members, in the order listed.
std::string RawObjectStream(const std::vector<NumberedObject>& members);

// A stream object body with its /Length; extra entries go into the dictionary.
std::string RawStream(const std::string& data, const std::string& extraEntries = "");

}  // namespace pelcaro_test
