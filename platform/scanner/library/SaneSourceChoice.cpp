/*
 * Picks a source by words found in the names a device offers, in any letter case; of several that
 * fit, the one listed first wins.
 */
#include "platform/scanner/library/SaneSourceChoice.h"

bool IsDuplexSourceName(const QString& name) { return name.contains(QLatin1String("Duplex"), Qt::CaseInsensitive); }

// A name with only "Duplex" in it counts as a feeder too, so a flatbed request passes it over.
bool IsFeederSourceName(const QString& name) {
    return name.contains(QLatin1String("ADF"), Qt::CaseInsensitive) ||
           name.contains(QLatin1String("Feeder"), Qt::CaseInsensitive) || IsDuplexSourceName(name);
}

QString ChooseSaneSource(const QStringList& choices, int source, bool duplex) {
    const auto first = [&choices](auto fits) {
        for (const QString& name : choices) {
            if (fits(name))
                return name;
        }
        return QString();
    };
    if (source == ScanSettings::kFlatbed)
        return first([](const QString& name) { return !IsFeederSourceName(name); });
    if (duplex) {
        const QString both = first([](const QString& name) { return IsDuplexSourceName(name); });
        if (!both.isEmpty())
            return both;
    }
    if (source == ScanSettings::kAutomatic)
        return QString();
    // With "ADF Duplex" listed before "ADF Front", a one-sided scan takes "ADF Front"; it falls
    // back to "ADF Duplex" when that is the only feeder.
    const QString oneSide =
        first([](const QString& name) { return IsFeederSourceName(name) && !IsDuplexSourceName(name); });
    return oneSide.isEmpty() ? first([](const QString& name) { return IsFeederSourceName(name); }) : oneSide;
}
