#include "panels/redaction/RedactionPanelDialog.h"

#include <QColorDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <iterator>

#include "IPDF_Annot.h"
#include "annotations/tools/RedactTool.h"
#include "annotations/tools/RedactionMarkSteps.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentWindowPanels.h"
#include "base/host/DocumentInterface.h"
#include "security/look/PanelPainting.h"
#include "security/look/SidePanelStyle.h"
#include "security/redaction/RedactionAppearanceDialog.h"
#include "security/redaction/RedactionResultDialog.h"
#include "security/redaction/RedactionSearchDialog.h"
#include "security/redaction/RedactionTexts.h"
#include "ui/kit/SkinnedEdit.h"
#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"
#include "view/PageViewItem.h"
#include "view/PermissionGate.h"

namespace {

using namespace redaction_texts;

constexpr int kCardLeft = 14;
constexpr int kSwatchSide = 22;
constexpr int kSwatchPitch = 28;
constexpr int kOverlayRows = 68;
constexpr int kWheelStep = 60;
constexpr int kOverlayEditId = 1905;
constexpr unsigned kPresets[] = {kDefaultOverlay, kPresetConfidential, kPresetRedacted, kPresetExemption};
constexpr int kExemptionPreset = 3;
// Where the colour dialog opens: this far below the custom-colour button's lower-left corner.
constexpr int kColorDialogGap = 4;
// The colour the dialog starts from when new marks have no fill.
constexpr int kDefaultCustomFill = WindowsRgb(17, 19, 24);

QColor FromWindows(int color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// The system colour dialog with every colour on offer, kept inside the work area of the
// screen under at.
std::optional<int> AskSystemColor(QWidget* parent, int initial, QPoint at) {
    QColorDialog dialog(FromWindows(initial), parent);
    dialog.adjustSize();
    QRect frame(at, dialog.frameGeometry().size());
    if (const QScreen* screen = QGuiApplication::screenAt(at)) {
        const QRect area = screen->availableGeometry();
        frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() - frame.width())));
        frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height())));
    }
    dialog.move(frame.topLeft());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QColor chosen = dialog.selectedColor();
    return WindowsRgb(chosen.red(), chosen.green(), chosen.blue());
}

bool IsSwatch(int color) {
    return std::any_of(std::begin(RedactionPanelDialog::kSwatches), std::end(RedactionPanelDialog::kSwatches),
                       [color](int swatch) { return swatch == color || (swatch & 0xFFFFFF) == (color & 0xFFFFFF); });
}

QString PresetText(int chip) {
    return chip == kExemptionPreset ? RedactionText(kExemptionText) : RedactionText(kPresets[chip]);
}

}  // namespace

// Every clickable place, in panel coordinates for the present scroll position.
struct RedactionPanelDialog::Layout {
    QRectF close, clearAll, apply, applyToAll, customColor, overlaySwitch, overlayEdit, more, listCard, emptyStart;
    QRectF viewReport, continueMarking;
    std::vector<QRectF> swatches, chips, rows;
    QRectF content;  // the scrolled part between header and footer
    double listTop = 0;
    int contentHeight = 0;
    double y0 = 0;  // content y 0 on the panel
};

RedactionPanelDialog::RedactionPanelDialog(PdfView* pageView, QWidget* parent)
    : QWidget(parent), pageView_(pageView), overlayEdit_(new SkinnedEdit(this)) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    overlayEdit_->setProperty("controlId", kOverlayEditId);
    overlayEdit_->SetCentredText(false, true);
    overlayEdit_->hide();
    connect(overlayEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!suppressEditChange_)
            OnOverlayTextChanged(text);
    });
    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, [this] {
        if (isVisible())
            RefreshMarks(false);
    });
    refresh_.start();
    WriteEdit(Appearance().overlayText);
    RefreshMarks(true);
}

RedactionAppearance* RedactionPanelDialog::ToolAppearance() const {
    ToolInterface* tool = pageView_ ? pageView_->Host().GetToolByName(RedactTool::kName) : nullptr;
    auto* redact = dynamic_cast<RedactTool*>(tool);
    return redact ? &redact->Appearance() : nullptr;
}

RedactionAppearance& RedactionPanelDialog::Appearance() {
    RedactionAppearance* tool = ToolAppearance();
    return tool ? *tool : fallbackAppearance_;
}

const RedactionAppearance& RedactionPanelDialog::Appearance() const {
    const RedactionAppearance* tool = ToolAppearance();
    return tool ? *tool : fallbackAppearance_;
}

bool RedactionPanelDialog::RunCommand(int id) {
    switch (id) {
    case view_commands::kRedactMarkPage: MarkWholePage(); return true;
    case view_commands::kRedactApply:
        RefreshMarks(true);
        ApplyRedactions();
        return true;
    case view_commands::kRedactSearch: ShowSearchDialog(); return true;
    case view_commands::kRedactAppearance: ShowAppearanceDialog(); return true;
    default: return false;
    }
}

void RedactionPanelDialog::WriteEdit(const QString& text) {
    suppressEditChange_ = true;
    overlayEdit_->setText(text);
    suppressEditChange_ = false;
}

void RedactionPanelDialog::RefreshMarks(bool force) {
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (!document || !document->GetPDFDocument()) {
        marks_.clear();
        selected_ = -1;
        update();
        return;
    }
    marks_ = CollectRedactionMarks(document);
    const int count = static_cast<int>(marks_.size());
    if (force || count != lastCount_) {
        lastCount_ = count;
        if (selected_ >= count || selected_ < 0)
            selected_ = count > 0 ? 0 : -1;
        if (selected_ >= 0)
            WriteEdit(marks_[static_cast<size_t>(selected_)].text);
        scroll_ = std::clamp(scroll_, 0, std::max(0, ComputeLayout().contentHeight - std::max(0, height() - 101)));
    }
    update();
}

void RedactionPanelDialog::RepaintPages(bool contentChanged) {
    if (!pageView_)
        return;
    if (contentChanged) {
        for (int i = 0; i < pageView_->PageItemCount(); ++i) {
            if (PageViewItem* item = pageView_->PeekPageItem(i))
                item->ReloadPageText();
        }
    }
    pageView_->RefreshViewer();
    pageView_->InvalidateView();
    // The thumbnails and other page pictures follow.
    if (contentChanged && pageView_->Document())
        pageView_->Host().FirePagesChanged(pageView_->Document(),
                                           PageIndexRun(0, pageView_->Document()->GetPageCount()));
}

void RedactionPanelDialog::MarkWholePage() {
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (!document)
        return;
    int index = -1;
    auto* item = dynamic_cast<PageViewItem*>(document->GetCurrentPageObject(&index));
    const PageRect visible = VisiblePageRect(item ? item->GetPage() : nullptr);
    if (visible.right <= visible.left || visible.top <= visible.bottom)
        return;
    if (MarkRedactionsAsOneStep(pageView_->Host(), item, {visible}, Appearance(), RedactMarkKind::Page) > 0) {
        RepaintPages(false);
        RefreshMarks(true);
    }
}

int RedactionPanelDialog::MarkFind(int pageIndex, const std::vector<PageRect>& rects) {
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    auto* item = document ? dynamic_cast<PageViewItem*>(document->GetPageObject(pageIndex)) : nullptr;
    return item ? MarkRedactionsAsOneStep(pageView_->Host(), item, rects, Appearance(), RedactMarkKind::Search) : 0;
}

void RedactionPanelDialog::ApplyRedactions() {
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (!document || !EnsureDocumentRight(document, DocumentRight::Modify, this))
        return;
    int current = 0;
    document->GetCurrentPageObject(&current);
    RedactionPrompts prompts = prompts_;
    if (!prompts.pagesChanged)
        prompts.pagesChanged = [this] { RepaintPages(true); };
    const RedactionRun run =
        RunRedactionWorkflow(document, current, Appearance(), pageView_->Host().GetFontList(), this, prompts);
    if (run.result.status == RedactApplyResult::kApplied ||
        (run.result.status == RedactApplyResult::kPageNotErased && run.result.marksApplied > 0)) {
        lastResult_ = run.result;
        // The result dialog may have deleted it.
        backupPath_ = QFileInfo::exists(run.backupPath) ? run.backupPath : QString();
        resultMode_ = true;
    }
    RefreshMarks(true);
}

void RedactionPanelDialog::ShowSearchDialog() {
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (!document)
        return;
    int current = 0;
    document->GetCurrentPageObject(&current);
    RedactionSearchDialog dialog(
        document, current,
        [this](int pageIndex, const std::vector<PageRect>& rects) { return MarkFind(pageIndex, rects); }, this);
    if (dialog.exec() == QDialog::Accepted)
        RepaintPages(false);
    RefreshMarks(true);
}

void RedactionPanelDialog::ShowAppearanceDialog() {
    RedactionAppearanceDialog dialog(Appearance(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const RedactionAppearance chosen = dialog.Chosen();
    RedactionAppearance& look = Appearance();
    const int keptFill = look.fillColor;
    look = chosen;
    if (chosen.fillColor == RedactionAppearance::kNoFill)
        look.fillColor = keptFill;
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (document && selected_ >= 0 && selected_ < static_cast<int>(marks_.size())) {
        IPDF_Annot* mark = marks_[static_cast<size_t>(selected_)].annot;
        SetRedactionMarkFill(mark, chosen.fillColor);
        SetRedactionMarkText(mark, chosen.overlayEnabled ? chosen.overlayText : QString());
        document->SetModified(1);
        RepaintPages(false);
    }
    WriteEdit(chosen.overlayText);
    RefreshMarks(true);
}

QStringList RedactionPanelDialog::RowText(int index) const {
    if (index < 0 || index >= static_cast<int>(marks_.size()))
        return {QString(), QString()};
    const RedactMarkEntry& mark = marks_[static_cast<size_t>(index)];
    const QString kind = RedactMarkKindName(mark.kind);
    return {mark.text.isEmpty() ? kind : mark.text, RedactionText(kFindLine).arg(mark.pageIndex + 1).arg(kind)};
}

void RedactionPanelDialog::SelectMark(int index) {
    if (index < 0 || index >= static_cast<int>(marks_.size()))
        return;
    selected_ = index;
    WriteEdit(marks_[static_cast<size_t>(index)].text);
    update();
}

void RedactionPanelDialog::SetFillColor(int color) {
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (selected_ >= 0 && selected_ < static_cast<int>(marks_.size())) {
        if (color != RedactionAppearance::kNoFill && document) {
            SetRedactionMarkFill(marks_[static_cast<size_t>(selected_)].annot, color);
            document->SetModified(1);
            RepaintPages(false);
        }
    } else {
        Appearance().fillColor = color;
    }
    update();
}

void RedactionPanelDialog::ChooseCustomColor() {
    const int fill = Appearance().fillColor;
    const int initial = fill == RedactionAppearance::kNoFill ? kDefaultCustomFill : fill;
    const QRectF button = ComputeLayout().customColor;
    const QPoint at = mapToGlobal(QPoint(qRound(button.left()), qRound(button.bottom()) + kColorDialogGap));
    const std::optional<int> chosen = askColor_ ? askColor_(initial, at) : AskSystemColor(this, initial, at);
    if (chosen)
        SetFillColor(*chosen);
}

void RedactionPanelDialog::SetOverlayEnabled(bool on) {
    QString text = overlayEdit_->text();
    if (on && text.isEmpty()) {
        text = Appearance().overlayText.isEmpty() ? RedactionText(kDefaultOverlay) : Appearance().overlayText;
        WriteEdit(text);
    }
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (selected_ >= 0 && selected_ < static_cast<int>(marks_.size()) && document) {
        RedactMarkEntry& entry = marks_[static_cast<size_t>(selected_)];
        entry.text = on ? text : QString();
        SetRedactionMarkText(entry.annot, entry.text);
        document->SetModified(1);
        RepaintPages(false);
    } else {
        Appearance().overlayEnabled = on;
        if (on)
            Appearance().overlayText = text;
    }
    update();
}

void RedactionPanelDialog::OnOverlayTextChanged(const QString& text) {
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (selected_ >= 0 && selected_ < static_cast<int>(marks_.size()) && document) {
        RedactMarkEntry& entry = marks_[static_cast<size_t>(selected_)];
        entry.text = text;
        SetRedactionMarkText(entry.annot, text);
        document->SetModified(1);
        RepaintPages(false);
    } else {
        Appearance().overlayText = text;
        Appearance().overlayEnabled = !text.isEmpty();
    }
    update();
}

void RedactionPanelDialog::ApplyToAll() {
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (!document || marks_.empty())
        return;
    const RedactionAppearance& look = Appearance();
    for (const RedactMarkEntry& mark : marks_) {
        SetRedactionMarkFill(mark.annot, look.fillColor);
        SetRedactionMarkText(mark.annot, look.overlayEnabled ? overlayEdit_->text() : QString());
    }
    document->SetModified(1);
    RepaintPages(false);
    RefreshMarks(true);
}

void RedactionPanelDialog::ClearAll() {
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (!document || marks_.empty())
        return;
    const bool yes = askClear_ ? askClear_()
                               : QMessageBox::question(this, RedactionText(kRedactionTitle),
                                                       RedactionText(kClearAllQuestion)) == QMessageBox::Yes;
    if (!yes)
        return;
    if (ClearRedactionMarks(document) > 0)
        RepaintPages(false);
    RefreshMarks(true);
}

void RedactionPanelDialog::RemoveMarkAt(int index) {
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (index < 0 || index >= static_cast<int>(marks_.size()))
        return;
    if (RemoveRedactionMark(document, marks_[static_cast<size_t>(index)].annot)) {
        RepaintPages(false);
        RefreshMarks(true);
    }
}

bool RedactionPanelDialog::OverlayShown() const {
    if (selected_ >= 0 && selected_ < static_cast<int>(marks_.size()))
        return !marks_[static_cast<size_t>(selected_)].text.isEmpty();
    return Appearance().overlayEnabled;
}

int RedactionPanelDialog::CurrentFill() const {
    if (selected_ >= 0 && selected_ < static_cast<int>(marks_.size())) {
        int color = 0;
        if (marks_[static_cast<size_t>(selected_)].annot->GetInteriorColor(&color))
            return color & 0xFFFFFF;
    }
    return Appearance().fillColor;
}

RedactionPanelDialog::Layout RedactionPanelDialog::ComputeLayout() const {
    Layout l;
    const double w = width();
    const double h = height();
    const double cw = std::max(120.0, w - 28);
    const double footer = h - kFooterHeight;
    l.close = QRectF(w - 36, 10, 26, 26);
    l.clearAll = QRectF(14, footer + 11, 88, 33);
    l.apply = QRectF(110, footer + 11, std::max(0.0, w - 124), 33);
    l.content = QRectF(0, kHeaderHeight, w, std::max(0.0, footer - kHeaderHeight));
    l.y0 = -scroll_;
    const auto at = [&](double x, double y, double width, double height) { return QRectF(x, l.y0 + y, width, height); };
    if (InResultMode()) {
        l.viewReport = at(kCardLeft, 330, cw, 36);
        l.continueMarking = at(kCardLeft, 374, cw, 36);
        l.contentHeight = 430;
        return l;
    }
    l.applyToAll = at(kCardLeft + cw - 100, 210, 88, 18);
    for (int k = 0; k < static_cast<int>(std::size(kSwatches)); ++k)
        l.swatches.push_back(at(kCardLeft + cw - 160 + k * kSwatchPitch, 233, kSwatchSide, kSwatchSide));
    l.customColor = at(kCardLeft + cw - 160 + static_cast<double>(std::size(kSwatches)) * kSwatchPitch, 233,
                       kSwatchSide, kSwatchSide);
    l.overlaySwitch = at(kCardLeft + cw - 46, 271, 34, 19);
    const bool overlay = OverlayShown();
    double more = 308;
    if (overlay) {
        l.overlayEdit = at(26, 306, cw - 24, 30);
        double x = 26;
        for (int chip = 0; chip < static_cast<int>(std::size(kPresets)); ++chip) {
            const double textWidth = MeasurePanelText(RedactionText(kPresets[chip]), 13, font().family()).width() + 16;
            const double width = textWidth <= 30 ? 34 : textWidth;
            l.chips.push_back(at(x, 342, width, 24));
            x += width + 5;
        }
        more += kOverlayRows;
    }
    l.more = at(26, more, 160, 16);
    l.listTop = more + 36;
    l.listCard = at(kCardLeft, l.listTop, cw, 0);
    const int rows = std::min(static_cast<int>(marks_.size()), kMaxRows);
    if (rows == 0)
        l.emptyStart = at(kCardLeft + cw / 2 - 60, l.listTop + 110, 120, 30);
    for (int i = 0; i < rows; ++i)
        l.rows.push_back(at(kCardLeft + 4, l.listTop + 36 + i * kRowHeight, cw - 8, kRowHeight));
    l.contentHeight = (rows == 0 ? 158 : kRowHeight * rows) + 423 - (overlay ? 0 : kOverlayRows);
    return l;
}

RedactionPanelDialog::Hit RedactionPanelDialog::HitTest(QPointF p) const {
    const Layout l = ComputeLayout();
    if (l.close.contains(p))
        return {Zone::Close, -1};
    if (p.y() >= height() - kFooterHeight) {
        if (l.clearAll.contains(p))
            return {Zone::ClearAll, -1};
        if (l.apply.contains(p))
            return {Zone::Apply, -1};
        return {};
    }
    if (!l.content.contains(p))
        return {};
    if (InResultMode()) {
        if (l.viewReport.contains(p))
            return {Zone::ViewReport, -1};
        if (l.continueMarking.contains(p))
            return {Zone::ContinueMarking, -1};
        return {};
    }
    if (!marks_.empty() && l.applyToAll.contains(p))
        return {Zone::ApplyToAll, -1};
    for (size_t k = 0; k < l.swatches.size(); ++k) {
        if (l.swatches[k].contains(p))
            return {Zone::Swatch, static_cast<int>(k)};
    }
    if (l.customColor.contains(p))
        return {Zone::CustomColor, -1};
    if (l.overlaySwitch.contains(p))
        return {Zone::OverlaySwitch, -1};
    for (size_t c = 0; c < l.chips.size(); ++c) {
        if (l.chips[c].contains(p))
            return {Zone::Chip, static_cast<int>(c)};
    }
    if (l.more.contains(p))
        return {Zone::MoreAppearance, -1};
    if (l.emptyStart.contains(p))
        return {Zone::StartMarking, -1};
    for (size_t i = 0; i < l.rows.size(); ++i) {
        const QRectF& row = l.rows[i];
        if (!row.contains(p))
            continue;
        const double right = row.right();
        if (p.x() >= right - 50 && p.x() < right - 28)
            return {Zone::Locate, static_cast<int>(i)};
        if (p.x() >= right - 26 && p.x() < right - 4)
            return {Zone::Delete, static_cast<int>(i)};
        return {Zone::Row, static_cast<int>(i)};
    }
    return {};
}

void RedactionPanelDialog::Activate(Hit hit) {
    switch (hit.zone) {
    case Zone::Close:
        if (pageView_)
            pageView_->ShowRightPanel(false, right_panel::kRedaction);
        break;
    case Zone::Swatch: SetFillColor(kSwatches[hit.index]); break;
    case Zone::CustomColor: ChooseCustomColor(); break;
    case Zone::OverlaySwitch: SetOverlayEnabled(!OverlayShown()); break;
    case Zone::Chip: {
        const QString text = PresetText(hit.index);
        WriteEdit(text);
        SetOverlayEnabled(true);
        OnOverlayTextChanged(text);
        break;
    }
    case Zone::MoreAppearance: ShowAppearanceDialog(); break;
    case Zone::ApplyToAll: ApplyToAll(); break;
    case Zone::Row: SelectMark(hit.index); break;
    case Zone::Locate:
        SelectMark(hit.index);
        if (pageView_)
            pageView_->GoToPage(marks_[static_cast<size_t>(hit.index)].pageIndex, 1);
        break;
    case Zone::Delete: RemoveMarkAt(hit.index); break;
    case Zone::StartMarking:
        if (pageView_)
            pageView_->Host().SetCurrentToolByName(RedactTool::kName, 1);
        break;
    case Zone::ClearAll: ClearAll(); break;
    case Zone::Apply: ApplyRedactions(); break;
    case Zone::ViewReport: {
        DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
        const char16_t* path = document ? document->GetPathName() : nullptr;
        RedactionResultDialog dialog(
            RedactionReport{lastResult_.marksApplied, lastResult_.pagesCovered, lastResult_.objectsRemoved, backupPath_,
                            QDateTime::currentDateTime()},
            document ? document->GetPDFDocument() : nullptr, path ? QString::fromUtf16(path) : QString(), backupPath_,
            this);
        dialog.exec();
        if (!QFileInfo::exists(backupPath_))
            backupPath_.clear();
        update();
        break;
    }
    case Zone::ContinueMarking:
        resultMode_ = false;
        lastResult_ = {};
        backupPath_.clear();
        if (pageView_)
            pageView_->Host().SetCurrentToolByName(RedactTool::kName, 1);
        RefreshMarks(true);
        break;
    case Zone::None: break;
    }
}

void RedactionPanelDialog::mouseMoveEvent(QMouseEvent* event) {
    const Hit hit = HitTest(event->position());
    if (hit.zone != hover_.zone || hit.index != hover_.index) {
        hover_ = hit;
        update();
    }
}

void RedactionPanelDialog::leaveEvent(QEvent*) {
    hover_ = {};
    update();
}

void RedactionPanelDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Activate(HitTest(event->position()));
}

void RedactionPanelDialog::ScrollBy(int pixels) {
    const int largest = std::max(0, ComputeLayout().contentHeight - std::max(0, height() - 101));
    scroll_ = std::clamp(scroll_ + pixels, 0, largest);
    update();
}

void RedactionPanelDialog::wheelEvent(QWheelEvent* event) {
    ScrollBy(-event->angleDelta().y() / 120 * kWheelStep);
    event->accept();
}

void RedactionPanelDialog::resizeEvent(QResizeEvent*) { ScrollBy(0); }

void RedactionPanelDialog::paintEvent(QPaintEvent*) {
    const SidePanelStyle style = SidePanelStyle::Current();
    const Layout l = ComputeLayout();
    const QString face = style.fontFace;
    const double w = width();
    const double cw = std::max(120.0, w - 28);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), style.panelBackground);

    p.save();
    p.setClipRect(l.content);
    const auto card = [&](double top, double height) {
        const QRectF box(kCardLeft, l.y0 + top, cw, height);
        FillRoundRect(p, box, 8, style.cardBackground);
        DrawRoundRect(p, box, 8, style.cardBorder, 1);
        return box;
    };
    const int count = static_cast<int>(marks_.size());
    if (InResultMode()) {
        const QRectF box = card(58, 250);
        DrawLineIcon(p, LineIcon::ShieldTick, QRectF(box.left() + 16, box.top() + 16, 28, 28), style.accent, 1.7);
        DrawPanelText(p, RedactionText(kResultTitle), QRectF(box.left() + 56, box.top() + 14, cw - 70, 32),
                      style.titleText, 16, face, PanelTextAlign::Left, true);
        DrawPanelText(p, AppliedSummaryText(lastResult_.marksApplied, lastResult_.objectsRemoved),
                      QRectF(box.left() + 16, box.top() + 56, cw - 32, 22), style.bodyText, 13, face);
        const int figures[] = {lastResult_.marksApplied, lastResult_.pagesCovered, lastResult_.objectsRemoved};
        const unsigned oneCaptions[] = {kFigureMark, kFigurePage, kFigureObject};
        const unsigned captions[] = {kFigureMarks, kFigurePages, kFigureObjects};
        for (int i = 0; i < 3; ++i) {
            const QRectF cell(box.left() + 16 + i * (cw - 32) / 3, box.top() + 92, (cw - 32) / 3, 60);
            DrawPanelText(p, QString::number(figures[i]), cell.adjusted(0, 0, 0, -24), style.accentStrong, 22, face,
                          PanelTextAlign::Centre, true);
            DrawPanelText(p, FigureCaption(figures[i], oneCaptions[i], captions[i]), cell.adjusted(0, 36, 0, 0),
                          style.secondaryText, 12, face, PanelTextAlign::Centre);
        }
        if (!backupPath_.isEmpty())
            DrawWrappedPanelText(p, RedactionText(kBackupNote) + QLatin1Char(' ') + backupPath_,
                                 QRectF(box.left() + 16, box.top() + 165, cw - 32, 80), style.noteText, 12, face);
        for (const auto& [button, text] :
             {std::pair{l.viewReport, kViewReport}, std::pair{l.continueMarking, kContinueMarking}}) {
            FillRoundRect(p, button, 8, style.cardBackground);
            DrawRoundRect(p, button, 8, style.outline, 1);
            DrawPanelText(p, RedactionText(text), button, style.text, 13, face, PanelTextAlign::Centre);
        }
    } else {
        const QRectF status = card(58, 62);
        DrawPanelText(p, QString::number(count), QRectF(status.left() + 16, status.top() + 8, 70, 46),
                      style.accentStrong, 28, face, PanelTextAlign::Left, true);
        DrawPanelText(p, RedactionText(kPending), QRectF(status.left() + 90, status.top() + 10, cw - 100, 20),
                      style.titleText, 13, face);
        DrawPanelText(p, RedactionText(kPagesMarking).arg(PageCountText(CountMarkedPages(marks_))),
                      QRectF(status.left() + 90, status.top() + 32, cw - 100, 20), style.secondaryText, 12, face);
        const QRectF warning(kCardLeft, l.y0 + 130, cw, 54);
        FillRoundRect(p, warning, 8, style.dangerTint);
        DrawWrappedPanelText(p, RedactionText(kMarkingWarning), warning.adjusted(12, 8, -12, -6), style.noteText, 12,
                             face);
        const double appearanceHeight = l.more.bottom() - (l.y0 + 196) + 14;
        const QRectF look = card(196, appearanceHeight);
        DrawPanelText(p, RedactionText(kAppearanceCard), QRectF(look.left() + 12, look.top() + 10, 150, 22),
                      style.titleText, 14, face, PanelTextAlign::Left, true);
        if (!marks_.empty())
            DrawPanelText(p, RedactionText(kApplyToAll), l.applyToAll, style.accent, 12, face, PanelTextAlign::Right);
        DrawPanelText(p, RedactionText(kFill), QRectF(look.left() + 12, l.y0 + 233, 120, 22), style.bodyText, 13, face);
        const int fill = CurrentFill();
        for (size_t k = 0; k < l.swatches.size(); ++k) {
            const QRectF sw = l.swatches[k];
            const int color = kSwatches[k];
            if (color == RedactionAppearance::kNoFill) {
                FillRoundRect(p, sw, 4, style.panelBackground);
                p.setPen(QPen(style.danger, 1.5));
                p.drawLine(sw.bottomLeft() + QPointF(3, -3), sw.topRight() + QPointF(-3, 3));
            } else {
                FillRoundRect(p, sw, 4, FromWindows(color));
            }
            DrawRoundRect(p, sw, 4, style.outline, 1);
            if ((fill & 0xFFFFFF) == (color & 0xFFFFFF) || fill == color)
                DrawRoundRect(p, sw.adjusted(-3, -3, 3, 3), 6, style.accent, 2);
        }
        // The custom-colour button shows a colour of the user's own choosing, ringed while current.
        const bool custom = !IsSwatch(fill);
        FillRoundRect(p, l.customColor, 4, custom ? FromWindows(fill) : style.panelBackground);
        DrawRoundRect(p, l.customColor, 4, style.outline, 1);
        if (custom)
            DrawRoundRect(p, l.customColor.adjusted(-3, -3, 3, 3), 6, style.accent, 2);
        else
            DrawLineIcon(p, LineIcon::Plus, l.customColor.adjusted(4, 4, -4, -4), style.iconColor, 1.5);
        const bool overlay = OverlayShown();
        DrawPanelText(p, RedactionText(kOverlayText), QRectF(look.left() + 12, l.y0 + 271, 160, 19), style.bodyText, 13,
                      face);
        FillRoundRect(p, l.overlaySwitch, 9.5, overlay ? style.accent : style.neutralFill);
        const double knob = overlay ? l.overlaySwitch.right() - 17 : l.overlaySwitch.left() + 2;
        FillRoundRect(p, QRectF(knob, l.overlaySwitch.top() + 2, 15, 15), 7.5, Qt::white);
        for (size_t c = 0; c < l.chips.size(); ++c) {
            const bool lit = overlayEdit_->text() == RedactionText(kPresets[c]);
            FillRoundRect(p, l.chips[c], 12, lit ? style.accentTintStrong : style.accentWash);
            DrawPanelText(p, RedactionText(kPresets[c]), l.chips[c], lit ? style.accentStrong : style.text, 12, face,
                          PanelTextAlign::Centre);
        }
        DrawPanelText(p, RedactionText(kMoreAppearance), l.more, style.accent, 12, face);

        const double listHeight = (l.rows.empty() ? 158 : 36 + kRowHeight * static_cast<double>(l.rows.size())) + 10;
        const QRectF list = card(l.listTop, listHeight);
        DrawPanelText(p, RedactionText(kMarkList), QRectF(list.left() + 12, list.top() + 8, 160, 22), style.titleText,
                      14, face, PanelTextAlign::Left, true);
        const QRectF badge(list.right() - 44, list.top() + 10, 32, 18);
        FillRoundRect(p, badge, 9, style.accentTint);
        DrawPanelText(p, QString::number(count), badge, style.accent, 11, face, PanelTextAlign::Centre);
        if (l.rows.empty()) {
            DrawPanelText(p, RedactionText(kEmptyTitle), QRectF(list.left(), list.top() + 44, cw, 22), style.titleText,
                          13, face, PanelTextAlign::Centre);
            DrawWrappedPanelText(p, RedactionText(kEmptyHint), QRectF(list.left() + 30, list.top() + 70, cw - 60, 36),
                                 style.secondaryText, 12, face);
            FillRoundRect(p, l.emptyStart, 8, style.accent);
            DrawPanelText(p, RedactionText(kStartMarking), l.emptyStart, Qt::white, 13, face, PanelTextAlign::Centre);
        }
        for (size_t i = 0; i < l.rows.size(); ++i) {
            const QRectF row = l.rows[i];
            const RedactMarkEntry& mark = marks_[i];
            const bool lit = static_cast<int>(i) == selected_ ||
                             (hover_.index == static_cast<int>(i) &&
                              (hover_.zone == Zone::Row || hover_.zone == Zone::Locate || hover_.zone == Zone::Delete));
            if (lit)
                FillRoundRect(p, row.adjusted(0, 2, 0, -2), 6,
                              static_cast<int>(i) == selected_ ? style.accentWash : style.hoverFill);
            DrawLineIcon(p, mark.text.isEmpty() ? LineIcon::Redact : LineIcon::LetterT,
                         QRectF(row.left() + 8, row.top() + 9, 18, 18), style.iconColor, 1.5);
            const QStringList lines = RowText(static_cast<int>(i));
            DrawPanelText(p, lines[0], QRectF(row.left() + 34, row.top() + 2, row.width() - 94, 18), style.text, 12.5,
                          face);
            DrawPanelText(p, lines[1], QRectF(row.left() + 34, row.top() + 18, row.width() - 94, 16),
                          style.secondaryText, 11, face);
            if (lit) {
                DrawLineIcon(p, LineIcon::Crosshair, QRectF(row.right() - 50, row.top() + 7, 22, 22), style.iconColor,
                             1.5);
                DrawLineIcon(p, LineIcon::Bin, QRectF(row.right() - 26, row.top() + 7, 22, 22), style.danger, 1.5);
            }
        }
    }
    p.restore();

    // The fixed header and footer over the scrolled part.
    p.fillRect(QRectF(0, 0, w, kHeaderHeight), style.panelBackground);
    DrawPanelText(p, RedactionText(kRedactionTitle), QRectF(16, 0, w - 60, kHeaderHeight), style.titleText, 16, face,
                  PanelTextAlign::Left, true);
    DrawLineIcon(p, LineIcon::Cross, l.close, hover_.zone == Zone::Close ? style.danger : style.iconColor, 1.5);
    p.fillRect(QRectF(0, height() - kFooterHeight, w, kFooterHeight), style.panelBackground);
    p.fillRect(QRectF(0, height() - kFooterHeight, w, 1), style.divider);
    FillRoundRect(p, l.clearAll, 8, style.cardBackground);
    DrawRoundRect(p, l.clearAll, 8, style.outline, 1);
    DrawPanelText(p, RedactionText(kClearAll), l.clearAll, marks_.empty() ? style.mutedText : style.text, 13, face,
                  PanelTextAlign::Centre);
    FillRoundRect(p, l.apply, 8, marks_.empty() ? MixColor(style.accent, style.cardBackground, 0.5) : style.accent);
    DrawPanelText(p, RedactionText(kApplyRedactions), l.apply.adjusted(0, 0, -40, 0), Qt::white, 13, face,
                  PanelTextAlign::Centre, true);
    const QRectF pill(l.apply.right() - 44, l.apply.top() + 8, 32, 17);
    FillRoundRect(p, pill, 8.5, QColor(255, 255, 255, 70));
    DrawPanelText(p, QString::number(count), pill, Qt::white, 11, face, PanelTextAlign::Centre);

    // The edit lies over its place in the appearance card while that place is in sight.
    const bool editVisible = !InResultMode() && OverlayShown() && l.overlayEdit.top() >= kHeaderHeight &&
                             l.overlayEdit.bottom() <= height() - kFooterHeight;
    if (editVisible)
        overlayEdit_->setGeometry(l.overlayEdit.toRect());
    overlayEdit_->setVisible(editVisible);
}
