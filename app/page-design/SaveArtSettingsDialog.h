// SaveArtSettingsDialog: asks for the name a page-mark preset is saved under ("Save Set"). OK
// takes only a name the preset store accepts and says why it refuses the others.
#pragma once

#include "pages/PageDialogFrame.h"

class SkinnedEdit;

class SaveArtSettingsDialog : public PageDialogFrame {
    Q_OBJECT
public:
    explicit SaveArtSettingsDialog(QWidget* parent = nullptr);

    QString Name() const;
    SkinnedEdit* NameEdit() const { return edit_; }

protected:
    void OnOk() override;

private:
    SkinnedEdit* edit_ = nullptr;
};
