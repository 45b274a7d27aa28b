// Shared set-up of the dialog tests: one QApplication and the theme in light or dark mode.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <string>

#include "app/ui/qt_app.h"
#include "support/when_dialog_shows.h"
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

using pelcaro_test::WhenModal;
