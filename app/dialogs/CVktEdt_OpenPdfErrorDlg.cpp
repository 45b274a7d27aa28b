#include "dialogs/CVktEdt_OpenPdfErrorDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "base/resources/StringTable.h"
#include "dialogs/DialogLook.h"
#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"

namespace {

constexpr int kTextId = 1374;

}  // namespace

CVktEdt_OpenPdfErrorDlg::CVktEdt_OpenPdfErrorDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Open Error"));
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    text_ = new QLabel(LoadLangString(strings::kOpenFailed), this);
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setMinimumWidth(360);
    SetControlId(text_, kTextId);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    SetControlId(buttons->button(QDialogButtonBox::Ok), kAnswerOk);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    LocalizeDialog(this, kDialogId);
}

void CVktEdt_OpenPdfErrorDlg::SetFileName(const QString& fileName) {
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + fileName);
}

void CVktEdt_OpenPdfErrorDlg::SetMessage(const QString& text) { text_->setText(text); }

QString CVktEdt_OpenPdfErrorDlg::Text() const { return text_->text(); }

int CVktEdt_OpenPdfErrorDlg::DoModal() {
    exec();
    return kAnswerOk;
}
