// Destinations on pages copied from another document. Once the pages of one copy are in the
// target, the source's named destinations that lead to them are carried into the target's
// Dests name tree (a name the target already uses for another place gets the first free name
// of "name_2", "name_3" and so on), and the links, link actions and page actions of the copies
// are made to lead where they led in the source: to the copy of their page, by the carried
// name. A destination whose page was not copied is taken away, never left to lead nowhere.
//
// Functions marked "may throw" raise MuPDF errors: call them inside pdsdk::TryMu.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <mupdf/pdf.h>

#include "implementation/organizer/object_number_map.h"

namespace organizer {

class CopiedDestinations {
public:
    // The pages and objects of from copied into to so far are in map.
    CopiedDestinations(pdf_document* from, pdf_document* to, const ObjectNumberMap& map);

    // Carries the named destinations and mends the destinations of the copied pages, given
    // by their object numbers in the target. May throw.
    void Finish(fz_context* ctx, const std::vector<int>& copiedPages);

private:
    // May throw.
    void CarryNamedDestinations(fz_context* ctx);
    // A new destination array in the target for the source's array dest: its page the copy;
    // null when the page was not copied.
    pdf_obj* MovedDestination(fz_context* ctx, pdf_obj* dest);
    // The number of the copy of the source page a destination's first element names; 0 when
    // that page was not copied.
    int CopiedPage(fz_context* ctx, pdf_obj* page);
    // Mends one destination value of a copy in place of key in holder; false when it leads
    // nowhere in the target.
    bool MendDestination(fz_context* ctx, pdf_obj* holder, pdf_obj* key);
    // Mends an action and the actions it runs next; false when it is a GoTo that leads nowhere.
    bool MendAction(fz_context* ctx, pdf_obj* action);
    // Mends the action under key in holder, removing it when it leads nowhere.
    void MendActionEntry(fz_context* ctx, pdf_obj* holder, pdf_obj* key);
    // Mends every action of an additional-actions dictionary.
    void MendAdditionalActions(fz_context* ctx, pdf_obj* actions);

    pdf_document* from_;
    pdf_document* to_;
    const ObjectNumberMap& map_;
    // The source's names that were carried, with their names in the target.
    std::map<std::string, std::string> names_;
    // What mending each indirect action gave, so that an action shared by several links is
    // mended once.
    std::map<int, bool> actions_;
};

}  // namespace organizer
