// Addresses of the product's web site in the user's language.
#pragma once

#include <QString>

// The product's web site, used while no other base address is configured.
inline constexpr char kDefaultSiteUrl[] = "https://www.pelcaro.com";

// The base without its trailing "/" (the default site when that leaves nothing), then "/" and
// the site's code of the language when it has one, the path (it begins with "/"), and the
// query: as it stands when it begins with "?" or "#", else after a "?".
QString BuildSiteUrl(const QString& base, int languageId, const QString& path, const QString& query = {});
// The same for the default site and the current language.
QString BuildSiteUrl(const QString& path, const QString& query = {});
