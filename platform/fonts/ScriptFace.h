// The font file of a face that shows a language's script, as fontconfig finds it.
#pragma once

#include <QString>

namespace platform {

struct FaceFile {
    QString path;
    int index = 0;  // the face's number inside a collection
};

// The best face of the family for the language (a fontconfig language such as "ja", "zh-cn",
// "ru"); fontconfig's nearest face covering the language when the family is missing. An
// empty path when no face covers it.
FaceFile FindFaceForLanguage(const QString& family, const QString& language);

// The family of the handwriting (cursive) face fontconfig picks; empty when it has none.
QString FindHandwritingFamily();

}  // namespace platform
