// SignatureStatusIcon: the mark that tells at a glance what checking signatures found: a green
// tick (valid, by a trusted signer), an amber caution triangle (intact, but the signer is
// unknown), an orange exclamation mark (certificate expired, or a signature that holds over a
// document changed after it), a red cross (invalid) or a grey question mark (not checked),
// drawn over the whole control.
#pragma once

#include <QIcon>
#include <QWidget>

#include <vector>

#include "platform/crypto/SignatureVerifier.h"

class QPainter;

enum class StatusIcon { Invalid = -1, Unknown = 0, Valid = 1, Expired = 2, ChangedAfterSigning = 3, UnknownSigner = 4 };

// The tick only for a signature that holds and whose signer is trusted.
StatusIcon StatusIconOf(const platform::crypto::SignatureResult& result);
// For several signatures: invalid when any is, else changed after signing when any is, else
// expired when any is, else unknown signer when any has one, else unknown when any was not
// found valid, else valid. None at all reads as unknown.
StatusIcon SummaryStatusIcon(const std::vector<StatusIcon>& icons);

// Draws the mark into the square centred in area.
void PaintStatusIcon(QPainter& painter, const QRectF& area, StatusIcon icon);
// The mark as an icon of side pixels, for lists.
QIcon StatusIconImage(StatusIcon icon, int side);

class SignatureStatusIcon : public QWidget {
public:
    SignatureStatusIcon(StatusIcon icon, QWidget* parent);

    StatusIcon Icon() const { return icon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StatusIcon icon_;
};
