// RedactionAppearanceDialog: the fill of cover blocks and the overlay text (whether it is used, its
// text, size and alignment), with a live preview of a redacted line among lines of text.
#pragma once

#include "security/look/RedactionUiDialog.h"
#include "security/redaction/RedactionAppearance.h"

class CheckBox;
class ComboBox;
class SkinnedEdit;

class RedactionAppearanceDialog : public RedactionUiDialog {
    Q_OBJECT
public:
    // The fills offered, first selected on opening (Windows colour values).
    static constexpr int kFills[] = {WindowsRgb(17, 19, 24), WindowsRgb(255, 255, 255), WindowsRgb(242, 105, 105),
                                     WindowsRgb(138, 144, 153)};

    RedactionAppearanceDialog(const RedactionAppearance& current, QWidget* parent);

    // The settings as the controls show them; the fields not edited here stay as they were.
    RedactionAppearance Chosen() const;

    ComboBox* FillList() const { return fill_; }
    CheckBox* OverlayBox() const { return overlay_; }
    SkinnedEdit* TextEdit() const { return text_; }
    SkinnedEdit* SizeEdit() const { return size_; }
    ComboBox* AlignList() const { return align_; }
    QWidget* Preview() const { return preview_; }

private:
    RedactionAppearance base_;
    QWidget* preview_;
    ComboBox* fill_;
    CheckBox* overlay_;
    SkinnedEdit* text_;
    SkinnedEdit* size_;
    ComboBox* align_;
};
