// Overwriting a secret (a password, typed or kept) before its memory is given back, so that
// no copy of it lingers in freed memory.
#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <string>

inline void WipeSecret(QByteArray& secret) {
    secret.fill('\0');
    secret.clear();
}

inline void WipeSecret(std::string& secret) {
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

inline void WipeSecret(QString& secret) {
    secret.fill(QChar(0));
    secret.clear();
}
