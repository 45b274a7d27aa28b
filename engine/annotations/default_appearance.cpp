/*
 * Reads and rewrites the colour and font operators of a /DA text. Words splits the text; FindColor
 * and FindFont look for an operator word and take the words before it as operands. The getters and
 * setters build on these two searches, which run afresh on the current text at each call, so
 * nothing has to be kept in step after an edit.
 */
#include "annotations/default_appearance.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

#include "annotations/content_numbers.h"

namespace pdsdk::annot {

namespace {

// The white space between the words of a /DA text.
constexpr const char* kSpaces = " \t\r\n\f";

struct Word {
    std::string text;
    size_t begin;  // where it stands in the text
};

std::vector<Word> Words(const std::string& text) {
    std::vector<Word> words;
    for (size_t at = text.find_first_not_of(kSpaces); at != std::string::npos;) {
        // For the last word find_first_of answers npos, which min turns into the end of the text.
        const size_t end = std::min(text.find_first_of(kSpaces, at), text.size());
        words.push_back({text.substr(at, end - at), at});
        at = text.find_first_not_of(kSpaces, end);
    }
    return words;
}

// A number operand as the PDF reader takes it: what does not parse reads 0.
double Operand(const std::string& word) {
    double value = 0;
    const char* begin = word.data();
    // std::from_chars does not accept a leading plus sign.
    if (!word.empty() && word[0] == '+')
        ++begin;
    std::from_chars(begin, word.data() + word.size(), value);
    return value;
}

// Components of 0 to 1 to a byte, truncated as the colour conversion does.
int Byte(double component) { return static_cast<int>(component * 255) & 0xFF; }

}  // namespace

DefaultAppearanceText::ColorOperator DefaultAppearanceText::FindColor() const {
    static constexpr struct {
        const char* name;
        int operands;
        int kind;
    } kOperators[] = {{"g", 1, kDaColorGray}, {"rg", 3, kDaColorRgb}, {"k", 4, kDaColorCmyk}};
    const std::vector<Word> words = Words(text_);
    ColorOperator found;
    // The table's order decides, not the place in the text: in "1 0 0 rg 0 g" the gray operator
    // wins.
    for (const auto& op : kOperators) {
        // Starting at the operand count ensures that enough words stand before the operator.
        for (size_t i = op.operands; i < words.size(); ++i) {
            if (words[i].text != op.name)
                continue;
            found.kind = op.kind;
            for (int k = 0; k < op.operands; ++k) {
                const std::string& word = words[i - op.operands + k].text;
                found.operands[k] = Operand(word);
                found.words += word + ' ';
            }
            found.words += op.name;
            return found;
        }
    }
    return found;
}

std::string DefaultAppearanceText::GetColorString() const { return FindColor().words; }

bool DefaultAppearanceText::GetColor(int& color, int& kind) const {
    const ColorOperator op = FindColor();
    const double* v = op.operands;
    switch (op.kind) {
    case kDaColorGray: {
        // One gray level fills all three bytes: 0.5 gives 127, so the colour is 0x7F7F7F.
        const int c = Byte(v[0]);
        color = c | c << 8 | c << 16;
        break;
    }
    case kDaColorRgb: color = Byte(v[0]) | Byte(v[1]) << 8 | Byte(v[2]) << 16; break;
    case kDaColorCmyk:
        // Black is added to each ink and the sum capped at 1: "0 1 1 0 k" gives 0x0000FF, full red
        // in the low byte.
        color = Byte(1 - std::min(1.0, v[0] + v[3])) | Byte(1 - std::min(1.0, v[1] + v[3])) << 8 |
                Byte(1 - std::min(1.0, v[2] + v[3])) << 16;
        break;
    default: return false;
    }
    kind = op.kind;
    return true;
}

void DefaultAppearanceText::SetColor(int color) {
    std::string replacement;
    // Red sits in the low byte, so 0x0000FF becomes " 1 0 0 rg".
    for (int shift : {0, 8, 16}) {
        replacement += ' ';
        AppendShortest(replacement, ((color >> shift) & 0xFF) / 255.0f);
    }
    replacement += " rg";
    const std::string current = GetColorString();
    if (current.empty()) {
        text_ += replacement;
        return;
    }
    // The search resumes behind the new text. Setting the colour already present would otherwise
    // match its own replacement again and never end.
    for (size_t at = text_.find(current); at != std::string::npos; at = text_.find(current, at + replacement.size()))
        text_.replace(at, current.size(), replacement);
}

std::optional<DefaultAppearanceText::FontOperator> DefaultAppearanceText::FindFont() const {
    const std::vector<Word> words = Words(text_);
    for (size_t i = 2; i < words.size(); ++i) {
        const std::string& name = words[i - 2].text;
        // A lone slash is no name. In "0 g /F1 12 Tf" the range to replace runs from 4, the slash,
        // to 13, just past the two letters of Tf.
        if (words[i].text == "Tf" && name.size() > 1 && name[0] == '/')
            return FontOperator{name.substr(1), static_cast<float>(Operand(words[i - 1].text)), words[i - 2].begin,
                                words[i].begin + 2};
    }
    return std::nullopt;
}

bool DefaultAppearanceText::GetFont(std::string& name, float& size) const {
    const std::optional<FontOperator> font = FindFont();
    if (!font)
        return false;
    name = font->name;
    size = font->size;
    return true;
}

void DefaultAppearanceText::SetFont(const std::string& name, float size) {
    std::string replacement = '/' + name + ' ';
    AppendShortest(replacement, size);
    replacement += " Tf";
    // Without a font operator "0 g" becomes "/F1 12 Tf 0 g"; no space is added when the text is
    // empty or starts with white space.
    if (const std::optional<FontOperator> current = FindFont())
        text_.replace(current->begin, current->end - current->begin, replacement);
    else
        text_ = replacement + (text_.empty() || std::isspace(static_cast<unsigned char>(text_[0])) ? "" : " ") + text_;
}

}  // namespace pdsdk::annot
