/*
 * Names codecs and tests for them by their packed four-character codes, without any state. Zero
 * means an unknown codec and gives an empty name; a code outside the table is spelled out from its
 * own characters.
 */
#include "platform/media/MediaProbe.h"

namespace platform {

bool IsH264Codec(uint32_t fourcc) { return fourcc == FourCc('H', '2', '6', '4'); }

bool IsHevcCodec(uint32_t fourcc) {
    return fourcc == FourCc('H', 'E', 'V', 'C') || fourcc == FourCc('H', 'E', 'V', 'S');
}

QString CodecDisplayName(uint32_t fourcc) {
    struct Name {
        uint32_t code;
        const char* text;
    };
    static constexpr Name kNames[] = {
        {FourCc('H', '2', '6', '4'), "H.264 / AVC"},   {FourCc('H', 'E', 'V', 'C'), "HEVC / H.265"},
        {FourCc('H', 'E', 'V', 'S'), "HEVC / H.265"},  {FourCc('V', 'P', '9', '0'), "VP9"},
        {FourCc('A', 'V', '0', '1'), "AV1"},           {FourCc('W', 'V', 'C', '1'), "WMV"},
        {FourCc('W', 'M', 'V', '3'), "WMV"},           {FourCc('M', '4', 'S', '2'), "MPEG-4 Visual"},
        {FourCc('M', 'P', '4', 'V'), "MPEG-4 Visual"}, {FourCc('m', 'p', '4', 'v'), "MPEG-4 Visual"},
    };
    if (fourcc == 0)
        return {};
    for (const Name& name : kNames) {
        if (name.code == fourcc)
            return QString::fromLatin1(name.text);
    }
    QString text;
    for (int i = 0; i < 4; ++i) {
        // Shifting by 0, 8, 16 and 24 takes the characters in the order FourCc packed them, so
        // 0x30385056 reads "VP80". Bytes outside printable ASCII become question marks.
        const auto c = static_cast<char>(fourcc >> (8 * i) & 0xFF);
        text += c >= 0x20 && c <= 0x7E ? QChar::fromLatin1(c) : QChar(u'?');
    }
    return text;
}

}  // namespace platform
