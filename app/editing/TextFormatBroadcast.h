// Hands the text format bar's choices to every text-format listener of the host.
#pragma once

#include "base/host/Listeners.h"

class AppHostCore;

class TextFormatBroadcast final : public TextFormatListener {
public:
    // host: null sends the choices to the fallback alone.
    TextFormatBroadcast(AppHostCore* host, TextFormatListener& fallback) : host_(host), fallback_(fallback) {}

    void OnTextFontChanged(int fontIndex) override;
    void OnTextSizeChanged(float size) override;
    void OnTextLayoutChoice(int choice) override;
    void OnItalicChanged(int on) override;
    void OnBoldChanged(int on) override;
    void OnUnderlineChanged(int on) override;
    void OnTextColorChanged(uint32_t argb) override;
    void OnTextStepChoice(int choice) override;
    void OnTextDefaultFontChanged(int fontIndex) override;

private:
    AppHostCore* host_;
    TextFormatListener& fallback_;
};
