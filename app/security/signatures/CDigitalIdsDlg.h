// CDigitalIdsDlg: the user's digital IDs, each with its issuer and validity; New… adds one
// and selects it.
#pragma once

#include <string>
#include <vector>

#include "platform/crypto/DigitalIdStore.h"
#include "security/look/CRedactUiDlg.h"

class QListWidget;

class CDigitalIdsDlg : public CRedactUiDlg {
    Q_OBJECT
public:
    explicit CDigitalIdsDlg(QWidget* parent);

    int RowCount() const;

private:
    void Rebuild(const std::string& selectThumbprint);
    void CreateId();

    QListWidget* list_;
    std::vector<platform::crypto::StoredId> ids_;
};
