// The document a whole-document translation opens in a new tab: a copy of the source file,
// alone ("Translated Only") or with a second copy's pages interleaved after each source page
// ("Bilingual Layout"), and which of its pages the translation pass rewrites.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

#include "base/engine/EngineHandle.h"

namespace translate {

enum TranslationLayout : int { kTranslatedOnly = 1, kBilingualLayout = 2 };

// One page of the pass: the page of the copy to rewrite and the source page it shows.
struct PassPage {
    int outputIndex = 0;
    int sourceIndex = 0;
};

// What the pass of a copy's tab does: its source file (opened again by the pass's worker),
// the language, and its pages.
struct PassPlan {
    QString sourcePath;
    QByteArray password;  // UTF-8
    int languageKey = 10;
    int layout = kTranslatedOnly;
    std::vector<PassPage> pages;
};

// The pages from first to last (1-based) of a copy of a source of pageCount pages: the same
// indexes alone, the odd indexes 2t + 1 of the bilingual copy.
std::vector<PassPage> PassPages(int layout, int pageCount, int first, int last);

// Opens the file with the password (none when empty); null when it cannot be opened.
EngineDocument OpenSource(const QString& path, const QByteArray& password);

// The copy of the layout; the bilingual interleave calls step (done, total) after each page
// and stops, answering null, when step answers false.
EngineDocument MakeTranslationCopy(const QString& path, const QByteArray& password, int layout,
                                   const std::function<bool(int done, int total)>& step = {});

// "[Translated]" before the document's title.
QString TranslatedTitle(const QString& title);

}  // namespace translate
