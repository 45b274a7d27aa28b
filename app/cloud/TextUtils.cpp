/*
 * Stateless text helpers: UTF-8 conversions that stop at the first zero, percent-encoding, cutting
 * names and extensions out of paths, and matching a user language against the web site's list.
 */
#include "cloud/TextUtils.h"

#include <array>

namespace cloud {

namespace {

// A missing separator counts as -1, so a path with neither gives -1 and GetFileNameFromPath starts
// at 0.
qsizetype LastSeparator(const QString& path) { return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')); }

}  // namespace

std::string WideToUtf8(const QString& text) {
    const qsizetype zero = text.indexOf(QChar(u'\0'));
    return (zero < 0 ? text : text.left(zero)).toStdString();
}

QString Utf8ToWide(const std::string& bytes) {
    const size_t zero = bytes.find('\0');
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(zero == std::string::npos ? bytes.size() : zero));
}

std::string PercentEncodeUtf8(const QString& text) {
    // Letters, digits and "-._~" stay; every other byte becomes %XX.
    return text.toUtf8().toPercentEncoding().toStdString();
}

QString PercentEncode(const QString& text) { return QString::fromStdString(PercentEncodeUtf8(text)); }

QString GetFileNameFromPath(const QString& path) { return path.mid(LastSeparator(path) + 1); }

QString GetFileExtensionFromPath(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before the last separator belongs to a folder: in "a.b/c" the dot is at 1 and the
    // separator at 3, so there is no extension.
    if (dot < 0 || dot < LastSeparator(path))
        return {};
    return path.mid(dot + 1).toLower();
}

QString MatchWebSiteLanguage(const QString& language) {
    static const std::array<QString, 7> kLanguages = {
        QStringLiteral("en"), QStringLiteral("ja"),    QStringLiteral("de"),   QStringLiteral("fr"),
        QStringLiteral("es"), QStringLiteral("zh-TW"), QStringLiteral("zh-HK")};
    QString text = language.trimmed();
    if (text.isEmpty())
        return {};
    text.replace(u'_', u'-');
    auto match = [](const QString& candidate) -> QString {
        for (const QString& entry : kLanguages)
            if (entry.compare(candidate, Qt::CaseInsensitive) == 0)
                return entry;
        return {};
    };
    // The whole tag goes first because "ZH-tw" matches "zh-TW" while "zh" alone is not listed.
    // "en-US" fails here and matches below as "en"; "zh-CN" matches neither way.
    if (QString found = match(text); !found.isEmpty())
        return found;
    const qsizetype dash = text.indexOf(u'-');
    if (dash > 0)
        return match(text.left(dash));
    return {};
}

}  // namespace cloud
