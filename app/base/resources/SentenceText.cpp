/*
 * Trims a reason, raises its first letter and adds a missing full stop; a blank reason stays
 * empty.
 */
#include "base/resources/SentenceText.h"

QString AsSentence(const QString& reason) {
    QString sentence = reason.trimmed();
    if (!sentence.isEmpty()) {
        sentence[0] = sentence[0].toUpper();
        if (!sentence.endsWith(u'.') && !sentence.endsWith(u'!') && !sentence.endsWith(u'?'))
            sentence += u'.';
    }
    return sentence;
}
