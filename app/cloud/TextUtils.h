// Text helpers the cloud client shares with the rest of the program: UTF-16 and UTF-8
// conversions, percent-encoding for URLs, and the file name and extension of a path.
#pragma once

#include <QString>

#include <string>

namespace cloud {

// Invalid input sequences become the replacement character; the result ends at the first
// zero of the input.
std::string WideToUtf8(const QString& text);
QString Utf8ToWide(const std::string& bytes);

// Every byte of the UTF-8 form other than an ASCII letter, digit, "-", ".", "_" or "~"
// becomes "%" and two upper-case hex digits: a space %20, a slash %2F, "é" %C3%A9.
std::string PercentEncodeUtf8(const QString& text);
QString PercentEncode(const QString& text);

// The part after the later of the last "\" and the last "/"; the whole text without one.
QString GetFileNameFromPath(const QString& path);
// The lower-cased text after the last dot of the name; empty when there is none.
QString GetFileExtensionFromPath(const QString& path);

// One of the web site's languages ("en", "ja", "de", "fr", "es", "zh-TW", "zh-HK") for a
// user language such as "en_US" or "ZH_tw"; empty when none matches.
QString MatchWebSiteLanguage(const QString& language);

}  // namespace cloud
