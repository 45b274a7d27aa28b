/*
 * Shows what a probe found out about a media file and collects the choices for inserting it. The
 * constructor builds the rows from the path and the probe, then adds the video-only controls that
 * apply. Controls left out keep their null pointers, and the later methods read those as "not
 * offered". The playing place is stored on accepting; the conversion choice is left for the caller
 * to read.
 */
#include "annotations/media/InsertMediaDialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "annotations/media/VideoDockSetting.h"
#include "base/values/FileSizeText.h"
#include "ui/kit/DialogButtonRow.h"

namespace {

QString PictureText(const platform::MediaProbeInfo& info) {
    if (info.audioOnly)
        return QStringLiteral("Audio");
    QString text = QStringLiteral("%1 \u00d7 %2").arg(info.width).arg(info.height);
    // Only a quarter turn is mentioned; a rotation of 180 leaves the text at the plain width and
    // height.
    if (info.rotation == 90 || info.rotation == 270)
        text += QStringLiteral("  (%1\u00b0)").arg(info.rotation);
    return text;
}

QString CodecText(const QString& path, const platform::MediaProbeInfo& info) {
    // Sound is named by its file extension, so "song.mp3" shows as "MP3".
    if (info.audioOnly)
        return QFileInfo(path).suffix().toUpper();
    return platform::CodecDisplayName(info.codec);
}

}  // namespace

QString InsertMediaDialog::DurationText(double seconds) {
    // Rounding comes before the split into units, so 59.6 seconds gives 60 and reads "1:00", not
    // "0:60". Negative lengths count as 0.
    const int total = static_cast<int>(std::max(0.0, seconds) + 0.5);
    if (total < 3600)
        return QString::asprintf("%d:%02d", total / 60, total % 60);
    return QString::asprintf("%d:%02d:%02d", total / 3600, total / 60 % 60, total % 60);
}

InsertMediaDialog::InsertMediaDialog(const QString& path, const platform::MediaProbeInfo& info, QWidget* parent)
    : SkinnedDialog(parent) {
    setWindowTitle(QStringLiteral("Insert Media"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(ClientMargins());
    auto* facts = new QFormLayout;
    facts->addRow(QStringLiteral("File:"), new QLabel(QFileInfo(path).fileName(), this));
    facts->addRow(QStringLiteral("Size:"), new QLabel(FileSizeText(QFileInfo(path).size()), this));
    facts->addRow(QStringLiteral("Duration:"), new QLabel(DurationText(info.duration), this));
    facts->addRow(QStringLiteral("Picture:"), new QLabel(PictureText(info), this));
    facts->addRow(QStringLiteral("Codec:"), new QLabel(CodecText(path, info), this));
    layout->addLayout(facts);
    if (!info.audioOnly && !platform::IsH264Codec(info.codec)) {
        auto* warning = new QLabel(QStringLiteral("This video is not H.264: other PDF readers may not play it."), this);
        warning->setWordWrap(true);
        layout->addWidget(warning);
    }
    // For sound, inPage_ stays null, and accepting then leaves the stored playing place untouched.
    if (!info.audioOnly) {
        inPage_ = new QRadioButton(QStringLiteral("Play in the page"), this);
        // Both radio buttons have the same parent, which makes them exclusive in Qt without a
        // button group.
        auto* floating = new QRadioButton(QStringLiteral("Play in a floating window"), this);
        (VideosPlayInPage() ? inPage_ : floating)->setChecked(true);
        layout->addWidget(inPage_);
        layout->addWidget(floating);
        if (!platform::IsH264Codec(info.codec)) {
            convert_ = new QCheckBox(QStringLiteral("Convert to H.264 (plays everywhere, smaller file)"), this);
            convert_->setChecked(true);
            layout->addWidget(convert_);
        }
    }
    auto* insert = new PushButton(QStringLiteral("Insert"), this);
    auto* cancel = new PushButton(QStringLiteral("Cancel"), this);
    // QDialog::accept is virtual, so the click arrives in the override below, which stores the
    // choice first.
    connect(insert, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    layout->addLayout(DialogButtonRow(insert, cancel));
    insert->setFocus();
}

// The pointer is null for sound and for H.264 video, which means no conversion.
bool InsertMediaDialog::ConvertChosen() const { return convert_ && convert_->isChecked(); }

void InsertMediaDialog::accept() {
    // Cancel does not come through here, so a changed radio button is forgotten with the dialog.
    if (inPage_)
        SetVideosPlayInPage(inPage_->isChecked());
    QDialog::accept();
}
