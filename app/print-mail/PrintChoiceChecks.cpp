/*
 * Reads the typed copies as a whole number and sorts them: 9 is accepted, 10 asks first, 10001 is
 * refused.
 */
#include "print-mail/PrintChoiceChecks.h"

CopiesCheck CheckCopies(const QString& text, int* copies) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n <= 0 || n > kMaxCopies) {
        *copies = 0;
        return CopiesCheck::Refused;
    }
    *copies = n;
    return n >= kCopiesAskFrom ? CopiesCheck::AskFirst : CopiesCheck::Accepted;
}
