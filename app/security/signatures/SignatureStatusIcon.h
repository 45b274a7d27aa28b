// SignatureStatusIcon: the round mark that tells at a glance what checking signatures found:
// a green tick (valid), an orange exclamation mark (certificate expired, or a signature that
// holds over a document changed after it), a red cross (invalid) or a grey question mark (not
// checked), drawn over the whole control.
#pragma once

#include <QWidget>

#include <vector>

#include "platform/crypto/SignatureVerifier.h"

enum class StatusIcon { Invalid = -1, Unknown = 0, Valid = 1, Expired = 2, ChangedAfterSigning = 3 };

StatusIcon StatusIconOf(platform::crypto::SignatureStatus status);
// For several signatures: invalid when any is, else changed after signing when any is, else
// expired when any is, else unknown when any was not found valid, else valid. None at all
// reads as unknown.
StatusIcon SummaryStatusIcon(const std::vector<StatusIcon>& icons);

class SignatureStatusIcon : public QWidget {
public:
    SignatureStatusIcon(StatusIcon icon, QWidget* parent);

    StatusIcon Icon() const { return icon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StatusIcon icon_;
};
