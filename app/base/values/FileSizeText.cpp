/*
 * Picks the unit by comparing the byte count with powers of 1024, then rounds within that unit.
 */
#include "base/values/FileSizeText.h"

QString FileSizeText(int64_t bytes) {
    constexpr int64_t kKilo = 1024;
    constexpr int64_t kMega = 1024 * 1024;
    constexpr double kWholeMegabytesFrom = 100.0;
    if (bytes < 0)
        return QStringLiteral("0 B");
    if (bytes < kKilo)
        return QStringLiteral("%1 B").arg(bytes);
    // Adding half a kilobyte rounds to the nearest: 1536 bytes give (1536 + 512) / 1024 = 2.
    if (bytes < kMega)
        return QStringLiteral("%1 KB").arg((bytes + kKilo / 2) / kKilo);
    const double megabytes = double(bytes) / double(kMega);
    return megabytes >= kWholeMegabytesFrom ? QString::asprintf("%.0f MB", megabytes)
                                            : QString::asprintf("%.1f MB", megabytes);
}
