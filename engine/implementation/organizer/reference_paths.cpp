#include "implementation/organizer/reference_paths.h"

#include "core/mupdf_guard.h"

using pdsdk::TryMu;

namespace organizer {
namespace {

// A container reached from the trailer: the container it was found in and its place there.
struct Reached {
    pdf_obj* container;
    int from;
    int place;
};

// A value at place in a dictionary (by its position) or an array.
pdf_obj* ValueAt(fz_context* ctx, pdf_obj* container, int place) {
    return pdf_is_dict(ctx, container) ? pdf_dict_get_val(ctx, container, place) : pdf_array_get(ctx, container, place);
}

int LengthOf(fz_context* ctx, pdf_obj* container) {
    if (pdf_is_dict(ctx, container))
        return pdf_dict_len(ctx, container);
    return pdf_is_array(ctx, container) ? pdf_array_len(ctx, container) : 0;
}

// The steps from the trailer to place in the reached container at.
ReferencePath PathTo(fz_context* ctx, const std::vector<Reached>& reached, int at, int place) {
    ReferencePath reversed;
    while (at >= 0) {
        pdf_obj* container = reached[static_cast<size_t>(at)].container;
        PathStep step;
        if (pdf_is_dict(ctx, container))
            step.key = pdf_to_name(ctx, pdf_dict_get_key(ctx, container, place));
        else
            step.index = place;
        reversed.push_back(std::move(step));
        place = reached[static_cast<size_t>(at)].place;
        at = reached[static_cast<size_t>(at)].from;
    }
    return ReferencePath(reversed.rbegin(), reversed.rend());
}

}  // namespace

std::vector<ReferencePath> FindReferencePaths(fz_context* ctx, pdf_document* doc, const std::vector<int>& numbers) {
    std::vector<ReferencePath> paths(numbers.size());
    int objects = 0;
    pdf_obj* trailer = nullptr;
    if (!TryMu(ctx,
               [&] {
                   objects = pdf_xref_len(ctx, doc);
                   trailer = pdf_trailer(ctx, doc);
               }) ||
        !trailer)
        return paths;
    // Where each wanted object was first referred to: the reached container and the place.
    std::vector<int> wanted(static_cast<size_t>(objects), -1);
    for (size_t k = 0; k < numbers.size(); ++k)
        if (numbers[k] > 0 && numbers[k] < objects)
            wanted[static_cast<size_t>(numbers[k])] = static_cast<int>(k);
    std::vector<std::pair<int, int>> found(numbers.size(), {-1, -1});
    std::vector<char> entered(static_cast<size_t>(objects), 0);
    std::vector<Reached> reached{{trailer, -1, -1}};
    // Breadth first, so that each way is as short as it can be; every indirect object is
    // entered once.
    TryMu(ctx, [&] {
        for (size_t at = 0; at < reached.size(); ++at) {
            pdf_obj* container = reached[at].container;
            const int length = LengthOf(ctx, container);
            for (int place = 0; place < length; ++place) {
                pdf_obj* value = ValueAt(ctx, container, place);
                if (pdf_is_indirect(ctx, value)) {
                    const int num = pdf_to_num(ctx, value);
                    if (num <= 0 || num >= objects)
                        continue;
                    const int k = wanted[static_cast<size_t>(num)];
                    if (k >= 0 && found[static_cast<size_t>(k)].first < 0)
                        found[static_cast<size_t>(k)] = {static_cast<int>(at), place};
                    if (entered[static_cast<size_t>(num)])
                        continue;
                    entered[static_cast<size_t>(num)] = 1;
                    value = pdf_resolve_indirect(ctx, value);
                }
                if (pdf_is_dict(ctx, value) || pdf_is_array(ctx, value))
                    reached.push_back({value, static_cast<int>(at), place});
            }
        }
    });
    // Only objects already loaded are read here, which throws nothing.
    for (size_t k = 0; k < numbers.size(); ++k)
        if (found[k].first >= 0)
            paths[k] = PathTo(ctx, reached, found[k].first, found[k].second);
    return paths;
}

int FollowReferencePath(fz_context* ctx, pdf_document* doc, const ReferencePath& path) {
    if (path.empty())
        return 0;
    int num = 0;
    TryMu(ctx, [&] {
        pdf_obj* value = pdf_trailer(ctx, doc);
        for (const PathStep& step : path) {
            if (!step.key.empty())
                value = pdf_is_dict(ctx, value) ? pdf_dict_gets(ctx, value, step.key.c_str()) : nullptr;
            else
                value = pdf_is_array(ctx, value) ? pdf_array_get(ctx, value, step.index) : nullptr;
            if (!value)
                return;
        }
        if (pdf_is_indirect(ctx, value))
            num = pdf_to_num(ctx, value);
    });
    return num;
}

}  // namespace organizer
