/*
 * Splits dotted versions into integers and compares them from the left. A version that cannot be
 * parsed yields no order, and so is not reported as newer.
 */
#include "frame/update/VersionCompare.h"

#include <QStringList>

#include <vector>

namespace {

// Nine digits reach 999,999,999 at most, which fits a 32-bit int; ten could overflow.
constexpr qsizetype kMaxComponentDigits = 9;

std::optional<std::vector<int>> Components(const QString& version) {
    const QString text = version.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    std::vector<int> out;
    for (const QString& part : text.split(u'.')) {
        // Refuses empty components, as in "1..2" or "1.".
        if (part.isEmpty() || part.size() > kMaxComponentDigits)
            return std::nullopt;
        for (const QChar c : part)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        out.push_back(part.toInt());
    }
    return out;
}

}  // namespace

std::optional<int> CompareVersions(const QString& a, const QString& b) {
    const auto left = Components(a);
    const auto right = Components(b);
    if (!left || !right)
        return std::nullopt;
    // Runs over the longer list: "1.2" against "1.2.1" is decided at the third place, 0 against 1.
    const size_t count = std::max(left->size(), right->size());
    for (size_t i = 0; i < count; ++i) {
        const int x = i < left->size() ? (*left)[i] : 0;
        const int y = i < right->size() ? (*right)[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool IsNewerVersion(const QString& offered, const QString& current) {
    const auto order = CompareVersions(offered, current);
    return order && *order > 0;
}
