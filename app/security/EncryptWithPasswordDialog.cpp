/*
 * Shows a themed popup menu of three entries and turns the click into a dialog result. The
 * constructor builds one button per row of the entry table, and each button ends the modal loop
 * with its row's id, which Run filters and returns. The anchor has to be set before Run, since the
 * popup is placed when it is shown.
 */
#include "security/EncryptWithPasswordDialog.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "security/SecurityTexts.h"
#include "ui/ThemeManager.h"

namespace {

using namespace security_texts;

constexpr int kWidth = 340;
constexpr int kFillSlot = 453;
constexpr int kOutlineSlot = 454;
constexpr int kSeparatorSlot = 455;
constexpr int kEntrySlot = 456;
constexpr int kEntryHotSlot = 457;
constexpr int kTitleSlot = 462;

struct EntryText {
    int id;
    unsigned title;
    unsigned description;
};

// A row's index is also its button's index in entries_, so the loops over three entries rely on
// this table's length and order.
constexpr EntryText kEntries[] = {
    {EncryptWithPasswordDialog::kDocumentOpenEntry, kDocumentOpen, kDocumentOpenHint},
    {EncryptWithPasswordDialog::kPermissionEntry, kPermission, kPermissionHint},
    {EncryptWithPasswordDialog::kSecurityPropertiesEntry, kSecurityProperties, kSecurityPropertiesHint},
};

// QColor::name gives #rrggbb, so the slot's alpha is dropped.
QString Css(int slot) { return QColor::fromRgba(ThemeManager::GetInstance()->Slot(slot)).name(); }

}  // namespace

EncryptWithPasswordDialog::EncryptWithPasswordDialog(QWidget* owner)
    : QDialog(owner, Qt::Popup | Qt::FramelessWindowHint), owner_(owner) {
    setObjectName(QStringLiteral("EncryptWithPassword"));
    setFixedWidth(kWidth);
    setStyleSheet(QStringLiteral("#EncryptWithPassword { background: %1; border: 1px solid %2; border-radius: 6px; }"
                                 "QPushButton { background: %3; border: none; border-radius: 4px; text-align: left; "
                                 "padding: 8px 12px; }"
                                 "QPushButton:hover, QPushButton:pressed { background: %4; }")
                      .arg(Css(kFillSlot), Css(kOutlineSlot), Css(kEntrySlot), Css(kEntryHotSlot)));
    auto* title = new QLabel(QStringLiteral("Encrypt with Password"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(Css(kTitleSlot)));
    auto* separator = new QFrame(this);
    separator->setFixedHeight(1);
    separator->setStyleSheet(QStringLiteral("background: %1;").arg(Css(kSeparatorSlot)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(6);
    layout->addWidget(title);
    layout->addWidget(separator);
    for (int i = 0; i < 3; ++i) {
        const EntryText& entry = kEntries[i];
        entries_[i] =
            new QPushButton(SecurityText(entry.title) + QLatin1Char('\n') + SecurityText(entry.description), this);
        entries_[i]->setCursor(Qt::PointingHandCursor);
        // The id is captured by value because the handler runs long after the loop; done(id) makes
        // exec return it.
        connect(entries_[i], &QPushButton::clicked, this, [this, id = entry.id] { done(id); });
        layout->addWidget(entries_[i]);
    }
}

// Null for an id that is not in the table.
QPushButton* EncryptWithPasswordDialog::Entry(int id) const {
    for (int i = 0; i < 3; ++i) {
        if (kEntries[i].id == id)
            return entries_[i];
    }
    return nullptr;
}

// A popup dismissed by Escape or by a click outside ends with QDialog::Rejected, which is 0. Any
// result other than the three ids is answered as 0 too.
int EncryptWithPasswordDialog::Run() {
    const int answer = exec();
    return answer == kDocumentOpenEntry || answer == kPermissionEntry || answer == kSecurityPropertiesEntry ? answer
                                                                                                            : 0;
}

void EncryptWithPasswordDialog::showEvent(QShowEvent* event) {
    // The size must be settled before the move, which needs the width to centre the menu: with the
    // fixed 340, an anchor at x 500 puts the left edge at 330.
    adjustSize();
    move(anchor_.x() - width() / 2, anchor_.y());
    QDialog::showEvent(event);
}

void EncryptWithPasswordDialog::keyPressEvent(QKeyEvent* event) {
    // Escape is handled here and not forwarded, so it closes just the menu.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Other keys belong to the view under the menu.
    if (owner_)
        QApplication::sendEvent(owner_, event);
}
