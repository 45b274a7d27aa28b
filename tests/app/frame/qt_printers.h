// Readable test messages for Qt strings.
#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Prints QString and QStringList as UTF-8 text in gtest messages; the functions sit in Qt's own
// namespace so that argument-dependent lookup finds them.
QT_BEGIN_NAMESPACE
inline std::ostream& operator<<(std::ostream& out, const QString& text) { return out << text.toStdString(); }
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}
QT_END_NAMESPACE
