#include "nested_forms_page.h"

#include <string>

namespace objects_test {
namespace {

// "q 1 0 0 1 x 0 cm /Fm Do Q", drawn side by side, step apart (laid out otherwise than the
// content writer would write it).
std::string DrawnRepeatedly(int step) {
    std::string content;
    for (int i = 0; i < kNestedFormDraws; ++i)
        content += "q\n1 0 0 1 " + std::to_string(i * step) + " 0 cm\n/Fm Do\nQ\n";
    return content;
}

}  // namespace

HandMadePage NestedForms(int levels, const std::string& innermost, const std::string& innermostResources) {
    HandMadePage page;
    page.content = DrawnRepeatedly(20);
    page.resources = "/XObject << /Fm 6 0 R >>";
    for (int level = 1; level <= levels; ++level) {
        const bool last = level == levels;
        const std::string resources =
            last ? innermostResources : "/XObject << /Fm " + std::to_string(6 + level) + " 0 R >>";
        const std::string dict = "/Type /XObject /Subtype /Form /BBox [0 0 200 10]" +
                                 (resources.empty() ? std::string() : " /Resources << " + resources + " >>");
        page.objects.push_back(Stream(dict, last ? innermost : DrawnRepeatedly(2)));
    }
    return page;
}

}  // namespace objects_test
