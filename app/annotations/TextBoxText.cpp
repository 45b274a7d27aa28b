/*
 * Rebuilds the laid-out text of a FreeText annotation from its plain contents. A style is gathered
 * first, from the default appearance string and the annotation's colour, with fixed defaults
 * behind both. The contents are then split into lines and inserted one by one, a caret index
 * carrying the position from each insert to the next split. The appearance is generated last, from
 * the filled paragraph.
 */
#include "annotations/TextBoxText.h"

#include <QRegularExpression>
#include <QString>

#include <cstdint>

#include "IPDF_Annot.h"
#include "IPDF_Document.h"
#include "IPDF_Paragraph.h"

namespace {

constexpr char kDefaultFont[] = "Helvetica";
constexpr float kDefaultFontSize = 12;

// 0x00BBGGRR (annotation colours) to 0x00RRGGBB.
uint32_t ToRgb(int color) {
    const auto c = static_cast<uint32_t>(color);
    // Swaps the outer bytes and keeps green: 0x000000FF, red as an annotation colour, becomes
    // 0x00FF0000.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// The size of the font operator ("/Helv 14 Tf") of a default appearance string.
float FontSizeOf(const char* appearance) {
    static const QRegularExpression tf(QStringLiteral("([0-9]*\\.?[0-9]+)\\s+Tf"));
    const QRegularExpressionMatch match = tf.match(QString::fromUtf8(appearance ? appearance : ""));
    bool ok = false;
    const float size = match.hasMatch() ? match.captured(1).toFloat(&ok) : 0;
    // A missing operator and a size of 0 both end up as 12.
    return ok && size > 0 ? size : kDefaultFontSize;
}

struct TextBoxStyle {
    IPDF_Font* font;
    float size;
    uint32_t rgb;  // 0x00RRGGBB, as paragraph edits take it
};

TextBoxStyle DefaultTextBoxStyle(IPDF_Annot* box, IPDF_Document* engine) {
    // Without an engine the font stays null, and the caller then lays out nothing.
    TextBoxStyle style{engine ? engine->AddStandardFont(kDefaultFont, 0) : nullptr, kDefaultFontSize, 0};
    if (!box)
        return style;
    style.size = FontSizeOf(box->GetCustomString("DA"));
    int color = 0;
    if (box->GetColor(&color))
        style.rgb = ToRgb(color);
    return style;
}

}  // namespace

void LayOutTextFromContents(IPDF_Annot* box, IPDF_Document* engine) {
    if (!box || box->GetType() != kAnnotFreeText)
        return;
    const char16_t* contents = box->GetContents();
    const QString text = QString::fromUtf16(contents ? contents : u"");
    IPDF_Paragraph* paragraph = text.isEmpty() ? nullptr : box->GetParagraph();
    const char16_t* present = paragraph ? paragraph->GetText(-1, -1) : nullptr;
    // A paragraph that already has text is left alone, or the contents would be inserted a second
    // time.
    if (!paragraph || (present && *present))
        return;
    const TextBoxStyle style = DefaultTextBoxStyle(box, engine);
    if (!style.font)
        return;
    int caret = 0;
    // The pair is replaced before the single CR; otherwise "a\r\nb" would give three lines with an
    // empty one between.
    const QStringList lines = QString(text)
                                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .replace(QChar('\r'), QChar('\n'))
                                  .split(QChar('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            if (!paragraph->SplitAt(caret, nullptr))
                break;
            caret = paragraph->GetCaretIndex();
        }
        const std::u16string line = lines[i].toStdU16String();
        // An empty line inserts nothing but has had its split, so blank lines survive. The caret
        // counts UTF-16 units and moves only after a successful insert.
        if (!line.empty() &&
            paragraph->InsertText(caret, style.font, style.size, style.rgb, line.c_str(), 0, 0, 0, nullptr) > 0)
            caret += static_cast<int>(line.size());
    }
    box->GenerateAppearance();
}
