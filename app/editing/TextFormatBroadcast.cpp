/*
 * Each handler passes its argument on unchanged to one of two receivers: the host's matching Fire
 * call when a host was given, otherwise the fallback listener. The two exclude each other, so with
 * a host set nothing here reaches the fallback. The host pointer is tested again on each call, and
 * neither receiver is owned, so both must outlive this object.
 */
#include "editing/TextFormatBroadcast.h"

#include "base/host/AppHostCore.h"

void TextFormatBroadcast::OnTextFontChanged(int fontIndex) {
    host_ ? host_->FireTextFontChanged(fontIndex) : fallback_.OnTextFontChanged(fontIndex);
}
void TextFormatBroadcast::OnTextSizeChanged(float size) {
    host_ ? host_->FireTextSizeChanged(size) : fallback_.OnTextSizeChanged(size);
}
void TextFormatBroadcast::OnTextLayoutChoice(int choice) {
    host_ ? host_->FireTextLayoutChoice(choice) : fallback_.OnTextLayoutChoice(choice);
}
void TextFormatBroadcast::OnItalicChanged(int on) {
    host_ ? host_->FireTextItalicChanged(on) : fallback_.OnItalicChanged(on);
}
void TextFormatBroadcast::OnBoldChanged(int on) {
    host_ ? host_->FireTextBoldChanged(on) : fallback_.OnBoldChanged(on);
}
void TextFormatBroadcast::OnUnderlineChanged(int on) {
    host_ ? host_->FireTextUnderlineChanged(on) : fallback_.OnUnderlineChanged(on);
}
void TextFormatBroadcast::OnTextColorChanged(uint32_t argb) {
    host_ ? host_->FireTextColorChanged(argb) : fallback_.OnTextColorChanged(argb);
}
void TextFormatBroadcast::OnTextStepChoice(int choice) {
    host_ ? host_->FireTextStepChoice(choice) : fallback_.OnTextStepChoice(choice);
}
void TextFormatBroadcast::OnTextDefaultFontChanged(int fontIndex) {
    host_ ? host_->FireTextDefaultFontChanged(fontIndex) : fallback_.OnTextDefaultFontChanged(fontIndex);
}
