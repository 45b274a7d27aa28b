// The name tables of the font-name mapping: the alternate names of the 14 standard PDF fonts,
// the PDF names of CJK fonts with their face names, and the Adobe substitutes.
#pragma once

#include <QString>

// The standard number (0 Courier ... 13 ZapfDingbats) of a name in the alternate-name
// table, letter case ignored; -1 when the name is not listed.
int StandardFontNumber(const QString& name);

// The PDF base name of a standard font number 0 to 13; null outside.
const char* StandardFontName(int number);

// The face name for a PDF font name found in the CJK name table (a key equal to the name
// without regard to letter case, or a key the name begins with); empty when none matches.
QString CjkFaceName(const QString& name);

// "Calibri" for a family equal to or containing "MyriadPro", "Times New Roman" for
// "Minion", empty otherwise.
QString AdobeSubstituteName(const QString& family);
