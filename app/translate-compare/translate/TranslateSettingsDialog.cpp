/*
 * Lets the user choose what a document translation works on: the file, the target language, the
 * page range and the output layout. SetSourceFile comes first and also remembers its file as the
 * current document, to which UseCurrentDocument returns after UseDocument has switched to another.
 * path_, password_ and pageCount_ describe the chosen file and change together; the page fields
 * are reset along with them. FirstPage and LastPage turn those fields into a valid range. Apart
 * from the page fields, the layout radio buttons and the action button, the controls are painted
 * rectangles tested in the mouse handlers.
 */
#include "translate-compare/translate/TranslateSettingsDialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QIntValidator>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "IPDF_Document.h"
#include "base/engine/EngineHandle.h"
#include "base/lang/LanguageLayer.h"
#include "base/values/FileSizeText.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"
#include "base/values/FileDateText.h"
#include "cloud/TranslateLanguages.h"
#include "security/UnlockPasswordDialog.h"
#include "translate-compare/translate/TranslateTexts.h"
#include "translate-compare/translate/TranslationWindowParts.h"
#include "ui/FileDialogFilter.h"
#include "ui/ThemeManager.h"
#include "ui/kit/PopupList.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"

namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 520;
constexpr int kCaption = 48;
constexpr int kMargin = 20;
// How often UseDocument asks for a password before it gives up on the file.
constexpr int kPasswordTries = 3;
// The load result on which UseDocument asks for a password; 0 is success, and other values end the
// attempt at once.
constexpr int kNeedsPassword = 3;
// These numbers do double duty in ShowMoreMenu: as ids of the menu texts and as the commands the
// menu returns.
constexpr int kSelectAnotherDocument = translate_texts::kSelectAnotherDocument;
constexpr int kAddCurrentDocument = translate_texts::kAddCurrentDocument;

constexpr int kTitleId = 1231;
constexpr int kLanguageLabelId = 1832;
constexpr int kRangeLabelId = 1254;
constexpr int kModeLabelId = 1835;
constexpr int kTranslatedOnlyId = 1180;
constexpr int kBilingualId = 1181;
constexpr int kOkId = 1;

// Gives the fallback for a text that is no number, such as an emptied field. The value is not
// checked against the document here; FirstPage and LastPage do that.
int PageNumber(const QLineEdit* edit, int fallback) {
    bool ok = false;
    const int value = edit->text().toInt(&ok);
    return ok ? value : fallback;
}

}  // namespace

// Builds the controls, then lays out the painted areas once; the size is fixed, so nothing is
// placed again later.
TranslateSettingsDialog::TranslateSettingsDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), languageKey_(translate::StartLanguageKey()),
      firstEdit_(new QLineEdit(this)), lastEdit_(new QLineEdit(this)),
      translatedOnly_(new RadioButton(QStringLiteral("Translated Only"), this)),
      bilingual_(new RadioButton(QStringLiteral("Bilingual Layout"), this)),
      ok_(new PushButton(QStringLiteral("Translation"), this)) {
    setObjectName(QStringLiteral("TranslateSettingsDialog"));
    setFixedSize(kWidth, kHeight);
    setMouseTracking(true);
    SetControlId(translatedOnly_, kTranslatedOnlyId);
    SetControlId(bilingual_, kBilingualId);
    SetControlId(ok_, kOkId);
    // Read by position: the first text is the title, the next three fill labels_ in the order of
    // labelRects_, from the language down to the output mode.
    const std::vector<QString> texts = translate::PaintedTexts(this, kDialogId,
                                                               {{kTitleId, "PDF Translation"},
                                                                {kLanguageLabelId, "Select Translation Language"},
                                                                {kRangeLabelId, "Page Range"},
                                                                {kModeLabelId, "Translation Output Mode"}});
    title_ = texts[0];
    for (int i = 0; i < 3; ++i)
        labels_[i] = texts[static_cast<size_t>(i) + 1];

    closeBox_ = translate::CloseBoxRect(kWidth);
    // Each area is placed from the one above it, so a changed height moves all that follows. The
    // chain ends with the cards, whose last row is 445; the action button is placed from the
    // bottom edge instead, at 520 - 52 = 468.
    fileCard_ = QRect(kMargin, kCaption + 16, kWidth - 2 * kMargin, 64);
    moreButton_ = QRect(fileCard_.right() - 40, fileCard_.center().y() - 14, 28, 28);
    labelRects_[0] = QRect(kMargin, fileCard_.bottom() + 14, 300, 24);
    languageField_ = QRect(kMargin, labelRects_[0].bottom() + 6, kWidth - 2 * kMargin, 36);
    labelRects_[1] = QRect(kMargin, languageField_.bottom() + 14, 300, 24);
    subsetField_ = QRect(kMargin, labelRects_[1].bottom() + 6, 150, 36);
    firstEdit_->setGeometry(subsetField_.right() + 16, subsetField_.top() + 2, 80, 32);
    lastEdit_->setGeometry(firstEdit_->geometry().right() + 28, subsetField_.top() + 2, 80, 32);
    labelRects_[2] = QRect(kMargin, subsetField_.bottom() + 14, 300, 24);
    // Two cards and a gap of 16 fill the width between the margins: (560 - 40 - 16) / 2 = 252.
    const int cardWidth = (kWidth - 2 * kMargin - 16) / 2;
    cards_[0] = QRect(kMargin, labelRects_[2].bottom() + 6, cardWidth, 120);
    // 17 and not 16, because right() is the last column inside the first card: it ends at 271, and
    // the second starts at 288.
    cards_[1] = QRect(cards_[0].right() + 17, cards_[0].top(), cardWidth, 120);
    translatedOnly_->setGeometry(cards_[0].left() + 12, cards_[0].bottom() - 30, cardWidth - 24, 24);
    bilingual_->setGeometry(cards_[1].left() + 12, cards_[1].bottom() - 30, cardWidth - 24, 24);
    ok_->setGeometry(kWidth - kMargin - 120, kHeight - 52, 120, 36);
    ApplyDialogButtonColors(ok_, nullptr);

    // The validator keeps out letters and signs but knows nothing of the page count, so a number
    // beyond the last page can be typed. The fields stay hidden until SetPageSubset shows them for
    // a custom range.
    for (QLineEdit* edit : {firstEdit_, lastEdit_}) {
        edit->setValidator(new QIntValidator(1, 1000000, edit));
        edit->hide();
    }
    // Each button is told of the other, so the pair is linked both ways.
    translatedOnly_->AddToGroup(bilingual_);
    bilingual_->AddToGroup(translatedOnly_);
    // Sets the button directly, without SelectBilingualLayout, and so relies on outputMode_
    // starting out as BilingualLayout.
    bilingual_->SetCheck(1);
    // The layout cards are chosen with the mouse; their focus ring shows only for the keyboard,
    // and the dialog opens on its action.
    for (RadioButton* layout : {translatedOnly_, bilingual_})
        layout->setFocusPolicy(Qt::TabFocus);
    ok_->setFocus();
    connect(translatedOnly_, &QAbstractButton::clicked, this, &TranslateSettingsDialog::SelectTranslatedOnly);
    connect(bilingual_, &QAbstractButton::clicked, this, &TranslateSettingsDialog::SelectBilingualLayout);
    connect(ok_, &QAbstractButton::clicked, this, &QDialog::accept);
}

// A page count of 0 means the caller does not know it: the file is then opened to count its pages,
// which may ask for a password. If that fails, the path is kept and the count stays 0.
void TranslateSettingsDialog::SetSourceFile(const QString& path, int pageCount) {
    path_ = path;
    password_.clear();
    pageCount_ = pageCount;
    if (pageCount_ == 0)
        UseDocument(path);
    // Copied only now, after UseDocument may have filled in the count: for a 12 page file given
    // with 0, the current document is remembered with 12.
    currentPath_ = path_;
    currentPageCount_ = pageCount_;
    firstEdit_->setText(QStringLiteral("1"));
    lastEdit_->setText(QString::number(pageCount_));
    UpdateFileInfo();
}

// Returns false when SetSourceFile has given no path. The fields go back to the full range, since
// the numbers typed belonged to the other file.
bool TranslateSettingsDialog::UseCurrentDocument() {
    if (currentPath_.isEmpty())
        return false;
    // The open document's own password is the caller's; none is kept here.
    path_ = currentPath_;
    password_.clear();
    pageCount_ = currentPageCount_;
    firstEdit_->setText(QStringLiteral("1"));
    lastEdit_->setText(QString::number(pageCount_));
    UpdateFileInfo();
    update();
    return true;
}

// Loads the file into an engine document of its own, just to test the password and count the
// pages. The members are changed only after a successful load, so a failure or a cancelled prompt
// leaves the former choice as it was. currentPath_ is not touched, which keeps the way back open.
bool TranslateSettingsDialog::UseDocument(const QString& path) {
    EngineDocument document(PDSDK_NewDocument());
    if (!document)
        return false;
    const std::u16string wide = path.toStdU16String();
    int result = document->LoadFromFileW(wide.c_str(), 0);
    QByteArray password;
    // A protected file gives 3 on the first load, and each round asks, sets the password and loads
    // again. After a third wrong password the result is still 3 and the method returns false; a
    // cancelled prompt leaves the loop with the same result.
    for (int tries = 0; result == kNeedsPassword && tries < kPasswordTries; ++tries) {
        UnlockPasswordDialog prompt(this);
        prompt.SetPromptInfo(path, QFileInfo(path).fileName());
        const std::optional<QByteArray> typed = prompt.Ask();
        if (!typed)
            break;
        password = *typed;
        document->SetPassword(password.constData());
        result = document->LoadFromFileW(wide.c_str(), 0);
    }
    if (result != 0)
        return false;
    path_ = path;
    // Stays empty when the file opened without a password, which also clears the one typed for an
    // earlier file.
    password_ = password;
    pageCount_ = document->GetPageCount();
    firstEdit_->setText(QStringLiteral("1"));
    lastEdit_->setText(QString::number(pageCount_));
    UpdateFileInfo();
    update();
    return true;
}

// Keeps the name, size and date as ready texts, so that paintEvent does not have to ask the file
// system on each repaint.
void TranslateSettingsDialog::UpdateFileInfo() {
    const QFileInfo file(path_);
    if (path_.isEmpty() || !file.exists())
        return;
    fileName_ = file.fileName();
    sizeText_ = FileSizeText(file.size());
    dateText_ = FileDateText(file.lastModified().date());
}

// A key without a name is ignored, so the field cannot end up blank. Only the field is repainted,
// as nothing else shows the language.
void TranslateSettingsDialog::SetTargetLanguage(int key) {
    if (key != languageKey_ && !cloud::GetTranslateLanguageName(key).isEmpty()) {
        languageKey_ = key;
        update(languageField_);
    }
}

// Reached from the radio button and from a click on the card around it. In the second case the
// button has not been clicked, so it is checked here even if the mode stays the same.
void TranslateSettingsDialog::SelectTranslatedOnly() {
    translatedOnly_->SetCheck(1);
    if (outputMode_ != TranslatedOnly) {
        outputMode_ = TranslatedOnly;
        // Both cards are repainted, because the highlight leaves one and goes to the other.
        update(cards_[0].united(cards_[1]));
    }
}

// The counterpart of SelectTranslatedOnly, with the same two ways in.
void TranslateSettingsDialog::SelectBilingualLayout() {
    bilingual_->SetCheck(1);
    if (outputMode_ != BilingualLayout) {
        outputMode_ = BilingualLayout;
        update(cards_[0].united(cards_[1]));
    }
}

void TranslateSettingsDialog::SetPageSubset(int subset) {
    // Any value other than CustomRange becomes AllPages, so subset_ holds one of the two.
    subset_ = subset == CustomRange ? CustomRange : AllPages;
    const bool custom = subset_ == CustomRange;
    firstEdit_->setVisible(custom);
    lastEdit_->setVisible(custom);
    // Going back to all pages drops the numbers typed, so a later custom range starts from the
    // full one.
    if (!custom) {
        firstEdit_->setText(QStringLiteral("1"));
        lastEdit_->setText(QString::number(pageCount_));
    }
    update();
}

// The first page of the range, counted from 1. In a custom range of a 12 page document, "40" gives
// 12, and "0" or an empty field gives 1. The test for a count below 1 must come first, since
// std::clamp needs a lower bound not above the upper one.
int TranslateSettingsDialog::FirstPage() const {
    if (subset_ == AllPages || pageCount_ < 1)
        return 1;
    return std::clamp(PageNumber(firstEdit_, 1), 1, pageCount_);
}

// The lower bound is FirstPage(), so the range is never reversed: with 8 and 3 typed for 12 pages
// it is 8 to 8. An empty field means the last page. With all pages chosen the result is the page
// count itself, which is 0 when the count is not known.
int TranslateSettingsDialog::LastPage() const {
    if (subset_ == AllPages || pageCount_ < 1)
        return pageCount_;
    return std::clamp(PageNumber(lastEdit_, pageCount_), FirstPage(), pageCount_);
}

// Each row carries its subset value as data, so the order of the rows can change without touching
// the code that reads the choice.
void TranslateSettingsDialog::ChoosePageSubset() {
    PopupList list(this);
    list.SetRowHeight(40);
    list.SetRequestedWidth(subsetField_.width());
    list.AddItem(LoadLangString(strings::kCustomizeRange))->SetData(CustomRange);
    list.AddItem(LoadLangString(strings::kAllPages))->SetData(AllPages);
    list.SetAnchor(mapToGlobal(subsetField_.bottomLeft() + QPoint(0, 2)));
    if (list.DoModal() == PopupList::kOk && list.GetChosenItem())
        SetPageSubset(list.GetChosenItem()->GetData());
}

// Runs the menu and carries out the command it returns; whatever is neither of the two commands
// leaves the dialog as it is.
void TranslateSettingsDialog::ShowMoreMenu(QPoint global) {
    PopupMenu menu(this);
    menu.AppendItem(translate_texts::TranslateText(translate_texts::kSelectAnotherDocument), kSelectAnotherDocument);
    menu.AppendItem(translate_texts::TranslateText(translate_texts::kAddCurrentDocument), kAddCurrentDocument);
    // Without an open document there is nothing to go back to.
    if (currentPath_.isEmpty())
        menu.SetItemState(kAddCurrentDocument, PopupMenu::kGrayed);
    const int command = menu.TrackPopup(0, global.x(), global.y());
    if (command == kAddCurrentDocument)
        UseCurrentDocument();
    if (command != kSelectAnotherDocument)
        return;
    // Opens in the folder of the file chosen now. Cancelling gives an empty string, and the file
    // is kept.
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), QFileInfo(path_).absolutePath(),
                                                        OpenDialogFilter(LoadLangString(strings::kPdfFileFilter)));
    if (!chosen.isEmpty())
        UseDocument(chosen);
}

// Paints a card with a small picture of its layout: one page for translated text only, two side by
// side for the bilingual layout.
void TranslateSettingsDialog::DrawCard(QPainter& painter, const QRect& card, int mode, int pictures) const {
    const bool selected = outputMode_ == mode;
    const bool hovered = card.contains(hover_);
    painter.setPen(translate::ThemeSlot(hovered || selected ? 573 : 572));
    painter.setBrush(translate::ThemeSlot(31));
    painter.drawRoundedRect(card, 4, 4);
    const QRect frame(card.center().x() - 70, card.top() + 12, 140, 64);
    painter.setPen(translate::ThemeSlot(selected ? 577 : 576));
    painter.setBrush(translate::ThemeSlot(selected ? 575 : 574));
    painter.drawRoundedRect(frame, 3, 3);
    const int pageWidth = 34;
    // The pages and the 10 pixel gaps between them are centred as a group: two pages take 2 * 34 +
    // 10 = 78, so they start 39 left and 5 right of the centre.
    const int total = pictures * pageWidth + (pictures - 1) * 10;
    for (int i = 0; i < pictures; ++i) {
        const QRect page(frame.center().x() - total / 2 + i * (pageWidth + 10), frame.top() + 8, pageWidth, 48);
        painter.setPen(translate::ThemeSlot(selected ? 573 : 572));
        painter.setBrush(Qt::white);
        painter.drawRect(page);
        for (int line = 0; line < 4; ++line)
            painter.drawLine(page.left() + 6, page.top() + 10 + line * 9, page.right() - 6, page.top() + 10 + line * 9);
    }
}

// Draws what is not a child widget. The page fields are widgets only for a custom range; for all
// pages this method draws boxes in their places.
void TranslateSettingsDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), translate::ThemeSlot(31));
    painter.setPen(translate::ThemeSlot(65));
    painter.drawLine(0, kCaption, width(), kCaption);
    QFont bold = font();
    bold.setPointSizeF(10.5);
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(translate::ThemeSlot(200));
    painter.drawText(QRect(12, 0, width() - 60, kCaption), Qt::AlignVCenter, title_);
    translate::DrawCloseBox(painter, closeBox_, closeBox_.contains(hover_));

    const bool moreHovered = moreButton_.contains(hover_);
    painter.setPen(translate::ThemeSlot(moreHovered ? 567 : 565));
    painter.setBrush(translate::ThemeSlot(moreHovered ? 567 : 564));
    painter.drawRoundedRect(fileCard_, 3, 3);
    painter.setPen(translate::ThemeSlot(206));
    // The card is split at half its height: the name sits at the bottom of the upper half, size
    // and date at the top of the lower one. Both stop 60 pixels before the right edge to leave
    // room for the more button.
    painter.drawText(fileCard_.adjusted(16, 10, -60, -fileCard_.height() / 2), Qt::AlignLeft | Qt::AlignBottom,
                     fileName_);
    QFont small = font();
    small.setPointSizeF(7.5);
    painter.setFont(small);
    painter.setPen(translate::ThemeSlot(208));
    painter.drawText(fileCard_.adjusted(16, fileCard_.height() / 2 + 4, -60, 0), Qt::AlignLeft | Qt::AlignTop,
                     sizeText_ + QStringLiteral(" · ") + dateText_);
    // With a round cap a single point becomes a dot as wide as the pen, so three points 6 pixels
    // apart make the button's sign.
    painter.setPen(QPen(translate::ThemeSlot(206), 3, Qt::SolidLine, Qt::RoundCap));
    for (int dot = -6; dot <= 6; dot += 6)
        painter.drawPoint(moreButton_.center() + QPoint(dot, 0));

    QFont label = font();
    label.setPointSizeF(10.5);
    painter.setFont(label);
    painter.setPen(translate::ThemeSlot(206));
    for (int i = 0; i < 3; ++i)
        painter.drawText(labelRects_[i], Qt::AlignVCenter | Qt::AlignLeft, labels_[i]);
    translate::DrawComboField(painter, languageField_, cloud::GetTranslateLanguageName(languageKey_),
                              languageField_.contains(hover_));
    translate::DrawComboField(painter, subsetField_,
                              LoadLangString(subset_ == AllPages ? strings::kAllPages : strings::kCustomizeRange),
                              subsetField_.contains(hover_));
    painter.setFont(label);
    painter.setPen(translate::ThemeSlot(110));
    const QRect first = firstEdit_->geometry();
    const QRect last = lastEdit_->geometry();
    // The edits are hidden now, so their geometry is borrowed to show the full range as fixed
    // text, from 1 to the page count.
    if (subset_ == AllPages) {
        for (const QRect& r : {first, last}) {
            painter.setPen(translate::ThemeSlot(105));
            painter.setBrush(translate::ThemeSlot(571));
            painter.drawRoundedRect(r.adjusted(-2, -2, 2, 2), 3, 3);
        }
        painter.setPen(translate::ThemeSlot(111));
        painter.drawText(first.adjusted(4, 0, 0, 0), Qt::AlignVCenter, QStringLiteral("1"));
        painter.drawText(last.adjusted(4, 0, 0, 0), Qt::AlignVCenter, QString::number(pageCount_));
    }
    painter.setPen(translate::ThemeSlot(110));
    // The dash fills the gap exactly: the second field starts 28 after the first one's right(),
    // which is 4 plus the 24 given here.
    painter.drawText(QRect(first.right() + 4, first.top(), 24, first.height()), Qt::AlignCenter, QStringLiteral("-"));
    painter.drawText(QRect(last.right() + 8, last.top(), 80, last.height()), Qt::AlignVCenter,
                     QStringLiteral("/ %1").arg(pageCount_));
    DrawCard(painter, cards_[0], TranslatedOnly, 1);
    DrawCard(painter, cards_[1], BilingualLayout, 2);
}

// The point is kept for mouseReleaseEvent; a press on the caption outside the close box moves the
// window.
void TranslateSettingsDialog::mousePressEvent(QMouseEvent* event) {
    pressPoint_ = event->position().toPoint();
    if (pressPoint_.y() < kCaption && !closeBox_.contains(pressPoint_) && windowHandle())
        windowHandle()->startSystemMove();
}

void TranslateSettingsDialog::mouseMoveEvent(QMouseEvent* event) {
    hover_ = event->position().toPoint();
    update();
}

void TranslateSettingsDialog::leaveEvent(QEvent*) {
    hover_ = QPoint(-1, -1);
    update();
}

void TranslateSettingsDialog::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // Press and release must lie in the same area, so sliding off before letting go cancels the
    // click.
    const auto pressedOn = [&](const QRect& area) { return area.contains(pressPoint_) && area.contains(point); };
    if (pressedOn(closeBox_)) {
        reject();
    } else if (pressedOn(moreButton_.adjusted(-2, -2, 2, 2))) {
        // The menu is placed in screen coordinates, so the global position is passed on and not
        // the local point.
        ShowMoreMenu(event->globalPosition().toPoint());
    } else if (pressedOn(languageField_)) {
        // A negative key means that no language was picked, and the present one stays.
        if (const int key = translate::PickLanguage(this, languageField_, languageKey_); key >= 0)
            SetTargetLanguage(key);
    } else if (pressedOn(subsetField_)) {
        ChoosePageSubset();
    } else if (pressedOn(cards_[0])) {
        // Serves clicks on the card beside its radio button; the button is a child widget, takes
        // its own clicks and reaches the same method through its signal.
        SelectTranslatedOnly();
    } else if (pressedOn(cards_[1])) {
        SelectBilingualLayout();
    }
}
