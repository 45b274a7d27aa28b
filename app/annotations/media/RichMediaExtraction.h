// Takes the video or sound out of a rich-media annotation into the user's private media
// folder, for the player to open.
#pragma once

#include <QString>

#include <optional>

#include "pdsdk_types.h"

// What the annotation carries, as its first asset names it.
struct RichMediaKind {
    bool isAudio = false;
    // Lower case, as the document gives it; may be empty.
    QString extension;
};

// The kind of the annotation's media; nothing when it is not a rich-media annotation.
std::optional<RichMediaKind> ReadRichMediaKind(PDSDK_Object* annotDict);

// Writes the annotation's embedded file into the private media folder under base, named by
// its content and the kind's extension when that is letters and digits ("mp4" for a video,
// "m4a" for a sound without one); the path. Nothing when there is no data, it is larger than
// the program inserts and plays, it cannot be read whole, or it cannot be written.
std::optional<QString> ExtractRichMediaToScratch(PDSDK_Object* annotDict, const RichMediaKind& kind,
                                                 const QString& base);
