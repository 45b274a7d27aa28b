/*
 * Builds a page that names a document's security method and lists nine permissions as allowed or
 * not allowed. The constructor does nearly all the work: it places the controls from top to
 * bottom, localizes them, fills in the values and connects the signals last. The security data is
 * read there once and the pointer is not kept, so the page shows a snapshot. The button and the
 * method box both just emit ChangeRequested; nothing here changes the security itself.
 */
#include "dialogs/DocumentSecurityDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "base/resources/StringTable.h"
#include "dialogs/DocumentInfoValues.h"
#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "ui/ThemeManager.h"
#include "ui/kit/PushButton.h"

namespace {

constexpr int kLeft = 24;
constexpr int kRowHeight = 26;
constexpr int kSecurityHeadingId = 1633;
constexpr int kSummaryHeadingId = 1636;
constexpr int kNoteId = 1242;
constexpr int kFirstLabelId = 1245;
// These indexes follow the order in which the constructor adds the two items to the method box.
constexpr int kNoProtectionIndex = 0;
constexpr int kPasswordProtectionIndex = 1;

// The label belongs to parent; it is returned so that the caller can place it.
QLabel* Heading(const QString& text, int id, QWidget* parent) {
    auto* heading = new QLabel(text, parent);
    SetControlId(heading, id);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    heading->setFont(bold);
    return heading;
}

}  // namespace

DocumentSecurityDialog::DocumentSecurityDialog(const Security* security, QWidget* parent) : QWidget(parent) {
    // The right edge shared by the note, the button and the values: each width is this less the
    // control's left edge, so the button at 354 is 118 wide.
    const int width = 472;
    int top = 8;
    Heading(QStringLiteral("Document Security"), kSecurityHeadingId, this)->setGeometry(kLeft, top, 400, 30);
    top += 34;
    auto* note =
        new QLabel(QStringLiteral("The document's Security Method restricts what can be done to the "
                                  "document. To remove security restrictions, set the Security Method to None."),
                   this);
    SetControlId(note, kNoteId);
    note->setWordWrap(true);
    note->setGeometry(kLeft, top, width - kLeft, 44);
    top += 52;
    auto* methodLabel = new QLabel(QStringLiteral("Security Method:"), this);
    methodLabel->setGeometry(kLeft, top, 130, 30);
    method_ = new QComboBox(this);
    SetControlId(method_, kMethodId);
    method_->addItem(LoadLangString(strings::kNoProtection));
    method_->addItem(LoadLangString(strings::kPasswordProtection));
    method_->setCurrentIndex(kNoProtectionIndex);
    method_->setGeometry(kLeft + 130, top, 190, 30);
    change_ = new PushButton(QStringLiteral("Change Setting..."), this);
    SetControlId(change_, kChangeSettingId);
    change_->SetLook(PushButton::Look::kPrimary);
    change_->setGeometry(kLeft + 330, top, width - kLeft - 330, 30);
    top += 48;
    Heading(QStringLiteral("Document Restrictions Summary"), kSummaryHeadingId, this)->setGeometry(kLeft, top, 400, 30);
    top += 34;

    // The labels, values_, the allowed array below and the control ids share one index, so a new
    // or moved row must change in all of them. Index 5, for example, is "Page Extraction:", with
    // label id 1250, value id 1200 and summary.extraction.
    const char* labels[kValueCount] = {
        "Printing:",        "Changing the Document:", "Document Assembly:", "Content for Accessibility:",
        "Content Copying:", "Page Extraction:",       "Commenting:",        "Filling of form fields:",
        "Signing:"};
    for (int i = 0; i < kValueCount; ++i) {
        auto* label = new QLabel(QString::fromUtf8(labels[i]), this);
        SetControlId(label, kFirstLabelId + i);
        label->setGeometry(kLeft, top, 260, kRowHeight);
        values_[i] = new QLabel(this);
        SetControlId(values_[i], kFirstValueId + i);
        values_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        values_[i]->setGeometry(kLeft + 260, top, width - kLeft - 260, kRowHeight);
        top += kRowHeight;
    }
    // Nine rows of 26 bring top from 176 to 410, so the page asks for at least 418 pixels.
    setMinimumHeight(top + 8);
    LocalizeDialog(this, kDialogId);

    if (security) {
        const PermissionSummary summary = SummarizePermissions(security->permissions, security->encrypted);
        const bool allowed[kValueCount] = {summary.printing,      summary.changing, summary.assembly,
                                           summary.accessibility, summary.copying,  summary.extraction,
                                           summary.commenting,    summary.filling,  summary.signing};
        for (int i = 0; i < kValueCount; ++i)
            values_[i]->setText(LoadLangString(allowed[i] ? strings::kAllowed : strings::kNotAllowed));
        if (security->encrypted)
            method_->setCurrentIndex(kPasswordProtectionIndex);
    }
    // Without a document there is no security to change.
    method_->setEnabled(security != nullptr);
    change_->setEnabled(security != nullptr);
    // Connected after the index is set above, so showing a password-protected document does not
    // itself emit ChangeRequested. Later index changes made by code do emit it, while picking the
    // method already shown does not.
    connect(change_, &QPushButton::clicked, this, &DocumentSecurityDialog::ChangeRequested);
    connect(method_, &QComboBox::currentIndexChanged, this, &DocumentSecurityDialog::ChangeRequested);
}

QString DocumentSecurityDialog::ValueText(int controlId) const {
    // Id 1195 gives row 0 and 1203 row 8; 1204 gives 9, which is out of range and answers an empty
    // string.
    const int index = controlId - kFirstValueId;
    return index >= 0 && index < kValueCount ? values_[index]->text() : QString();
}

void DocumentSecurityDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(ThemeManager::GetWindowBkColor()));
}
