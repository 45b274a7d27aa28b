// DigitalIdsDialog: the user's digital IDs, one line each, with the details of the selected one.
// View Certificate… shows its certificate, New… creates an ID and Import PFX… imports a
// PKCS#12 file (checked with its passphrase); either selects the new ID in the rebuilt list.
#pragma once

#include <string>
#include <vector>

#include "platform/crypto/DigitalIdStore.h"
#include "security/look/RedactionUiDialog.h"

class QAbstractButton;
class QLabel;
class QListWidget;

class DigitalIdsDialog : public RedactionUiDialog {
    Q_OBJECT
public:
    // selectThumbprint: the ID selected at first; the first line when it is not listed.
    explicit DigitalIdsDialog(QWidget* parent, const std::string& selectThumbprint = {});

    int RowCount() const;
    // The selected ID's thumbprint, empty when none is selected.
    std::string SelectedThumbprint() const;
    QString DetailsShown() const;

    // Imports the file with the passphrase; false (with the list unchanged) when it fails. An
    // ID whose certificate is not meant for signing documents is imported with a warning that
    // what it signs will not be trusted.
    bool ImportFile(const QString& path, const platform::crypto::SecretText& passphrase);

private:
    void Rebuild(const std::string& selectThumbprint);
    void ShowDetails();
    void CreateId();
    void ChooseImport();
    void ViewCertificate();

    QListWidget* list_;
    QLabel* details_;
    QAbstractButton* viewCertificate_;
    std::vector<platform::crypto::StoredId> ids_;
};
