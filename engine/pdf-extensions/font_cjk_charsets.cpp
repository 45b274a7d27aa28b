/*
 * Holds the fixed table of CJK charsets and works out which characters the codes of a width run
 * stand for. UnicodesOfRun goes through two of MuPDF's built-in CMaps: the charset's horizontal
 * one takes a code to a CID, and the Adobe UCS2 map of the collection takes that CID to Unicode.
 * The caller can then measure those characters in a font.
 */
#include "pdf-extensions/font_cjk_charsets.h"

#include <mupdf/pdf.h>

#include <string>

#include "core/mupdf_guard.h"

namespace pdsdk {
namespace {

// A run ends where the CIDs stop following the codes: 32 to 125 take CIDs 231 to 324, but 126 has
// CID 631 and so a run of its own.
constexpr CjkWidthRun kShiftJisRuns[] = {{231, 32, 125}, {326, 160, 160}, {327, 161, 223}, {631, 126, 126}};
constexpr CjkWidthRun kHangeulRuns[] = {{1, 32, 126}};
constexpr CjkWidthRun kGb2312Runs[] = {{7716, 32, 32}, {814, 33, 126}};
constexpr CjkWidthRun kBig5Runs[] = {{1, 32, 126}};

constexpr CjkCharset kCharsets[] = {
    {128, "90ms-RKSJ-H", "90ms-RKSJ-V", "Japan1", 5, kShiftJisRuns},
    {129, "KSCms-UHC-H", "KSCms-UHC-V", "Korea1", 2, kHangeulRuns},
    {134, "GBK-EUC-H", "GBK-EUC-V", "GB1", 2, kGb2312Runs},
    {136, "ETenms-B5-H", "ETenms-B5-V", "CNS1", 4, kBig5Runs},
};

}  // namespace

const CjkCharset* FindCjkCharset(int charset) {
    for (const CjkCharset& entry : kCharsets)
        if (entry.charset == charset)
            return &entry;
    return nullptr;
}

std::vector<char32_t> UnicodesOfRun(fz_context* ctx, const CjkCharset& charset, const CjkWidthRun& run) {
    const std::string unicodeMapName = std::string("Adobe-") + charset.ordering + "-UCS2";
    std::vector<char32_t> unicodes(static_cast<size_t>(run.lastCode - run.firstCode + 1), 0);
    char32_t* out = unicodes.data();
    const char* encodingName = charset.horizontalCMap;
    const char* unicodeName = unicodeMapName.c_str();
    const int firstCode = run.firstCode;
    const int lastCode = run.lastCode;
    pdf_cmap* encoding = nullptr;
    pdf_cmap* toUnicode = nullptr;
    const bool ok = TryMu(ctx, [&] {
        fz_try(ctx) {
            encoding = pdf_load_system_cmap(ctx, encodingName);
            toUnicode = pdf_load_system_cmap(ctx, unicodeName);
            for (int code = firstCode; code <= lastCode; ++code) {
                const int cid = pdf_lookup_cmap(encoding, static_cast<unsigned>(code));
                int values[8];
                // A code whose CID maps to no character, or to several, keeps the 0 it started
                // with.
                if (cid >= 0 && pdf_lookup_cmap_full(toUnicode, static_cast<unsigned>(cid), values) == 1 &&
                    values[0] > 0)
                    out[code - firstCode] = static_cast<char32_t>(values[0]);
            }
        }
        fz_always(ctx) {
            pdf_drop_cmap(ctx, toUnicode);
            pdf_drop_cmap(ctx, encoding);
        }
        fz_catch(ctx) { fz_rethrow(ctx); }
    });
    // Each run in the table has at least one code, so an empty result can only mean failure.
    if (!ok)
        unicodes.clear();
    return unicodes;
}

}  // namespace pdsdk
