#include "security/PermissionPassword.h"

#include <cstdint>

#include "IPDF_Document.h"
#include "base/values/PermissionBits.h"

bool IsPermissionPassword(IPDF_Document& document, const QByteArray& utf8) {
    return document.CheckPassword(reinterpret_cast<const uint8_t*>(utf8.constData()),
                                  static_cast<uint32_t>(utf8.size()), 1) != 0;
}

bool PermissionPasswordGuardsNothing(IPDF_Document& document) {
    return document.IsOwner() != 0 || document.CheckPassword(nullptr, 0, 1) != 0 ||
           permission_bits::GrantsEveryRight(document.GetPermissions());
}
