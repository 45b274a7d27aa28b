// A main window with a command router that records what reaches it, an owner widget inside
// it for toolbar items, and a fresh theme in light or dark mode.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "commands/CommandRouter.h"
#include "ui/ThemeManager.h"

class ToolbarButtonItem;

struct RecordingWindow {
    RecordingWindow();
    ~RecordingWindow();

    std::unique_ptr<QWidget> window;
    QWidget* owner = nullptr;  // a child of the window, where items live
    CommandRouter* router = nullptr;
    std::vector<int> sent;                 // commands that reached the route, in order
    std::map<int, CommandAnswer> answers;  // what the route says about a command
};

class ToolbarTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override;
    void TearDown() override;
    bool Dark() const { return GetParam(); }

    ThemeManager* theme = nullptr;
};

// A square image of one opaque colour at device pixel ratio 1.
QImage SolidImage(int side, uint32_t argb);
// The items painted on a transparent image of the given size.
QImage PaintItem(ToolbarButtonItem& item, QSize size);
bool Near(uint32_t a, uint32_t b, int tolerance = 3);
