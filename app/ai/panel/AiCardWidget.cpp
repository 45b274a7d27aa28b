/*
 * Draws a rounded card with stacked labels and one button, and fills it from a single AiCard
 * value. SetCard copies the card, pushes its texts into the labels and hides whatever is empty;
 * the stored copy later supplies the dot's colour when painting and the action code when the
 * button is clicked. Clear goes the same way with an empty card, which hides the whole widget.
 */
#include "ai/panel/AiCardWidget.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ai/transcript/AiIconCache.h"
#include "ai/transcript/AiPanelStyle.h"
#include "ui/icons/IconResources.h"
#include "ai/transcript/AnswerBlocks.h"
#include "ui/kit/CVktEdt_PushButton.h"

namespace {

const QColor kWarningDot = QColor::fromRgba(0xFFE5A33C);
constexpr int kPadding = 12;
constexpr int kDotLeft = 13;
constexpr int kDotSide = 9;
constexpr int kTextLeft = 29;
// The assistant's picture of the view tools, on the card that introduces a document.
constexpr int kWelcomeIconPage = 14;
constexpr int kWelcomeIconSize = 34;
constexpr double kRadius = 10.0;

// The card texts mark emphasis the way answers do; the label shows it, every other character
// as itself.
QString EmphasisMarkup(const QString& text) {
    // The text is split into spans first and each span is escaped and wrapped on its own, so
    // emphasis tags come only from this function.
    std::vector<AnswerSpan> spans;
    ParseAnswerSpans(text, spans);
    QString markup;
    for (const AnswerSpan& span : spans) {
        // The result goes into a rich text label, so a body such as "a < b" must become "a &lt; b"
        // or the label would read the sign as the start of a tag.
        const QString escaped = span.text.toHtmlEscaped();
        switch (span.kind) {
        case AnswerSpanKind::Bold:
            markup += QStringLiteral("<b>") + escaped + QStringLiteral("</b>");
            break;
        case AnswerSpanKind::Italic:
            markup += QStringLiteral("<i>") + escaped + QStringLiteral("</i>");
            break;
        case AnswerSpanKind::BoldItalic:
            markup += QStringLiteral("<b><i>") + escaped + QStringLiteral("</i></b>");
            break;
        default:
            markup += escaped;
            break;
        }
    }
    return markup;
}

}  // namespace

AiCardWidget::AiCardWidget(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    // The wider left margin keeps the texts clear of the dot: it spans 13 to 22 across, and the
    // labels start at 29.
    layout->setContentsMargins(kTextLeft, kPadding, kPadding, kPadding);
    icon_ = new QLabel(this);
    icon_->setAlignment(Qt::AlignCenter);
    icon_->setFixedHeight(kWelcomeIconSize + 8);
    title_ = new QLabel(this);
    title_->setForegroundRole(QPalette::Text);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    title_->setWordWrap(true);
    badge_ = new QLabel(this);
    badge_->setWordWrap(true);
    body_ = new QLabel(this);
    body_->setWordWrap(true);
    // Only the body carries markup. Title and badge are set to plain text below, so a document
    // name that looks like HTML is shown literally.
    body_->setTextFormat(Qt::RichText);
    title_->setTextFormat(Qt::PlainText);
    badge_->setTextFormat(Qt::PlainText);
    button_ = new CVktEdt_PushButton(QString(), this);
    layout->addWidget(icon_);
    layout->addWidget(title_);
    layout->addWidget(badge_);
    layout->addWidget(body_);
    layout->addWidget(button_, 0, Qt::AlignLeft);
    connect(button_, &QAbstractButton::clicked, this, [this] { emit ActionChosen(card_.action); });
    // Starts hidden. All labels and the button must exist by now, since SetCard touches each of
    // them.
    Clear();
}

void AiCardWidget::SetCard(const AiCard& card) {
    // Stored before anything else because HasCard below reads the copy, as do paintEvent and the
    // click handler later.
    card_ = card;
    // The document card is the one that introduces the assistant: it shows its picture.
    const bool introducing = !card.badge.isEmpty();
    if (introducing)
        icon_->setPixmap(QPixmap::fromImage(
            AiIconCache::Instance().GetIcon(icon_resource::kViewTools, kWelcomeIconPage, kWelcomeIconSize)));
    icon_->setVisible(introducing);
    title_->setText(card.title);
    title_->setVisible(!card.title.isEmpty());
    badge_->setText(card.badge);
    badge_->setVisible(!card.badge.isEmpty());
    body_->setText(EmphasisMarkup(card.body));
    body_->setVisible(!card.body.isEmpty());
    button_->setText(card.buttonLabel);
    // The action decides whether the button shows, not its label; a label with AiCardAction::None
    // stays hidden.
    button_->setVisible(card.action != AiCardAction::None);
    // A title or a body is what makes a card; a badge or an action alone leaves the widget hidden.
    setVisible(HasCard());
    update();
}

void AiCardWidget::Clear() { SetCard({}); }

void AiCardWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AiPanelStyle& style = AiPanelStyle::Get();
    painter.setPen(StyleColor(style.borderColor));
    painter.setBrush(StyleColor(style.surfaceColor));
    // The half pixel inset centres the one pixel outline on pixels, so it stays sharp and inside
    // the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    // A warning is marked amber, a notice in the accent colour.
    const QColor dot = card_.warning ? kWarningDot : StyleColor(style.accentColor);
    painter.setPen(dot);
    painter.setBrush(dot);
    painter.drawRoundedRect(QRectF(kDotLeft, kPadding + 5, kDotSide, kDotSide), 4, 4);
}
