#include "pdf-extensions/font_widths.h"

#include <map>

namespace pdsdk {

int DefaultCidWidth(const std::vector<int>& widths) {
    std::map<int, int> counts;
    for (int w : widths)
        ++counts[w];
    int best = 1000;
    int bestCount = 0;
    for (const auto& [width, count] : counts)
        if (count > bestCount) {
            best = width;
            bestCount = count;
        }
    return best;
}

std::vector<CidWidthRun> CidWidthRuns(const std::vector<int>& widths, int defaultWidth) {
    std::vector<CidWidthRun> runs;
    const int count = static_cast<int>(widths.size());
    for (int code = 0; code < count;) {
        if (widths[code] == defaultWidth) {
            ++code;
            continue;
        }
        int end = code + 1;
        while (end < count && widths[end] == widths[code])
            ++end;
        if (end - code > 1) {
            runs.push_back(CidWidthRun{code, end - 1, true, {widths[code]}});
            code = end;
            continue;
        }
        // A list of differing widths, ended by a default width or by the start of a uniform stretch.
        CidWidthRun list{code, code, false, {}};
        while (end < count && widths[end] != defaultWidth && !(end + 1 < count && widths[end + 1] == widths[end]))
            ++end;
        for (int i = code; i < end; ++i)
            list.widths.push_back(widths[i]);
        list.last = end - 1;
        runs.push_back(std::move(list));
        code = end;
    }
    return runs;
}

}  // namespace pdsdk
