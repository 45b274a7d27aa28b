// The language tags the program offers for text recognition and the recogniser's own
// language codes and packages behind them.
#pragma once

#include <QString>
#include <QStringList>

// The recogniser's code for a tag ("en-US" -> "eng", "zh-CN" -> "chi_sim",
// "sr-LATN-RS" -> "srp_latn"); the tag's language alone decides when the whole tag is not
// listed ("de-AT" -> "deu"). Empty for a tag the recogniser has no code for.
QString OcrCodeForTag(const QString& tag);

// The tag a recogniser code stands for ("eng" -> "en-US"), empty when none.
QString OcrTagForCode(const QString& code);

// Every tag the program lists; the first tag of a code is the one that code stands for.
const QStringList& OcrLanguageTags();

// The system package that carries the code's trained data ("tesseract-ocr-chi-sim").
QString OcrPackageForCode(const QString& code);

// True when the tag is one the program lists, whatever its case.
bool IsListedOcrTag(const QString& tag);
