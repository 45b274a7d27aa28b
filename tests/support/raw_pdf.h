// A PDF file from object bodies written by hand: object i + 1 is objects[i], object 1 is
// the catalog; the cross-reference table and trailer are added.
#pragma once

#include <string>
#include <vector>

namespace pelcaro_test {

std::string RawPdf(const std::vector<std::string>& objects);

// A stream object body with its /Length; extra entries go into the dictionary.
std::string RawStream(const std::string& data, const std::string& extraEntries = "");

}  // namespace pelcaro_test
