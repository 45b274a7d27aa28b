// CSaveArtSettingDlg: asks for the name a page-mark preset is saved under ("Save Set"). OK
// takes only a name the preset store accepts and says why it refuses the others.
#pragma once

#include "pages/PageDialogFrame.h"

class CVktEdt_Edit;

class CSaveArtSettingDlg : public PageDialogFrame {
    Q_OBJECT
public:
    explicit CSaveArtSettingDlg(QWidget* parent = nullptr);

    QString Name() const;
    CVktEdt_Edit* NameEdit() const { return edit_; }

protected:
    void OnOk() override;

private:
    CVktEdt_Edit* edit_ = nullptr;
};
