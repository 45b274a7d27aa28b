#include "ui/ApplicationPalette.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QWidget>

#include "ui/ThemeColor.h"
#include "ui/icons/IconArtwork.h"
#include "ui/icons/IconPainter.h"
#include "ui/icons/IconResources.h"

namespace {

const QString kStyleName = QStringLiteral("Fusion");
constexpr int kOverflowArrowSize = 16;

// An overflow arrow, drawn from the chevron resource the first time it is asked for: a menu
// bar takes its arrow when it is made, but shows it only once its menus overflow.
class OverflowArrowEngine : public QIconEngine {
public:
    explicit OverflowArrowEngine(int page) : page_(page) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Arrow().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Arrow().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Arrow().actualSize(size, mode, state);
    }
    QIconEngine* clone() const override { return new OverflowArrowEngine(*this); }

private:
    const QIcon& Arrow() {
        if (arrow_.isNull())
            arrow_ = QIcon(QPixmap::fromImage(PaintIconPage(FindIconResource(icon_resource::kExpandChevron), page_,
                                                            kOverflowArrowSize, kOverflowArrowSize)));
        return arrow_;
    }

    int page_;
    QIcon arrow_;
};

// Fusion, with the overflow arrows of menu and tool bars drawn from the program's own icons.
// Fusion reads those arrows from image files the moment a menu bar is made, and reading the
// first image file loads every image plugin, which showing the window does not need.
class ApplicationStyle : public QProxyStyle {
public:
    ApplicationStyle() : QProxyStyle(QStyleFactory::create(kStyleName)) {}

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(icon, option, widget);
        // The chevron resource holds the downward arrow, then the rightward one.
        return QIcon(new OverflowArrowEngine(icon == SP_ToolBarHorizontalExtensionButton ? 1 : 0));
    }
};

QColor ColorOf(const ThemeSlotTable& table, int slot) { return theme_color::ToQColor(table[slot]); }

}  // namespace

QPalette ApplicationPaletteFor(const ThemeSlotTable& table) {
    using namespace theme_slot;
    // Light, mid and dark shades are derived from the button and window colours.
    QPalette palette(ColorOf(table, kSecondaryButton), ColorOf(table, kWindowBackground));
    const struct {
        QPalette::ColorRole role;
        int slot;
    } roles[] = {
        {QPalette::Window, kWindowBackground},
        {QPalette::WindowText, kText},
        {QPalette::Base, kControlBackground},
        {QPalette::AlternateBase, kPanelBackground},
        {QPalette::Text, kControlText},
        {QPalette::PlaceholderText, kPlaceholderText},
        {QPalette::Button, kSecondaryButton},
        {QPalette::ButtonText, kSecondaryButtonText},
        {QPalette::BrightText, kListRowTextChecked},
        {QPalette::Highlight, kAccent},
        {QPalette::HighlightedText, kListRowTextChecked},
        {QPalette::Link, kAccent},
        {QPalette::LinkVisited, kHoverAccent},
        {QPalette::ToolTipBase, kTooltipBackground},
        {QPalette::ToolTipText, kText},
    };
    for (const auto& entry : roles)
        palette.setColor(entry.role, ColorOf(table, entry.slot));
    const struct {
        QPalette::ColorRole role;
        int slot;
    } disabled[] = {
        {QPalette::WindowText, kControlTextDisabled},
        {QPalette::Text, kControlTextDisabled},
        {QPalette::ButtonText, kSecondaryButtonTextDisabled},
        {QPalette::Base, kControlBackgroundDisabled},
    };
    for (const auto& entry : disabled)
        palette.setColor(QPalette::Disabled, entry.role, ColorOf(table, entry.slot));
    return palette;
}

void ApplyApplicationPalette(const QPalette& palette) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (!dynamic_cast<ApplicationStyle*>(QApplication::style()))
        QApplication::setStyle(new ApplicationStyle);
    QApplication::setPalette(palette);
    // Tooltips keep a palette of their own.
    QToolTip::setPalette(palette);
    // Windows that exist already are told once the new palette is in place: the notice Qt
    // sends from setPalette can reach them while they would still resolve the old one.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QEvent changed(QEvent::ApplicationPaletteChange);
        QCoreApplication::sendEvent(window, &changed);
    }
}
