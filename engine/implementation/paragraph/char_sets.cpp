/*
 * Maps a UTF-16 unit to a character set number by searching two range tables in order. The shared
 * CJK table comes first, and a hit there is answered from the user's locale through
 * UserCjkCharset; a hit in the second table gives the number stored with the range. The locale is
 * read from the environment at each such lookup, so nothing is cached between calls.
 */
#include "implementation/paragraph/char_sets.h"

#include <cstdlib>
#include <string_view>

namespace {

struct CharsetSpan {
    char16_t first;
    char16_t last;
    int charset;
};

// Shared ideographs and CJK punctuation: the set of the user's language.
constexpr CharsetSpan kCjkShared[] = {
    {0x2E80, 0x2EFF, 0}, {0x3000, 0x303F, 0}, {0x3200, 0x33FF, 0}, {0x3400, 0x4DB5, 0},
    {0x4E00, 0x9FFF, 0}, {0xF900, 0xFAFF, 0}, {0xFE30, 0xFE4F, 0}, {0xFF00, 0xFF5E, 0},
};

// The remaining ranges; the first match wins.
constexpr CharsetSpan kScripts[] = {
    {0x20A9, 0x20A9, 129}, {0xE7C7, 0xE7F3, 134}, {0x2000, 0x206F, 134}, {0x3040, 0x30FF, 128}, {0x31F0, 0x31FF, 128},
    {0xFF5F, 0xFFEF, 128}, {0xAC00, 0xD7AF, 129}, {0x1100, 0x11FF, 129}, {0x0370, 0x03FF, 161}, {0x1F00, 0x1FFF, 161},
    {0x0600, 0x06FF, 178}, {0x0E00, 0x0E7F, 222}, {0x3130, 0x318F, 129}, {0xFB50, 0xFEFC, 178}, {0x0100, 0x011D, 238},
    {0x0120, 0x012F, 238}, {0x0132, 0x015D, 238}, {0x0160, 0x024F, 238}, {0x011E, 0x011F, 162}, {0x0130, 0x0131, 162},
    {0x015E, 0x015F, 162}, {0x0400, 0x04FF, 204}, {0x0590, 0x05FF, 177}, {0x1E00, 0x1EFF, 163},
};

}  // namespace

int UserCjkCharset() {
    const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::string_view locale;
    for (const char* name : names)
        if (const char* value = std::getenv(name); value && *value) {
            // The first variable that is set and not empty decides alone: with LC_ALL=en_US and
            // LANG=ja_JP the result is 134, not 128.
            locale = value;
            break;
        }
    if (locale.starts_with("ja"))
        return 128;
    if (locale.starts_with("ko"))
        return 129;
    if (locale.starts_with("zh_TW") || locale.starts_with("zh_HK") || locale.starts_with("zh_MO"))
        return 136;
    return 134;
}

int GetCharsetForChar(char16_t c) {
    if (c < 127)
        return 0;
    for (const CharsetSpan& span : kCjkShared)
        if (c >= span.first && c <= span.last)
            return UserCjkCharset();
    for (const CharsetSpan& span : kScripts)
        if (c >= span.first && c <= span.last)
            return span.charset;
    // Code 127 and characters in neither table end here.
    return 1;
}
