// The fourteen standard rubber stamps, how wide each is drawn and the second line a stamp
// carries: who placed it and when.
#pragma once

#include <QDateTime>
#include <QString>

#include <string>

// One standard stamp: its text (a string number of the string table) and its look, passed
// unchanged to the engine's stamp annotation.
struct StandardStamp {
    unsigned textId;
    const char* icon;  // "check", "cross" or empty
    int shape;
    int filled;
    int color;  // 0x00BBGGRR
};

int GetStandardStampCount();
// The stamp of that index; the first one for an index out of range.
const StandardStamp& GetStandardStamp(int index);
// The stamp's text in the language of the program.
QString StandardStampText(const StandardStamp& stamp);

// The estimated width of the text at the font size: a full size for every UTF-16 unit above
// 127, 0.55 of it for the others.
float EstimateStampTextWidth(const QString& text, float size);
// The width in page units of a stamp with the text, the icon (empty for none) and the second
// line (empty for none): from 150 to 320.
float MeasureStampWidth(const QString& text, const std::string& icon, const QString& dynamicLine);

// "author · YYYY-MM-DD HH:MM" at the local time given, or the date and time alone without an
// author.
QString FormatDynamicStampLine(const QString& author, const QDateTime& localTime);
// The same for now, signed with the author new stamps carry.
QString FormatDynamicStampLine();
