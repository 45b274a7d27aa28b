/*
 * The constructor places every heading and row at a fixed top, walking down the page, and creates
 * the values with no width. resizeEvent then gives them their width, recognising them by the
 * rowLeft property that AddRow sets. ValueText finds a value again through its control id, so no
 * pointers to the single values are kept. The texts are copied into the widgets once and do not
 * follow later changes of the document.
 */
#include "dialogs/DocumentInfoDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "base/lang/Localize.h"
#include "ui/ThemeManager.h"
#include "ui/kit/SkinnedEdit.h"

namespace {

constexpr int kLeft = 24;
constexpr int kLabelWidth = 130;
constexpr int kRowHeight = 30;
constexpr int kRowStep = 34;
constexpr int kHeadingStep = 36;
constexpr int kDescriptionHeadingId = 1634;
constexpr int kAdvanceHeadingId = 1635;
// Marks the widgets that stretch; captions and headings lack it and keep their width.
constexpr char kRowLeftProperty[] = "rowLeft";

}  // namespace

DocumentInfoDialog::DocumentInfoDialog(const DocumentInfoValues& values, QWidget* parent) : QWidget(parent) {
    int top = 8;
    description_ = AddHeading(QStringLiteral("Description"), kDescriptionHeadingId, top);
    top += kHeadingStep;
    // The table holds pointers into values, which is enough because the rows are built before the
    // constructor returns.
    const struct {
        const char* label;
        const QString* value;
        int id;
    } fields[] = {{"File:", &values.file, kFileId},
                  {"Title:", &values.title, kTitleId},
                  {"Author:", &values.author, kAuthorId},
                  {"Subject:", &values.subject, kSubjectId},
                  {"Keywords:", &values.keywords, kKeywordsId}};
    for (const auto& field : fields) {
        AddRow(QString::fromUtf8(field.label), *field.value, field.id, true, top);
        top += kRowStep;
    }
    top += 8;
    advance_ = AddHeading(QStringLiteral("Advanced"), kAdvanceHeadingId, top);
    top += kHeadingStep;
    const struct {
        const char* label;
        const QString* value;
        int id;
    } statics[] = {
        {"Created:", &values.created, kCreatedId},     {"Modified:", &values.modified, kModifiedId},
        {"Producer:", &values.producer, kProducerId},  {"PDF Version:", &values.pdfVersion, kPdfVersionId},
        {"Page Size:", &values.pageSize, kPageSizeId}, {"Number of Pages:", &values.pageCount, kPageCountId}};
    for (const auto& row : statics) {
        AddRow(QString::fromUtf8(row.label), *row.value, row.id, false, top);
        // Plain labels need no gap between them: the step of 30 equals the row height, while the
        // edit rows above leave 4 pixels.
        top += kRowStep - 4;
    }
    // With five edit rows and six labels, top runs 8, 44, 214, 222, 258 and ends at 438, so the
    // minimum height is 446.
    setMinimumHeight(top + 8);
    LocalizeDialog(this, kDialogId);
}

QLabel* DocumentInfoDialog::AddHeading(const QString& text, int id, int top) {
    auto* heading = new QLabel(text, this);
    SetControlId(heading, id);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    heading->setFont(bold);
    heading->setGeometry(kLeft, top, 400, kRowHeight);
    return heading;
}

void DocumentInfoDialog::AddRow(const QString& label, const QString& value, int id, bool field, int top) {
    auto* name = new QLabel(label, this);
    name->setGeometry(kLeft, top, kLabelWidth, kRowHeight);
    QWidget* shown = nullptr;
    if (field) {
        // Read-only, but the text can still be selected and copied.
        auto* edit = new SkinnedEdit(this);
        edit->setText(value);
        edit->setReadOnly(true);
        // Setting the text leaves the cursor at its end, which would scroll a long path out of
        // view at the left; position 0 shows its beginning.
        edit->setCursorPosition(0);
        shown = edit;
    } else {
        auto* text = new QLabel(value, this);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        shown = text;
    }
    SetControlId(shown, id);
    shown->setGeometry(kLeft + kLabelWidth, top, 0, kRowHeight);
    shown->setProperty(kRowLeftProperty, kLeft + kLabelWidth);
}

// Searches all descendants and returns the text of the first line edit or label with the id. A
// child without an id reads as 0, so 0 must not be used as a value's id.
QString DocumentInfoDialog::ValueText(int controlId) const {
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->property(kControlIdProperty).toInt() != controlId)
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(child))
            return edit->text();
        if (auto* label = qobject_cast<QLabel*>(child))
            return label->text();
    }
    return {};
}

void DocumentInfoDialog::resizeEvent(QResizeEvent* event) {
    // Values stretch to the page's width.
    for (QWidget* child : findChildren<QWidget*>()) {
        const QVariant left = child->property(kRowLeftProperty);
        // On a page 520 wide, a value starting at 154 becomes 520 - 154 - 24 = 342 wide, which
        // leaves the same margin at the right as at the left.
        if (left.isValid())
            child->resize(width() - left.toInt() - kLeft, child->height());
    }
    QWidget::resizeEvent(event);
}

void DocumentInfoDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(ThemeManager::GetWindowBkColor()));
}
