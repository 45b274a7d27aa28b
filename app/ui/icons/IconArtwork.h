// The program's icon resources: each resource id names a document of vector icons, one
// icon per page, in the small drawing language of IconPainter.h.
#pragma once

#include <string_view>

// The bytes of a resource; empty when the program has no resource of that id.
std::string_view FindIconResource(int id);
