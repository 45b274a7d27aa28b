#include "ui/icons/IconPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStringList>
#include <QTransform>

#include <vector>

namespace {

struct Page {
    double boxWidth = 24.0;
    double boxHeight = 24.0;
    std::vector<QString> shapes;
};

std::vector<Page> SplitPages(std::string_view resource) {
    std::vector<Page> pages;
    const QString text = QString::fromUtf8(resource.data(), static_cast<qsizetype>(resource.size()));
    for (const QString& rawLine : text.split('\n')) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty())
            continue;
        if (line == QLatin1String("page")) {
            pages.emplace_back();
            continue;
        }
        if (pages.empty())
            continue;
        if (line.startsWith(QLatin1String("box "))) {
            const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
            if (parts.size() == 3) {
                pages.back().boxWidth = parts[1].toDouble();
                pages.back().boxHeight = parts[2].toDouble();
            }
            continue;
        }
        pages.back().shapes.push_back(line);
    }
    return pages;
}

QColor ParseColor(const QString& hex) {
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    if (!ok)
        return Qt::transparent;
    return QColor::fromRgba(hex.size() > 6 ? value : (0xFF000000u | value));
}

// Splits path text into command letters and numbers ("M7 10" gives "M", "7", "10").
QStringList PathTokens(const QString& text) {
    static const QRegularExpression token(QStringLiteral("[A-Z]|-?[0-9]*\\.?[0-9]+"));
    QStringList tokens;
    for (auto match = token.globalMatch(text); match.hasNext();)
        tokens << match.next().captured();
    return tokens;
}

QPainterPath ParsePath(const QString& text) {
    const QStringList tokens = PathTokens(text);
    QPainterPath path;
    int i = 0;
    auto number = [&](double& out) {
        if (i >= tokens.size())
            return false;
        bool ok = false;
        out = tokens[i++].toDouble(&ok);
        return ok;
    };
    while (i < tokens.size()) {
        const QString command = tokens[i++];
        double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
        if (command == QLatin1String("M") && number(a) && number(b)) {
            path.moveTo(a, b);
        } else if (command == QLatin1String("L") && number(a) && number(b)) {
            path.lineTo(a, b);
        } else if (command == QLatin1String("C") && number(a) && number(b) && number(c) && number(d) && number(e) &&
                   number(f)) {
            path.cubicTo(a, b, c, d, e, f);
        } else if (command == QLatin1String("Q") && number(a) && number(b) && number(c) && number(d)) {
            path.quadTo(a, b, c, d);
        } else if (command == QLatin1String("Z")) {
            path.closeSubpath();
        } else if (command == QLatin1String("R") && number(a) && number(b) && number(c) && number(d) && number(e)) {
            path.addRoundedRect(a, b, c, d, e, e);
        } else if (command == QLatin1String("O") && number(a) && number(b) && number(c)) {
            path.addEllipse(QPointF(a, b), c, c);
        } else {
            break;  // an unknown command ends the shape
        }
    }
    return path;
}

void PaintShape(QPainter& painter, const QString& shape, int rotation) {
    const bool stroked = shape.startsWith(QLatin1String("s "));
    if (!stroked && !shape.startsWith(QLatin1String("f ")))
        return;
    const int headerTokens = stroked ? 3 : 2;
    const QStringList header = shape.split(' ', Qt::SkipEmptyParts).mid(0, headerTokens);
    if (header.size() < headerTokens)
        return;
    const QColor color = ParseColor(header[1]);
    const double width = stroked ? header[2].toDouble() : 0.0;
    const QString pathText = shape.section(' ', headerTokens, -1, QString::SectionSkipEmpty);
    QPainterPath path = ParsePath(pathText);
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
    const std::vector<Page> pages = SplitPages(resource);
    if (page < 0 || page >= static_cast<int>(pages.size()) || pixelWidth <= 0 || pixelHeight <= 0)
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
    for (const QString& shape : drawing.shapes)
        PaintShape(painter, shape, rotation);
    return image;
}
