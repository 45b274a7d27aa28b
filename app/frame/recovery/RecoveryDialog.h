// RecoveryDialog: lists the documents kept from a run that did not end normally (name,
// folder, when the copy was made) and lets the user restore them all or discard them. Only
// Discard discards: the close box and Esc restore, so that nothing is lost by a slip.
#pragma once

#include <QDialog>

#include <vector>

#include "document/RecoveryStore.h"

class QPushButton;
class QTreeWidget;

class RecoveryDialog : public QDialog {
    Q_OBJECT
public:
    // What exec() answers for Discard; anything else restores.
    static constexpr int kDiscard = 2;

    RecoveryDialog(const std::vector<RecoveryEntry>& entries, QWidget* parent = nullptr);

    QTreeWidget* List() const { return list_; }
    QPushButton* RestoreButton() const { return restore_; }
    QPushButton* DiscardButton() const { return discard_; }

private:
    QTreeWidget* list_ = nullptr;
    QPushButton* restore_ = nullptr;
    QPushButton* discard_ = nullptr;
};
