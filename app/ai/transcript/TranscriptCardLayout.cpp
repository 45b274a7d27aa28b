#include "ai/transcript/TranscriptCardLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

#include "ai/transcript/AiPanelStyle.h"
#include "ai/transcript/TranscriptWriter.h"

namespace {

constexpr int kSideMargins = 50;
constexpr int kIconBox = 62;
constexpr int kButtonHeight = 34;
constexpr int kStackedButtonPitch = 40;
constexpr int kRowButtonPadding = 22;
constexpr int kRowButtonGap = 8;
constexpr int kMinTextWidth = 20;
constexpr int kMinDescriptionHeight = 34;
constexpr int kDescriptionLimit = 4000;
constexpr int kBottomPadding = 24;

QRect Box(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

void LayoutWelcome(const TranscriptCard& card, int a, const CardFonts& fonts, TranscriptCardLayout& layout) {
    layout.icon = Box((a - kIconBox) / 2, 8, (a + kIconBox) / 2, 70);
    layout.title = Box(0, 84, a, 106);
    layout.badge = Box(0, 110, a, 154);
    int description = kMinDescriptionHeight;
    if (!card.body.isEmpty() && a > kMinTextWidth) {
        const QRect measured = QFontMetrics(fonts.caption)
                                   .boundingRect(QRect(0, 0, a - 4, kDescriptionLimit), Qt::TextWordWrap, card.body);
        description = std::max(kMinDescriptionHeight, measured.height() + 2);
    }
    layout.description = Box(2, 164, a - 2, 164 + description);
    int d = description + 168;
    // The welcome shows its first button only, full width.
    if (!card.buttons.empty()) {
        layout.buttons.push_back(Box(0, d, a, d + kButtonHeight));
        d += kButtonHeight;
    }
    layout.height = d + kBottomPadding;
}

void LayoutNotice(const TranscriptCard& card, int a, const CardFonts& fonts, QTextDocument& body,
                  TranscriptCardLayout& layout) {
    const int textWidth = a - 16;
    int h = 0;
    if (!card.title.isEmpty()) {
        layout.title = Box(0, 0, textWidth, 20);
        h = 30;
    }
    if (!card.badgeTitle.isEmpty()) {
        layout.badge = Box(0, h, textWidth, h + 44);
        h += 50;
    }
    if (!card.body.isEmpty() && textWidth > kMinTextWidth) {
        WriteCardBody(body, card.body, card.muted);
        body.setTextWidth(textWidth);
        const int bodyHeight = static_cast<int>(std::ceil(body.documentLayout()->documentSize().height()));
        layout.description = Box(0, h, textWidth, h + bodyHeight);
        h = std::max(h, layout.description.bottom() + 1);
    }
    if (!card.buttons.empty()) {
        if (card.buttons.front().vertical) {
            h += 10;
            for (size_t i = 0; i < card.buttons.size(); ++i) {
                layout.buttons.push_back(Box(0, h, a, h + kButtonHeight));
                h += kStackedButtonPitch;
            }
            h -= 6;
        } else {
            // Right-aligned row, each button fitted to its own label, the first on the left.
            const QFontMetrics metrics(fonts.label);
            int right = a;
            std::vector<QRect> row;
            for (auto button = card.buttons.rbegin(); button != card.buttons.rend(); ++button) {
                const int width = metrics.horizontalAdvance(button->label) + kRowButtonPadding;
                row.insert(row.begin(), Box(right - width, h + 8, right, h + kButtonHeight));
                right -= width + kRowButtonGap;
            }
            layout.buttons = row;
            h += kButtonHeight;
        }
    }
    layout.height = std::max(h + kBottomPadding, kCardMinHeight);
}

}  // namespace

TranscriptCardLayout LayoutCard(const TranscriptCard& card, int contentWidth, const CardFonts& fonts,
                                QTextDocument& body) {
    TranscriptCardLayout layout;
    body.clear();
    if (!card.HasText() || contentWidth <= 40)
        return layout;
    const int a = contentWidth - kSideMargins;
    if (card.kind == kCardWelcome)
        LayoutWelcome(card, a, fonts, layout);
    else
        LayoutNotice(card, a, fonts, body, layout);
    return layout;
}

CardFonts CardFontsOfStyle() {
    const AiPanelStyle& style = AiPanelStyle::Get();
    QFont face = QGuiApplication::font();
    if (!style.fontFace.isEmpty())
        face.setFamily(style.fontFace);
    CardFonts fonts{face, face};
    if (style.captionFontSize > 0)
        fonts.caption.setPointSizeF(style.captionFontSize);
    if (style.labelFontSize > 0)
        fonts.label.setPointSizeF(style.labelFontSize);
    return fonts;
}
