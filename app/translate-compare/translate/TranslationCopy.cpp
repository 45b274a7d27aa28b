/*
 * Builds the engine document that a translation is written into, and works out which of its pages
 * belong to which source pages. Both halves share one numbering: in the bilingual layout source
 * page t sits at index 2t and its twin at 2t + 1. A change to one half must be matched in the
 * other.
 */
#include "translate-compare/translate/TranslationCopy.h"

#include <algorithm>

#include "IPDF_PageOrganizer.h"

namespace translate {

std::vector<PassPage> PassPages(int layout, int pageCount, int first, int last) {
    std::vector<PassPage> pages;
    // Clamping keeps the range inside the document; a reversed range gives no pages. Page 3 is
    // source index 2, so output 5 in the bilingual copy and 2 otherwise.
    first = std::max(first, 1);
    last = std::min(last, pageCount);
    for (int page = first; page <= last; ++page) {
        const int source = page - 1;
        pages.push_back({layout == kBilingualLayout ? 2 * source + 1 : source, source});
    }
    return pages;
}

EngineDocument OpenSource(const QString& path, const QByteArray& password) {
    EngineDocument document(PDSDK_NewDocument());
    if (!document)
        return nullptr;
    // The password has to be set before the load that needs it.
    if (!password.isEmpty())
        document->SetPassword(password.constData());
    const std::u16string wide = path.toStdU16String();
    if (document->LoadFromFileW(wide.c_str(), 0) != 0)
        return nullptr;
    return document;
}

EngineDocument MakeTranslationCopy(const QString& path, const QByteArray& password, int layout,
                                   const std::function<bool(int done, int total)>& step) {
    EngineDocument copy = OpenSource(path, password);
    if (!copy || layout != kBilingualLayout)
        return copy;
    EngineDocument second = OpenSource(path, password);
    EngineHandle<IPDF_PageOrganizer> organizer(copy->CreatePageOrganizer());
    if (!second || !organizer)
        return nullptr;
    const int total = second->GetPageCount();
    for (int t = 0; t < total; ++t) {
        // After t rounds the first t pairs stand, so source page t is at 2t and its twin goes
        // right behind it: three pages end as 0 0 1 1 2 2.
        organizer->ImportPages(2 * t + 1, second.get(), &t, 1);
        if (step && !step(t + 1, total))
            return nullptr;
    }
    return copy;
}

QString TranslatedTitle(const QString& title) { return QStringLiteral("[Translated]") + title; }

}  // namespace translate
