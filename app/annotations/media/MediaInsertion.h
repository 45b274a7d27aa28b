// Choosing a video or sound to insert: the file dialog, the size limits, the probe, the
// "Insert media" window and, when asked for there, the conversion to H.264 with its progress
// window. One limit for embedding and playing: files over 512 MiB are refused.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

#include "annotations/media/MediaSelection.h"

class QWidget;

enum class MediaSizeVerdict { Fine, Note, Ask, Refuse };

inline constexpr qint64 kMediaRefuseBytes = 512LL * 1024 * 1024;
inline constexpr qint64 kMediaAskBytes = 200LL * 1024 * 1024;
inline constexpr qint64 kMediaNoteBytes = 50LL * 1024 * 1024;

// The file dialog's filter: every kind the player plays or the insertion converts.
QString MediaFileFilter();

// Over 512 MiB refused, over 200 MiB asked about, over 50 MiB noted.
MediaSizeVerdict JudgeMediaSize(qint64 bytes);

// Runs the whole choice over the parent; nothing when the user stopped or the file was
// refused (the reason has been shown).
std::optional<MediaSelection> ChooseMediaToInsert(QWidget* parent);
