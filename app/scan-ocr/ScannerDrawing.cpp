/*
 * Paints the controls of the scan screens from a few base painters: shapes go through FillRounded
 * and OutlineRounded, text through DrawScanText and icons through DrawScanIcon. Nothing is kept
 * between calls, since painter, colours and scale arrive in ScanPaint and states such as hovered
 * or selected arrive as arguments. Later calls cover earlier ones, so a fill comes before its
 * outline and its text, and the open list and the toast belong after the screen beneath them.
 * Besides painting, DrawStepRow moves the caller's y and DrawDropdownList registers the areas that
 * can be clicked.
 */
#include "scan-ocr/ScannerDrawing.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "scan-ocr/ScannerState.h"
#include "scan-ocr/ScannerTexts.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeColor.h"

namespace {

// A point is 1/72 inch and a pixel here 1/96 inch, so 72 / 96 = 0.75: a 12 pixel text is drawn at
// 9 points.
constexpr float kPointsPerPixel = 0.75f;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kToastText = 0xFFF2F2F4;
// Alpha runs from 0 to 255: 0x52 is 82, about 32 percent opaque, and 0x42 is 66, about 26 percent.
constexpr uint32_t kBorderAlphaWarning = 0x52;
constexpr uint32_t kBorderAlphaInformation = 0x42;

uint32_t Mix(uint32_t a, uint32_t b, float t) { return theme_color::Blend(a, b, t); }

uint32_t SecondaryBorder(const ScannerStyle& s) { return Mix(s.textMuted, s.surface, 0.35f); }
uint32_t QuietBorder(const ScannerStyle& s) { return Mix(s.textMuted, s.surface, 0.55f); }

// Only a box both checked and enabled gets the accent fill, and it needs no outline. The other
// three cases share the quiet outline, and a disabled box that is checked still shows its mark, in
// a faded tint.
void DrawCheckBox(const ScanPaint& p, const QRectF& box, bool checked, bool enabled) {
    const ScannerStyle& s = p.style;
    const double radius = p.S(4);
    if (checked && enabled) {
        FillRounded(p, box, radius, s.accent);
        DrawScanIcon(p.painter, ScanIcon::Check, box.adjusted(p.S(2), p.S(2), -p.S(2), -p.S(2)), kWhite, 1.8f);
        return;
    }
    FillRounded(p, box, radius, enabled ? s.surface : s.textTint5);
    OutlineRounded(p, box, radius, QuietBorder(s));
    if (checked)
        DrawScanIcon(p.painter, ScanIcon::Check, box.adjusted(p.S(2), p.S(2), -p.S(2), -p.S(2)), s.textTint38, 1.8f);
}

void DrawRadioMark(const ScanPaint& p, const QRectF& box, bool selected, bool enabled) {
    const ScannerStyle& s = p.style;
    // The smaller side is the diameter and the circle is centred, so a box that is not square
    // still gives a round mark.
    const double d = std::min(box.width(), box.height());
    const QRectF circle(box.center().x() - d / 2, box.center().y() - d / 2, d, d);
    p.painter.save();
    p.painter.setRenderHint(QPainter::Antialiasing);
    p.painter.setBrush(QColor::fromRgba(enabled ? kWhite : s.textTint5));
    p.painter.setPen(QPen(QColor::fromRgba(selected && enabled ? s.accent : QuietBorder(s)), 1.0));
    // The pen is one unit wide and centred on its path, so moving the path in by half a unit keeps
    // the whole stroke inside the circle's box.
    p.painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    if (selected && enabled) {
        // Taking 28 percent off each side leaves a dot of 44 percent of the diameter: for d = 15
        // the inset is 4.2 and the dot is 6.6 wide.
        const double inset = d * 0.28;
        p.painter.setPen(Qt::NoPen);
        p.painter.setBrush(QColor::fromRgba(s.accent));
        p.painter.drawEllipse(circle.adjusted(inset, inset, -inset, -inset));
    }
    p.painter.restore();
}

}  // namespace

void DrawScanText(const ScanPaint& p, const QString& text, const QRectF& box, uint32_t color,
                  const ScanTextLook& look) {
    // Callers subtract margins from their rectangle without checking the result; a box left with
    // no width or height ends here and draws nothing.
    if (text.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return;
    TextBoxFormat format;
    // Only the horizontal bits of align are read. The vertical position comes from look.top alone.
    format.centre = look.align & Qt::AlignHCenter;
    format.right = look.align & Qt::AlignRight;
    format.top = look.top;
    format.ellipsis = look.ellipsis;
    // Ellipsis wins over wrap: with both set, the text is still laid out as a single line.
    format.singleLine = look.ellipsis;
    QString shown = text;
    // Works on a copy, because the caller's text is const. Text with an ellipsis needs no such
    // change, as singleLine already keeps it on one line.
    if (!look.wrap && !look.ellipsis)
        shown.replace(QLatin1Char(' '), QChar(0x00A0));  // one line: never broken
    DrawTextInRect(p.painter, shown, box, format, color, p.style.fontFace, look.pixels * kPointsPerPixel,
                   look.bold ? kFontBold : kFontRegular);
}

int MeasureScanText(const ScanPaint& p, const QString& text, float pixels, bool bold) {
    return MeasureScanText(p.style.fontFace, text, pixels, bold);
}

// Uses the same face, weights and point conversion as DrawScanText, so a width measured here suits
// the text drawn there. This overload needs no painter, which lets a layout be worked out before
// painting starts.
int MeasureScanText(const QString& face, const QString& text, float pixels, bool bold) {
    return MeasureText(text, face, pixels * kPointsPerPixel, bold ? kFontBold : kFontRegular).width();
}

// Pen, brush and render hint are put back afterwards, so callers can mix this freely with their
// own painter settings. Without NoPen the shape would also be stroked with whatever pen was
// current.
void FillRounded(const ScanPaint& p, const QRectF& rect, double radius, uint32_t fill) {
    p.painter.save();
    p.painter.setRenderHint(QPainter::Antialiasing);
    p.painter.setPen(Qt::NoPen);
    p.painter.setBrush(QColor::fromRgba(fill));
    p.painter.drawRoundedRect(rect, radius, radius);
    p.painter.restore();
}

void OutlineRounded(const ScanPaint& p, const QRectF& rect, double radius, uint32_t color) {
    p.painter.save();
    p.painter.setRenderHint(QPainter::Antialiasing);
    p.painter.setBrush(Qt::NoBrush);
    p.painter.setPen(QPen(QColor::fromRgba(color), 1.0));
    // The half unit inset keeps the stroke within rect: for edges at 10 and 30 the path runs at
    // 10.5 and 29.5, so the line covers 10 to 11 and 29 to 30. The outline therefore lies on the
    // rim of a fill made with the same rect.
    p.painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.painter.restore();
}

// x2 is exclusive: from 10 to 110 the rule covers columns 10 to 109. Its thickness is a plain 1
// and does not grow with the scale.
void DrawHorizontalRule(const ScanPaint& p, int x1, int x2, int y, uint32_t color) {
    p.painter.fillRect(QRect(x1, y, x2 - x1, 1), QColor::fromRgba(color));
}

// Colours are chosen first, then icon, gap and label are centred as one block. Hover changes only
// an enabled button, since the disabled branch does not look at it.
void DrawScanButton(const ScanPaint& p, const QRect& rect, const QString& text, const ScanButtonLook& look) {
    const ScannerStyle& s = p.style;
    uint32_t fill, border, ink;
    // A disabled button, primary or not, is a grey one: an accent fill, however faded, reads
    // as a button that works.
    if (look.primary && look.enabled) {
        fill = border = look.hovered ? s.accentStrong : s.accent;
        ink = kWhite;
    } else if (look.enabled) {
        fill = look.hovered ? s.cardBackground : s.surface;
        border = SecondaryBorder(s);
        ink = s.text;
    } else {
        fill = s.textTint5;
        border = Mix(SecondaryBorder(s), s.surface, 0.55f);
        ink = s.textTint38;
    }
    const double radius = p.S(look.small ? 7 : 8);
    FillRounded(p, rect, radius, fill);
    OutlineRounded(p, rect, radius, border);
    const float pixels = look.small ? 11.0f : 12.5f;
    const int iconSize = look.icon >= 0 ? p.S(16) : 0;
    const int gap = look.icon >= 0 ? p.S(7) : 0;
    // Without an icon both iconSize and gap are 0, so the label alone is centred. At scale 1, a
    // button 120 wide with an icon and a 51 wide label has a block of 16 + 7 + 51 = 74 and starts
    // 23 from the left.
    const int block = iconSize + gap + MeasureScanText(p, text, pixels);
    const int left = rect.left() + (rect.width() - block) / 2;
    if (look.icon >= 0) {
        const QRectF iconBox(left, rect.top() + (rect.height() - iconSize) / 2.0, iconSize, iconSize);
        DrawScanIcon(p.painter, ScanIcon(look.icon), iconBox, ink, 1.4f);
    }
    // The label is left aligned from the end of the gap, as the centring is already in left.
    // QRect::right() is the last column inside, hence the + 1 to reach the real edge.
    DrawScanText(p, text,
                 QRectF(left + iconSize + gap, rect.top(), rect.right() + 1 - (left + iconSize + gap), rect.height()),
                 ink, {pixels});
}

void DrawDropdownField(const ScanPaint& p, const QRect& rect, const QString& text, bool enabled, bool hovered) {
    const ScannerStyle& s = p.style;
    const double radius = p.S(7);
    FillRounded(p, rect, radius, enabled ? s.surface : s.textTint5);
    OutlineRounded(p, rect, radius, enabled && hovered ? s.accent : s.divider);
    DrawScanText(p, text, QRectF(rect.left() + p.S(9), rect.top(), rect.width() - p.S(28), rect.height()),
                 enabled ? s.text : s.textTint38, {11.5f, false, Qt::AlignLeft, true});
    // The chevron starts 21 from the right edge and is 12 wide, which leaves 9 free, the same
    // margin as the text has on the left.
    const int icon = p.S(12);
    DrawScanIcon(p.painter, ScanIcon::Chevron,
                 QRectF(rect.right() + 1 - p.S(21), rect.top() + (rect.height() - icon) / 2.0, icon, icon),
                 enabled ? s.textMuted : s.textTint38, 1.3f);
}

void DrawCheckRow(const ScanPaint& p, const QRect& rect, const QString& text, bool checked, bool enabled) {
    const int box = p.S(16);
    DrawCheckBox(p, QRectF(rect.left(), rect.top() + (rect.height() - box) / 2.0, box, box), checked, enabled);
    // The label starts at 22: 16 for the box and 6 for the gap. The same 22 comes off the width,
    // so the label ends at the row's right edge.
    DrawScanText(p, text, QRectF(rect.left() + p.S(22), rect.top(), rect.width() - p.S(22), rect.height()),
                 enabled ? p.style.textSecondary : p.style.textTint38, {11.5f, false, Qt::AlignLeft, true});
}

void DrawOptionCard(const ScanPaint& p, const QRect& rect, bool selected, bool enabled, const QString& title,
                    const QString& description) {
    const ScannerStyle& s = p.style;
    // Disabled is tested before selected here and in the border, so a disabled card looks grey
    // even when it is the chosen one; DrawRadioMark leaves out its dot in that case too.
    const uint32_t fill = !enabled ? s.textTint5 : selected ? s.accentTint : s.surface;
    const uint32_t border = !enabled ? QuietBorder(s) : selected ? s.accent : SecondaryBorder(s);
    const double radius = p.S(9);
    FillRounded(p, rect, radius, fill);
    OutlineRounded(p, rect, radius, border);
    DrawRadioMark(p, QRectF(rect.left() + p.S(10), rect.top() + p.S(9), p.S(15), p.S(15)), selected, enabled);
    // The text column starts at 33, past the radio mark that ends at 10 + 15 = 25, and the 42
    // taken off the width leaves 9 on the right. The title fills 7 to 25 from the top, and the
    // description wraps from 25 down.
    DrawScanText(p, title, QRectF(rect.left() + p.S(33), rect.top() + p.S(7), rect.width() - p.S(42), p.S(18)),
                 enabled ? s.textStrong : s.textTint38, {12.0f, false, Qt::AlignLeft, true});
    DrawScanText(p, description,
                 QRectF(rect.left() + p.S(33), rect.top() + p.S(25), rect.width() - p.S(42), rect.height() - p.S(27)),
                 enabled ? s.textMuted : s.textTint38, {9.5f, false, Qt::AlignLeft, false, true, true});
}

void DrawNoticeBox(const ScanPaint& p, const QRect& rect, const QString& text, bool warning, ScanIcon icon) {
    const ScannerStyle& s = p.style;
    const uint32_t fill = warning ? s.dangerTint : s.accentTint;
    const uint32_t border = warning ? theme_color::WithAlpha(s.danger, kBorderAlphaWarning)
                                    : theme_color::WithAlpha(s.accent, kBorderAlphaInformation);
    const uint32_t iconColor = warning ? s.danger : s.accent;
    // The text colour is derived from the same danger or accent colour as the icon and border, but
    // blended with the normal text colour.
    const uint32_t ink = warning ? Mix(s.danger, s.text, 0.55f) : Mix(s.accent, s.text, 0.65f);
    const double radius = p.S(8);
    FillRounded(p, rect, radius, fill);
    OutlineRounded(p, rect, radius, border);
    DrawScanIcon(p.painter, icon, QRectF(rect.left() + p.S(10), rect.top() + p.S(9), p.S(14), p.S(14)), iconColor,
                 1.3f);
    // The text wraps from the top of its box and the notice does not grow with it, so the caller
    // must pass a rect tall enough for all the lines.
    DrawScanText(p, text,
                 QRectF(rect.left() + p.S(30), rect.top() + p.S(6), rect.width() - p.S(40), rect.height() - p.S(8)),
                 ink, {10.5f, false, Qt::AlignLeft, false, true, true});
}

void DrawCard(const ScanPaint& p, const QRect& rect) {
    FillRounded(p, rect, p.S(10), p.style.surface);
    OutlineRounded(p, rect, p.S(10), p.style.border);
}

void DrawCardHeading(const ScanPaint& p, const QRect& heading, ScanIcon icon, const QString& title,
                     const QString& rightText) {
    const ScannerStyle& s = p.style;
    DrawScanIcon(p.painter, icon, QRectF(heading.left(), heading.top() + p.S(3), p.S(14), p.S(14)), s.textMuted, 1.3f);
    // The title's box stops 110 short of the heading's right edge whether or not there is a right
    // text, so the title keeps its place when that text comes and goes.
    DrawScanText(
        p, title,
        QRectF(heading.left() + p.S(21), heading.top(), heading.width() - p.S(110) - p.S(21), heading.height()),
        s.textStrong, {11.5f, true});
    if (!rightText.isEmpty())
        DrawScanText(p, rightText, QRectF(heading.right() + 1 - p.S(120), heading.top(), p.S(120), heading.height()),
                     s.textMuted, {10.0f, false, Qt::AlignRight});
}

void DrawRowLabel(const ScanPaint& p, const QRect& row, const QString& text) {
    DrawScanText(p, text, QRectF(row.left(), row.top(), p.S(78), row.height()), p.style.textSecondary, {11.5f});
}

void DrawStepRow(const ScanPaint& p, int x, int& y, int right, const QString& text, bool done, bool active) {
    const ScannerStyle& s = p.style;
    // The rule takes the last pixel line of the row: with y = 100 at scale 1 it lies at 129, and
    // the next row starts at 130.
    DrawHorizontalRule(p, x, right, y + p.S(30) - 1, s.textTint10b);
    const QRectF circle(x, y + p.S(8), p.S(15), p.S(15));
    p.painter.save();
    p.painter.setRenderHint(QPainter::Antialiasing);
    if (done) {
        p.painter.setPen(Qt::NoPen);
        p.painter.setBrush(QColor::fromRgba(s.accent));
        p.painter.drawEllipse(circle);
    } else {
        p.painter.setBrush(Qt::NoBrush);
        p.painter.setPen(QPen(QColor::fromRgba(active ? s.accent : Mix(s.textMuted, s.surface, 0.45f)), 1.0));
        p.painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    p.painter.restore();
    if (done)
        DrawScanIcon(p.painter, ScanIcon::Check, QRectF(circle.left() + p.S(3), circle.top() + p.S(3), p.S(9), p.S(9)),
                     kWhite, 1.6f);
    // A row that is both done and active takes the accent ink and bold text here, while its circle
    // and status below show it as done, because those test done first.
    const uint32_t ink = active ? s.accent : done ? s.textSecondary : s.textMuted;
    DrawScanText(p, text, QRectF(x + p.S(23), y, (right - x) - p.S(80), p.S(30)), ink,
                 {11.0f, active, Qt::AlignLeft, true});
    const QString status = done     ? ScannerText(scanner_texts::kStepDone)
                           : active ? ScannerText(scanner_texts::kStepWorking)
                                    : QString();
    // A row that is neither done nor active has an empty status, for which DrawScanText draws
    // nothing.
    DrawScanText(p, status, QRectF(right - p.S(70), y, p.S(70), p.S(30)), s.textMuted, {10.0f, false, Qt::AlignRight});
    y += p.S(30);
}

void DrawProgressBar(const ScanPaint& p, const QRect& rect, int percent, uint32_t track, uint32_t bar) {
    const double radius = rect.height() / 2.0;
    FillRounded(p, rect, radius, track);
    // Out of range values are held to 0 and 100, so the bar cannot leave its track. A track 200
    // wide at 37 percent gets a bar of 74, and at 0 only the track is drawn.
    const int clamped = std::clamp(percent, 0, 100);
    if (clamped > 0)
        FillRounded(p, QRectF(rect.left(), rect.top(), rect.width() * clamped / 100.0, rect.height()), radius, bar);
}

void DrawDropdownList(const ScanPaint& p, const ScanDropdownList& list, const QRect& client, const QPoint& cursor,
                      ScanHitList& hits) {
    // An id of 0 stands for no open list; then no catcher is registered either, and the screen's
    // own hits stay in force.
    if (list.id == 0 || list.texts.isEmpty())
        return;
    const ScannerStyle& s = p.style;
    const int rowHeight = p.S(28);
    const int inset = p.S(5);
    const int width = std::max(p.S(190), list.anchor.width());
    const int height = int(list.texts.size()) * rowHeight + 2 * inset;
    int x = list.anchor.left();
    // A list that would pass the right margin is moved left to end 8 before the edge. The lower
    // limit is applied last, so a list too wide for the client keeps its left side in view.
    if (x + width > client.right() + 1 - p.S(8))
        x = client.right() + 1 - p.S(8) - width;
    x = std::max(x, p.S(8));
    int y = list.anchor.bottom() + 1 + p.S(4);
    // A list that does not fit below its field opens above it. At scale 1, three rows are 3 * 28 +
    // 10 = 94 high; with a client 600 high and a field from 550 to 580, 584 + 94 passes 592, so y
    // becomes 550 - 4 - 94 = 452. The final limit of 8 may lay a long list over its own field.
    if (y + height > client.bottom() + 1 - p.S(8))
        y = list.anchor.top() - p.S(4) - height;
    y = std::max(y, p.S(8));
    // The catcher's area overlaps the rows added further down, so the hit lookup has to prefer the
    // later entry for a row to be picked.
    hits.Add(client, ScanHit::DropdownCatcher);
    const QRect box(x, y, width, height);
    // The window's surface rather than plain white, so that the rows read in a dark theme too.
    FillRounded(p, box, p.S(9), s.surface);
    OutlineRounded(p, box, p.S(9), s.textTint22);
    for (int i = 0; i < list.texts.size(); ++i) {
        const QRect row(x + inset, y + inset + i * rowHeight, width - 2 * inset, rowHeight);
        const bool selected = i == list.selected;
        uint32_t ink = s.text;
        // Selected is tested before the cursor, so the marked row keeps its look while the cursor
        // is over it.
        if (selected) {
            FillRounded(p, row, p.S(6), s.accentTint);
            ink = s.accent;
        } else if (row.contains(cursor)) {
            FillRounded(p, row, p.S(6), s.cardBackground);
        }
        DrawScanText(p, list.texts[i], QRectF(row.left() + p.S(9), row.top(), row.width() - 2 * p.S(9), row.height()),
                     ink, {11.5f, selected, Qt::AlignLeft, true});
        // The hit carries the row's index, not its value; the value is found at the same index in
        // list.values.
        hits.Add(row, ScanHit::DropdownItem, i);
    }
}

void DrawToast(const ScanPaint& p, const QString& text, const QRect& client) {
    if (text.isEmpty())
        return;
    // The plate is the text plus 15 on each side, but at most the client's width less 40. In a
    // client 400 wide at scale 1, a text of 500 gives a plate of 360, and the text is cut with an
    // ellipsis at 330.
    const int width = std::min(MeasureScanText(p, text, 12.0f) + p.S(30), client.width() - p.S(40));
    const int height = p.S(32);
    const QRect plate(client.left() + (client.width() - width) / 2, client.bottom() + 1 - p.S(28) - height, width,
                      height);
    FillRounded(p, plate, p.S(8), p.style.textStrong);
    DrawScanText(p, text, QRectF(plate.left() + p.S(15), plate.top(), plate.width() - 2 * p.S(15), plate.height()),
                 kToastText, {12.0f, false, Qt::AlignHCenter, true});
}
