/*
 * Looks through the document page by page for a mark of one kind, and asks what to do about the
 * marks that exist. The search stops at the first page where LoadPageMark succeeds, which leaves
 * that page's settings in the designer. The question dialog takes its wording from the same table
 * as the search, looked up by mark type, and reports the choice as its result code, whether it
 * came from a button or a key.
 */
#include "page-design/ExistingMarkCheck.h"

#include <QKeyEvent>
#include <QPainter>

#include "IPDF_Document.h"
#include "IPDF_PageDesigner.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "ui/ThemeManager.h"
#include "ui/ThemeSlots.h"
#include "ui/kit/ProgressWindow.h"
#include "ui/kit/PushButton.h"
#include "view/PageMarkLookup.h"

namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 250;
constexpr int kMargin = 24;
constexpr int kButtonHeight = 30;

struct MarkKindTexts {
    int markType;
    unsigned finding;
    unsigned kind;
    unsigned exists;
};

constexpr MarkKindTexts kKinds[] = {
    {IPDF_PageDesigner::kBackground, strings::kFindingBackground, strings::kBackgroundKind, strings::kBackgroundExists},
    {IPDF_PageDesigner::kWatermark, strings::kFindingWatermark, strings::kWatermarkKind, strings::kWatermarkExists},
    {IPDF_PageDesigner::kHeaderFooter, strings::kFindingHeaderFooter, strings::kHeaderFooterKind,
     strings::kHeaderFooterExists},
};

// Gives nullptr for a type that is not in the table. Both callers allow for that: the search then
// runs with an empty title, and the dialog leaves its message and note empty.
const MarkKindTexts* TextsOf(int markType) {
    for (const MarkKindTexts& kind : kKinds) {
        if (kind.markType == markType)
            return &kind;
    }
    return nullptr;
}

}  // namespace

bool FindExistingMark(IPDF_PageDesigner& designer, int markType, QWidget* progressOwner) {
    IPDF_Document* document = designer.GetDocument();
    // A missing document counts as zero pages, so the search ends before a progress window is
    // made.
    const int pageCount = document ? document->GetPageCount() : 0;
    if (pageCount <= 0)
        return false;
    const MarkKindTexts* texts = TextsOf(markType);
    const QString title = texts ? LoadLangString(texts->finding) : QString();
    ProgressWindow progress(progressOwner, title);
    progress.SetText(title);
    progress.SetRange(0, pageCount, 1);
    progress.GoModal(title, false);
    for (int index = 0; index < pageCount; ++index) {
        progress.SetPos(index);
        // The loop holds the calling thread, so a click on the window has to be let through here,
        // before the cancel state is read.
        progress.PumpMessages(true);
        if (progress.IsCancelled())
            return false;
        // Going on after a hit would load a later page over it: with marks on indexes 2 and 5, the
        // search returns at 2 and 5 is not loaded.
        if (LoadPageMark(designer, markType, index, true))
            return true;
    }
    return false;
}

WatermarkExistDialog::WatermarkExistDialog(int markType, QWidget* parent) : SkinnedDialog(parent) {
    setFixedSize(kWidth, kHeight);
    if (const MarkKindTexts* texts = TextsOf(markType)) {
        const QString kind = LoadLangString(texts->kind);
        setWindowTitle(kind);
        message_ = LoadLangString(texts->exists);
        note_ = LoadLangString(strings::kMarkOverlapNote).arg(kind);
    }
    auto* update = new PushButton(LoadLangString(strings::kUpdateExisting), this);
    auto* addNew = new PushButton(LoadLangString(strings::kAddNew), this);
    const int top = kHeight - kButtonHeight - 18;
    // The buttons are laid out from the right edge: "Update Existing" starts at 520 - 24 - 150 =
    // 346, and "Add New" at 346 - 12 - 120 = 214.
    update->setGeometry(kWidth - kMargin - 150, top, 150, kButtonHeight);
    addNew->setGeometry(update->x() - 12 - 120, top, 120, kButtonHeight);
    ApplyDialogButtonColors(update, addNew);
    connect(update, &QAbstractButton::clicked, this, [this] { done(kUpdateExisting); });
    connect(addNew, &QAbstractButton::clicked, this, [this] { done(kAddNew); });
}

void WatermarkExistDialog::PaintClient(QPainter& painter) {
    SkinnedDialog::PaintClient(painter);
    const ThemeManager& theme = *ThemeManager::GetInstance();
    QFont font = painter.font();
    font.setPointSizeF(10.5);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(theme.Slot(theme_slot::kText)));
    const QRect message(kMargin, kCaptionHeight + 16, kWidth - 2 * kMargin, 64);
    painter.drawText(message, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, message_);
    // QRect::bottom() is the last row inside the rectangle, so adding 8 leaves seven free pixels
    // between the message and the note.
    const QRect note(kMargin, message.bottom() + 8, kWidth - 2 * kMargin, 52);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(theme.Slot(theme_slot::kControlBackground)));
    painter.drawRoundedRect(note, kCornerRadius, kCornerRadius);
    // The pen was switched off to draw the note's box without an outline. Text is drawn with the
    // pen, so it must be set again before the note is written.
    painter.setPen(QColor::fromRgba(theme.Slot(theme_slot::kSecondaryText)));
    painter.drawText(note.adjusted(16, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, note_);
}

void WatermarkExistDialog::keyPressEvent(QKeyEvent* event) {
    // Escape and both Enter keys are answered before the base class sees them, so its own handling
    // cannot close the dialog with another result.
    if (event->key() == Qt::Key_Escape) {
        done(kAddNew);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        done(kUpdateExisting);
        return;
    }
    SkinnedDialog::keyPressEvent(event);
}
