// A small page of forms that draw forms: the page draws form 1 kNestedFormDraws times, form k
// draws form k + 1 as often, and the last form fills a unit square (or runs the content given,
// with the resources given). Seven levels make 8^7 drawings of the last form from a few
// kilobytes of content. Form k is object 5 + k.
#pragma once

#include <string>

#include "hand_made_pdf.h"

namespace objects_test {

inline constexpr int kNestedFormDraws = 8;

HandMadePage NestedForms(int levels, const std::string& innermost = "0 0 1 1 re f",
                         const std::string& innermostResources = "");

}  // namespace objects_test
