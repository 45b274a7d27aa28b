// The value of one hexadecimal digit, the one reading of hex digits the program's text uses.
#pragma once

#include <QChar>
#include <QStringView>

// 0..15 for a digit of either case; -1 for any other character.
inline int HexDigitValue(QChar character) {
    bool ok = false;
    const int value = QStringView(&character, 1).toInt(&ok, 16);
    return ok ? value : -1;
}
