/*
 * Shows the kept documents as a plain table and turns the user's choice into the result of exec().
 * The rows are filled once, in the order of the entries, and hold only text; restoring or removing
 * the copies is left to the caller.
 */
#include "frame/recovery/RecoveryDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"

RecoveryDialog::RecoveryDialog(const std::vector<RecoveryEntry>& entries, QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadLangString(strings::kRecoveryTitle));
    auto* intro = new QLabel(LoadLangString(strings::kRecoveryIntro), this);
    intro->setWordWrap(true);

    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    // Rows cannot be picked, because the answer covers all the documents at once.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setHeaderLabels({LoadLangString(strings::kRecoveryColumnDocument),
                            LoadLangString(strings::kRecoveryColumnFolder),
                            LoadLangString(strings::kRecoveryColumnTime)});
    const QLocale locale;
    for (const RecoveryEntry& entry : entries) {
        const QFileInfo document(entry.documentPath);
        // An untitled document has no folder to show, and absolutePath() would resolve a bare name
        // against the current directory.
        const QString folder = entry.untitled ? LoadLangString(strings::kRecoveryNotSavedYet)
                                              : QDir::toNativeSeparators(document.absolutePath());
        list_->addTopLevelItem(
            new QTreeWidgetItem({document.fileName(), folder, locale.toString(entry.written, QLocale::ShortFormat)}));
    }
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    restore_ = new QPushButton(LoadLangString(strings::kRecoveryRestore), this);
    discard_ = new QPushButton(LoadLangString(strings::kRecoveryDiscard), this);
    // Enter restores too, so the key pressed without thinking loses nothing.
    restore_->setDefault(true);
    connect(restore_, &QPushButton::clicked, this, &QDialog::accept);
    // The value 2 keeps Discard apart from accept(), which gives 1, and from Esc and the close
    // box, which give 0.
    connect(discard_, &QPushButton::clicked, this, [this] { done(kDiscard); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(restore_);
    buttons->addWidget(discard_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    resize(720, 320);
}
