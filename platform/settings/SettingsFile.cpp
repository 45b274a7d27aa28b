/*
 * Builds the path of a settings file and turns section names into group paths.
 */
#include "platform/settings/SettingsFile.h"

#include <QStandardPaths>
#include <QStringList>

namespace platform {

QString SettingsFilePath(const QString& vendor, const QString& product) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder + u'/' + vendor + u'/' + product + QStringLiteral(".conf");
}

QString SectionGroupPath(const QString& section) {
    QString path = section;
    path.replace(u'\\', u'/');
    // Skipping empty parts drops stray separators: "\CmnSettings\\Lan\" becomes "CmnSettings/Lan".
    return path.split(u'/', Qt::SkipEmptyParts).join(u'/');
}

}  // namespace platform
