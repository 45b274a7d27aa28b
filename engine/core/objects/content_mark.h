// Marked-content sequences (BMC/BDC ... EMC) that enclose a page object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/objects/counted_ref.h"
#include "core/objects/mu_ref.h"

struct ContentMarkItem {
    enum class ParamKind {
        kNone,                // "/Tag BMC"
        kPropertiesResource,  // "/Tag /Name BDC": a property list of the resources
        kDirectDict,          // "/Tag <<...>> BDC"
        kMCID,                // "/Tag <</MCID n>> BDC" (a dictionary holding only the MCID)
    };

    std::string tag;
    ParamKind kind = ParamKind::kNone;
    // The property list (kPropertiesResource, kDirectDict, kMCID).
    pdsdk::PdfRef properties;
    // The resource name the content used for a property list of the resources.
    std::string resourceName;
    int mcid = -1;
};

// The open sequences around an object, outermost first. Items are shared: the objects of
// one sequence hold the same item, so items compare by identity too.
struct ContentMarkData {
    std::vector<std::shared_ptr<const ContentMarkItem>> items;
};

using SharedContentMark = pdsdk::CountedRef<ContentMarkData>;
