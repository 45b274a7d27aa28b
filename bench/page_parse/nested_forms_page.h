// A small page of forms that draw forms: the page draws form 1 eight times, form k draws
// form k + 1 eight times, and the last form fills a square. Seven levels make 8^7 drawings
// of the last form from under 2 KB of content.
#pragma once

#include <string>

namespace page_parse_bench {

std::string NestedFormsPdf(int levels);

}  // namespace page_parse_bench
