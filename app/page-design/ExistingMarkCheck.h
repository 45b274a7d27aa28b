// Before a page-mark dialog opens: the first page that carries a mark of the kind, whose
// settings the designer then holds, found under a progress window the user may cancel; and
// the question whether a new mark replaces the existing ones (WatermarkExistDialog).
#pragma once

#include <QString>

#include "ui/kit/SkinnedDialog.h"

class IPDF_PageDesigner;
class QWidget;

// True when a page carries a mark of the type; the designer then holds its settings. A
// cancelled search finds nothing.
bool FindExistingMark(IPDF_PageDesigner& designer, int markType, QWidget* progressOwner);

class WatermarkExistDialog : public SkinnedDialog {
    Q_OBJECT
public:
    enum Answer : int { kClosed = 0, kUpdateExisting = 1, kAddNew = 2 };

    WatermarkExistDialog(int markType, QWidget* parent);

    QString Message() const { return message_; }
    QString Note() const { return note_; }

protected:
    void PaintClient(QPainter& painter) override;
    // Enter answers "Update Existing", Esc "Add New"; only the close box cancels the whole
    // command.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString message_;
    QString note_;
};
