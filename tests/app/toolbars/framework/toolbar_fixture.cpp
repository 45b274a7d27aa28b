/*
 * Provides the window, theme and pixel helpers that the toolbar tests share. The window's router
 * asks a single stop that logs each command it is told to run and answers updates from a map the
 * test fills. Each test starts from a newly created theme and destroys it at the end.
 */
#include "toolbar_fixture.h"

#include <QPainter>

#include <cstdlib>

#include "app/ui/qt_app.h"
#include "base/settings/ProfileStore.h"
#include "toolbars/framework/ToolbarButtonItem.h"

namespace {
// Test members are made before SetUp runs: the application must exist first.
QWidget* MakeWindow() {
    EnsureQtApplication();
    return new QWidget;
}
}  // namespace

RecordingWindow::RecordingWindow() : window(MakeWindow()) {
    window->resize(400, 200);
    // The window owns this child and deletes it with itself.
    owner = new QWidget(window.get());
    owner->setGeometry(10, 10, 380, 180);
    router = new CommandRouter(
        [this] {
            CommandStop stop;
            stop.run = [this](int id) {
                sent.push_back(id);
                return true;
            };
            stop.update = [this](int id) {
                const auto found = answers.find(id);
                // A command without an entry gets a default answer, so a test sets only the fields
                // it wants to state.
                return found != answers.end() ? found->second : CommandAnswer{};
            };
            return CommandRoute{stop};
        },
        window.get());
}

RecordingWindow::~RecordingWindow() = default;

void ToolbarTest::SetUp() {
    EnsureQtApplication();
    // Stored appearance settings are cleared before the theme is created, and the desktop's scheme
    // is replaced by a fixed reply, so the machine's own setup cannot change the result.
    ProfileStore().DeleteProfileSection("Appearance");
    theme = ThemeManager::GetInstance();
    theme->SetDesktopSchemeReader([] { return false; });
    theme->InitMetricsAndFonts();
    theme->ApplyTheme(0, Dark() ? ThemeManager::kDarkMode : ThemeManager::kLightMode, false, false);
}

void ToolbarTest::TearDown() { ThemeManager::DestroyInstance(); }

QImage SolidImage(int side, uint32_t argb) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgba(argb));
    return image;
}

QImage PaintItem(ToolbarButtonItem& item, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    item.Paint(painter);
    return image;
}

// Compares all four bytes, alpha included, and a difference equal to the tolerance still passes.
// With the default of 3, 0x99 matches 0x96 but not 0x95.
bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}
