// CRedactAppearanceDlg: the fill of cover blocks and the overlay text (whether it is used, its
// text, size and alignment), with a live preview of a redacted line among lines of text.
#pragma once

#include "security/look/CRedactUiDlg.h"
#include "security/redaction/RedactionAppearance.h"

class CVktEdt_CheckBox;
class CVktEdt_ComboBox;
class CVktEdt_Edit;

class CRedactAppearanceDlg : public CRedactUiDlg {
    Q_OBJECT
public:
    // The fills offered, first selected on opening (Windows colour values).
    static constexpr int kFills[] = {WindowsRgb(17, 19, 24), WindowsRgb(255, 255, 255), WindowsRgb(242, 105, 105),
                                     WindowsRgb(138, 144, 153)};

    CRedactAppearanceDlg(const RedactionAppearance& current, QWidget* parent);

    // The settings as the controls show them; the fields not edited here stay as they were.
    RedactionAppearance Chosen() const;

    CVktEdt_ComboBox* FillList() const { return fill_; }
    CVktEdt_CheckBox* OverlayBox() const { return overlay_; }
    CVktEdt_Edit* TextEdit() const { return text_; }
    CVktEdt_Edit* SizeEdit() const { return size_; }
    CVktEdt_ComboBox* AlignList() const { return align_; }
    QWidget* Preview() const { return preview_; }

private:
    RedactionAppearance base_;
    QWidget* preview_;
    CVktEdt_ComboBox* fill_;
    CVktEdt_CheckBox* overlay_;
    CVktEdt_Edit* text_;
    CVktEdt_Edit* size_;
    CVktEdt_ComboBox* align_;
};
