#include "ui/icons/IconPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <array>
#include <charconv>
#include <optional>
#include <vector>

namespace {

// The drawings are read where they lie: the program draws its icons while its window is
// made, and a start that converts every resource to text objects waits for it.

struct Page {
    double boxWidth = 24.0;
    double boxHeight = 24.0;
    std::vector<std::string_view> shapes;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The next line of the text, without its end; the text keeps what follows it.
std::string_view NextLine(std::string_view& text) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

// The next word of the text (words are parted by blanks); the text keeps what follows it.
std::string_view NextWord(std::string_view& text) {
    text = Trimmed(text);
    size_t end = 0;
    while (end < text.size() && !IsSpace(text[end]))
        ++end;
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

std::optional<double> ParseNumber(std::string_view word) {
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

// The pages up to and with the one asked for (all of them for a negative page).
std::vector<Page> SplitPages(std::string_view resource, int lastPage = -1) {
    std::vector<Page> pages;
    while (!resource.empty()) {
        const std::string_view line = Trimmed(NextLine(resource));
        if (line.empty())
            continue;
        if (line == "page") {
            if (lastPage >= 0 && static_cast<int>(pages.size()) > lastPage)
                break;
            pages.emplace_back();
            continue;
        }
        if (pages.empty())
            continue;
        if (line.substr(0, 4) == "box ") {
            std::string_view rest = line.substr(4);
            const std::string_view width = NextWord(rest);
            const std::string_view height = NextWord(rest);
            if (!width.empty() && !height.empty() && NextWord(rest).empty()) {
                pages.back().boxWidth = ParseNumber(width).value_or(0.0);
                pages.back().boxHeight = ParseNumber(height).value_or(0.0);
            }
            continue;
        }
        pages.back().shapes.push_back(line);
    }
    return pages;
}

QColor ParseColor(std::string_view hex) {
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    if (hex.empty() || error != std::errc() || end != hex.data() + hex.size())
        return Qt::transparent;
    return QColor::fromRgba(hex.size() > 6 ? value : (0xFF000000u | value));
}

// Reads path text as command letters and numbers ("M7 10" gives M, 7, 10), in order.
class PathReader {
public:
    explicit PathReader(std::string_view text) : text_(text) {}

    // The next command letter; none at the end or where a number stands.
    std::optional<char> Command() {
        SkipToToken();
        if (at_ >= text_.size() || !IsLetter(text_[at_]))
            return std::nullopt;
        return text_[at_++];
    }

    // The next number; none at the end or where a command letter stands.
    std::optional<double> Number() {
        SkipToToken();
        if (at_ >= text_.size() || IsLetter(text_[at_]))
            return std::nullopt;
        // A number is an optional minus, digits, and a point with digits after it.
        const size_t start = at_;
        size_t end = start + (text_[start] == '-' ? 1 : 0);
        while (end < text_.size() && IsDigit(text_[end]))
            ++end;
        if (end + 1 < text_.size() && text_[end] == '.' && IsDigit(text_[end + 1])) {
            ++end;
            while (end < text_.size() && IsDigit(text_[end]))
                ++end;
        }
        at_ = end;
        return ParseNumber(text_.substr(start, end - start));
    }

    bool AtEnd() {
        SkipToToken();
        return at_ >= text_.size();
    }

private:
    static bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Characters that start no token are passed over.
    void SkipToToken() {
        while (at_ < text_.size() && !StartsToken(at_))
            ++at_;
    }
    bool StartsToken(size_t i) const {
        const char c = text_[i];
        if (IsLetter(c) || IsDigit(c))
            return true;
        const bool digitFollows = i + 1 < text_.size() && IsDigit(text_[i + 1]);
        if (c == '.')
            return digitFollows;
        if (c != '-')
            return false;
        return digitFollows || (i + 2 < text_.size() && text_[i + 1] == '.' && IsDigit(text_[i + 2]));
    }

    std::string_view text_;
    size_t at_ = 0;
};

QPainterPath ParsePath(std::string_view text) {
    PathReader reader(text);
    QPainterPath path;
    std::array<double, 6> n{};
    // Reads the command's first count numbers into n.
    const auto read = [&reader, &n](size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const std::optional<double> number = reader.Number();
            if (!number)
                return false;
            n[i] = *number;
        }
        return true;
    };
    while (!reader.AtEnd()) {
        const std::optional<char> command = reader.Command();
        if (!command)
            break;  // a number where a command belongs ends the shape
        if (*command == 'M' && read(2)) {
            path.moveTo(n[0], n[1]);
        } else if (*command == 'L' && read(2)) {
            path.lineTo(n[0], n[1]);
        } else if (*command == 'C' && read(6)) {
            path.cubicTo(n[0], n[1], n[2], n[3], n[4], n[5]);
        } else if (*command == 'Q' && read(4)) {
            path.quadTo(n[0], n[1], n[2], n[3]);
        } else if (*command == 'Z') {
            path.closeSubpath();
        } else if (*command == 'R' && read(5)) {
            path.addRoundedRect(n[0], n[1], n[2], n[3], n[4], n[4]);
        } else if (*command == 'O' && read(3)) {
            path.addEllipse(QPointF(n[0], n[1]), n[2], n[2]);
        } else {
            break;  // an unknown command ends the shape
        }
    }
    return path;
}

void PaintShape(QPainter& painter, std::string_view shape, int rotation) {
    std::string_view rest = shape;
    const std::string_view kind = NextWord(rest);
    const bool stroked = kind == "s";
    if (!stroked && kind != "f")
        return;
    const std::string_view colorText = NextWord(rest);
    const std::string_view widthText = stroked ? NextWord(rest) : std::string_view("0");
    if (colorText.empty() || widthText.empty())
        return;
    const QColor color = ParseColor(colorText);
    const double width = ParseNumber(widthText).value_or(0.0);
    QPainterPath path = ParsePath(rest);
    if (rotation != 0) {
        const QPointF centre = path.boundingRect().center();
        QTransform turn;
        turn.translate(centre.x(), centre.y()).rotate(-rotation).translate(-centre.x(), -centre.y());
        path = turn.map(path);
    }
    if (stroked) {
        painter.strokePath(path, QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
        path.setFillRule(Qt::WindingFill);
        painter.fillPath(path, color);
    }
}

}  // namespace

int IconPageCount(std::string_view resource) { return static_cast<int>(SplitPages(resource).size()); }

QImage PaintIconPage(std::string_view resource, int page, int pixelWidth, int pixelHeight, int rotation) {
    if (page < 0 || pixelWidth <= 0 || pixelHeight <= 0)
        return {};
    const std::vector<Page> pages = SplitPages(resource, page);
    if (page >= static_cast<int>(pages.size()))
        return {};
    const Page& drawing = pages[page];
    QImage image(pixelWidth, pixelHeight, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    image.fill(QColor::fromRgba(0x00FFFFFFu));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (drawing.boxWidth > 0 && drawing.boxHeight > 0)
        painter.scale(pixelWidth / drawing.boxWidth, pixelHeight / drawing.boxHeight);
    for (const std::string_view shape : drawing.shapes)
        PaintShape(painter, shape, rotation);
    return image;
}
