/*
 * Asks whether to save before closing, in a frameless dialog that paints its own outline, close
 * box and message. The message is kept in a hidden label, which paintEvent reads through Text.
 * Buttons and close box all end in done with an answer code, which DoModal passes on.
 */
#include "dialogs/CVktEdt_SavePromptDlg.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

#include "base/resources/StringTable.h"
#include "dialogs/DialogLook.h"
#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "ui/ThemeSlots.h"

namespace {

constexpr int kTextId = 1374;
constexpr int kWidth = 460;
constexpr int kHeight = 300;

// The file name in place of the first "%s"; the text is never used as a format.
QString FillIn(QString text, const QString& fileName) {
    // The search runs once, so a "%s" inside the file name stays as it is. A text without the mark
    // comes back unchanged.
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, fileName);
    return text;
}

}  // namespace

CVktEdt_SavePromptDlg::CVktEdt_SavePromptDlg(const QString& fileName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setFixedSize(kWidth, kHeight);
    setMouseTracking(true);
    text_ = new QLabel(this);
    // Hidden because paintEvent draws the text itself; a visible label would show it twice.
    text_->hide();
    SetControlId(text_, kTextId);
    save_ = new QPushButton(QStringLiteral("Save"), this);
    no_ = new QPushButton(QStringLiteral("No"), this);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    // The buttons' control ids are the same numbers as the answers they give.
    SetControlId(save_, kAnswerOk);
    SetControlId(no_, kAnswerNo);
    SetControlId(cancel_, kAnswerCancel);
    save_->setGeometry(72, 232, 102, 26);
    no_->setGeometry(189, 232, 102, 26);
    cancel_->setGeometry(298, 232, 102, 26);
    save_->setDefault(true);
    connect(save_, &QPushButton::clicked, this, [this] { done(kAnswerOk); });
    connect(no_, &QPushButton::clicked, this, [this] { done(kAnswerNo); });
    connect(cancel_, &QPushButton::clicked, this, [this] { done(kAnswerCancel); });

    // Runs after the controls exist and have their ids.
    LocalizeDialog(this, kDialogId);
    // Set after LocalizeDialog, so the message with the file name is what remains in the label.
    text_->setText(FillIn(LoadLangString(strings::kSaveBeforeClosing), fileName));
}

int CVktEdt_SavePromptDlg::DoModal() {
    const int answer = exec();
    // Any result other than Save or No, such as Esc, counts as Cancel.
    return answer == kAnswerOk || answer == kAnswerNo ? answer : kAnswerCancel;
}

QString CVktEdt_SavePromptDlg::Text() const { return text_->text(); }

// For the width of 460 this spans x = 408 to 440, 20 pixels from the right edge.
QRect CVktEdt_SavePromptDlg::CloseBox() const { return QRect(width() - 52, 12, 32, 32); }

bool CVktEdt_SavePromptDlg::event(QEvent* event) {
    // Returning true ends the handling here, so QDialog does not see the key press.
    if (IsLoneAltPress(event))
        return true;
    return QDialog::event(event);
}

void CVktEdt_SavePromptDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor background = ThemeColorOr(31, 0xF0F0F0);
    painter.fillRect(rect(), background);
    // Without a window frame the box needs an outline of its own to stand out from the pages.
    painter.setPen(ThemeColorOr(theme_slot::kSecondaryText, 0x767676));
    // A one pixel pen draws its right and bottom lines just past the rectangle, so it is made one
    // pixel smaller to keep them visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    PaintCloseBox(painter, CloseBox(), closeBox_.Hot() ? ThemeColorOr(40, 0xE81123) : background,
                  closeBox_.Hot() ? QColor(0xE1, 0xE1, 0xE1) : ThemeColorOr(131, 0x585858), 8);
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSizeF(10.5);
    painter.setFont(font);
    painter.setPen(ThemeColorOr(theme_slot::kText, 0x242424));
    painter.drawText(QRect(26, 160, width() - 52, 48), Qt::AlignCenter | Qt::TextWordWrap, Text());
}

void CVktEdt_SavePromptDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(event);
    // The close box gets the press first, since a system move would take over the mouse.
    // windowHandle() is null until the native window exists.
    if (!closeBox_.Press(CloseBox(), event->position().toPoint()) && windowHandle()) {
        // The dialog has no caption: it moves when dragged by any point.
        windowHandle()->startSystemMove();
    }
}

void CVktEdt_SavePromptDlg::mouseReleaseEvent(QMouseEvent* event) {
    // The dialog closes on release, not on press, and the tracker decides whether the release
    // counts.
    if (event->button() == Qt::LeftButton && closeBox_.Release(CloseBox(), event->position().toPoint()))
        done(kAnswerCancel);
}

void CVktEdt_SavePromptDlg::mouseMoveEvent(QMouseEvent* event) {
    if (closeBox_.Move(CloseBox(), event->position().toPoint()))
        update(CloseBox().adjusted(-1, -1, 1, 1));
}
