/*
 * Reads a rich-media annotation through the PDF engine and hands its bytes to the media folder.
 * ReadRichMediaKind comes first, because the extraction uses its kind to choose an extension when
 * the document gives none. Each failure ends in an empty optional, and nothing is written until
 * the data has been read in full.
 */
#include "annotations/media/RichMediaExtraction.h"

#include <QByteArray>

#include "annotations/media/MediaInsertion.h"
#include "pdsdk.h"
#include "platform/media/MediaScratch.h"

namespace {

// Enough for any extension the engine gives; longer ones are cut and then refused by the
// folder's own rule.
constexpr int kExtensionBuffer = 16;

}  // namespace

std::optional<RichMediaKind> ReadRichMediaKind(PDSDK_Object* annotDict) {
    if (!annotDict)
        return std::nullopt;
    int isSound = 0;
    char extension[kExtensionBuffer] = {};
    if (!PDSDK_GetRichMediaInfo(annotDict, &isSound, extension, kExtensionBuffer))
        return std::nullopt;
    return RichMediaKind{isSound != 0, QString::fromLatin1(extension)};
}

std::optional<QString> ExtractRichMediaToScratch(PDSDK_Object* annotDict, const RichMediaKind& kind,
                                                 const QString& base) {
    if (!annotDict)
        return std::nullopt;
    // Called with no buffer, this gives just the size. The limits are checked before the
    // allocation, so an oversized value never reserves memory.
    const int64_t size = PDSDK_GetRichMediaData(annotDict, nullptr, 0);
    if (size <= 0 || size > kMediaRefuseBytes)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    if (PDSDK_GetRichMediaData(annotDict, reinterpret_cast<uint8_t*>(bytes.data()), size) != size)
        return std::nullopt;
    const std::optional<QString> folder = platform::PrivateMediaFolder(base);
    if (!folder)
        return std::nullopt;
    QString extension = kind.extension;
    if (extension.isEmpty())
        extension = kind.isAudio ? QStringLiteral("m4a") : QStringLiteral("mp4");
    return platform::StoreMediaFile(*folder, bytes, extension);
}
