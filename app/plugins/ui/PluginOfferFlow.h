// What the main window does with the plugins offered to the signed-in user: it asks whether
// to install them; "Install now" downloads and checks each pack (a failure is told with the
// plugin's title) and asks again for the packs that are ready: "Install now" closes the
// program, whose exit installs them and starts it again, "Later" drops the packs for this
// time. "Later" at the offer asks again at the next start; "Not now" keeps these builds from
// being offered again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plugins/install/PluginInstaller.h"
#include "plugins/ui/PluginPromptLines.h"

class QWidget;

struct OfferFlowSteps {
    // The install prompt in a mode, and the user's answer.
    std::function<PromptAnswer(PromptMode mode, const std::vector<MyPluginEntry>& entries)> prompt;
    // Downloads and checks one pack; false with a message for the user.
    std::function<bool(const plugins::PluginOffer& offer, std::string& error)> download;
    std::function<void(const QString& message)> warn;
    // Ends the program so that its exit installs the ready packs.
    std::function<void()> closeProgram;

    // The program's prompts, downloads (with progress and Cancel) and main window.
    static OfferFlowSteps Program(QWidget* mainWindow, plugins::PluginInstaller& installer);
};

MyPluginEntry PromptEntryOf(const plugins::PluginOffer& offer);

void OfferMyPlugins(const std::vector<plugins::PluginOffer>& offers, plugins::PluginInstaller& installer,
                    const OfferFlowSteps& steps);

// The program's flow over mainWindow, skipped while that window is not visible.
void OfferMyPluginsOver(QWidget* mainWindow, const std::vector<plugins::PluginOffer>& offers);
