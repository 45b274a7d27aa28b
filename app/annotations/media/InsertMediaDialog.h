// InsertMediaDialog: the "Insert media" window: the file's name, size, length, picture
// and codec, a warning for codecs that may not play, where a video plays (in the page or in a
// floating window, kept for every later playing) and, for a video that is not H.264, the
// option to convert it first.
#pragma once

#include "ui/kit/SkinnedDialog.h"
#include "annotations/media/MediaSelection.h"

class QCheckBox;
class QRadioButton;

class InsertMediaDialog final : public SkinnedDialog {
public:
    InsertMediaDialog(const QString& path, const platform::MediaProbeInfo& info, QWidget* parent);

    // Whether the user asked for the conversion (only offered for videos not in H.264).
    bool ConvertChosen() const;

    // "m:ss" or "h:mm:ss" of the seconds, rounded.
    static QString DurationText(double seconds);

    void accept() override;

private:
    QRadioButton* inPage_ = nullptr;
    QCheckBox* convert_ = nullptr;
};
