/*
 * Translates the permission bits of an engine document into the answers the program checks, with
 * full rights for an owner or an unlocked document.
 */
#include "document/DocumentPermissions.h"

#include <cstdint>

#include "IPDF_Document.h"
#include "base/values/PermissionBits.h"

DocumentPermissions ReadDocumentPermissions(IPDF_Document* engine, bool unlocked) {
    if (!engine)
        return {};
    if (unlocked || engine->IsOwner())
        return {1, 1, 1, 1, 1, 1, 1};
    const uint32_t p = engine->GetPermissions();
    // Gives the masked bit itself, so a mask of 8 answers 8 or 0: callers must compare with 0, not
    // with 1.
    const auto bit = [p](uint32_t mask) { return static_cast<int>(p & mask); };
    // Needs both bits: annotating allowed without form filling gives 0 for annotateAndFill.
    const auto both = [p](uint32_t a, uint32_t b) { return (p & a) && (p & b) ? 1 : 0; };
    DocumentPermissions permissions;
    permissions.modify = bit(permission_bits::kModify);
    permissions.assemble = bit(permission_bits::kAssemble);
    permissions.annotateAndFill = both(permission_bits::kAnnotate, permission_bits::kFillForms);
    permissions.fillForms = bit(permission_bits::kFillForms);
    permissions.copy = both(permission_bits::kCopy, permission_bits::kExtractForAccessibility);
    permissions.accessibility = bit(permission_bits::kExtractForAccessibility);
    permissions.modifyAndAnnotate = both(permission_bits::kModify, permission_bits::kAnnotate);
    return permissions;
}
