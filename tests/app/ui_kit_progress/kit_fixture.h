// A fresh theme in light or dark mode for every test, and what a widget shows when it is
// rendered at a given device pixel ratio.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <string>

#include "ui/ThemeManager.h"

void EnsureKitApplication();

class KitTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override;
    void TearDown() override;
    bool Dark() const { return GetParam(); }
    uint32_t SlotColor(int slot) const { return theme->Color(slot) | 0xFF000000u; }

    ThemeManager* theme = nullptr;
};

// The widget painted into an image of its size times ratio (device pixels).
QImage Render(QWidget& widget, double ratio = 1.0);
// The opaque colour at a device-independent point of an image rendered at ratio.
uint32_t PixelAt(const QImage& image, QPointF point, double ratio = 1.0);
// Whether two colours differ by at most tolerance in each channel.
bool Near(uint32_t a, uint32_t b, int tolerance = 2);
std::string Hex(uint32_t argb);
// A pointer move, enter or leave delivered straight to the widget.
void MoveMouse(QWidget& widget, QPoint to);
void EnterWidget(QWidget& widget, QPoint at);
void LeaveWidget(QWidget& widget);

#define EXPECT_COLOR(actual, expected)                                                \
    EXPECT_PRED2([](uint32_t a, uint32_t e) { return Near(a, e); }, actual, expected) \
        << Hex(actual) << " vs " << Hex(expected)
