// Shared set-up of the dialog tests: one QApplication and the theme in light or dark mode.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

#include "app/ui/qt_app.h"
#include "ui/ThemeManager.h"

// Parameter: true for dark mode.
class ThemedDialogTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        EnsureQtApplication();
        ThemeManager* theme = ThemeManager::GetInstance();
        theme->InitMetricsAndFonts();
        theme->ApplyTheme(0, GetParam() ? ThemeManager::kDarkMode : ThemeManager::kLightMode, false, false);
    }
    void TearDown() override { ThemeManager::DestroyInstance(); }
};

inline std::string ModeName(const testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; }

// Runs `act` on the modal dialog once it is shown (the caller then calls exec or a function
// that does).
template <typename Dialog>
void WhenModal(std::function<void(Dialog*)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no dialog of the expected kind is open";
        act(dialog);
    });
}
