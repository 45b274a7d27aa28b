// TextFormatBar: the small bar shown beside the paragraph being edited: font, font size,
// text colour, bold, italic, underline, four alignments, superscript and subscript. It shows
// the format at the caret and hands each choice to the text-format listeners.
#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class QAbstractButton;
class QComboBox;
class QToolButton;
class TextFormatListener;

// The format at the caret, as the bar shows it.
struct TextFormatShown {
    QString fontName;
    float size = 12;
    uint32_t colour = 0xFF000000;  // 0xAARRGGBB
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int alignment = 0;  // 0 left, 1 centre, 2 right, 3 justified
    int script = 0;     // 0 normal, 1 superscript, 2 subscript
};

class TextFormatBar final : public QFrame {
    Q_OBJECT
public:
    // The sizes the size box offers.
    static constexpr std::array<float, 21> kSizes = {5,  5.5, 6.5, 7.5, 8,  9,  10, 10.5, 11, 12, 14,
                                                     16, 18,  20,  22,  24, 26, 28, 36,   48, 72};

    // listener: where the choices go (the host's broadcast to every text-format listener).
    TextFormatBar(TextFormatListener& listener, QWidget* parent);

    void SetState(const TextFormatShown& shown);
    // The faces the font box offers, in the order of the host's font list: a choice hands its
    // index in that list to the listeners.
    void SetFontNames(const QStringList& names);
    const TextFormatShown& State() const { return shown_; }
    // A size as the size box lists it: "5", "10.5".
    static QString SizeText(float size);

    // The bar's buttons, for those who press them.
    QToolButton* BoldButton() const { return bold_; }
    QToolButton* ItalicButton() const { return italic_; }
    QToolButton* UnderlineButton() const { return underline_; }
    QToolButton* AlignButton(int alignment) const { return align_[static_cast<size_t>(alignment)]; }
    QToolButton* ScriptButton(int script) const { return script == 1 ? superscript_ : subscript_; }
    QComboBox* SizeBox() const { return size_; }
    QComboBox* FontBox() const { return font_; }
    void ChooseColour(uint32_t argb);

private:
    QToolButton* AddButton(const QString& text, unsigned tipId, bool checkable);
    void ToggleScript(int script);
    void Refresh();

    TextFormatListener& listener_;
    TextFormatShown shown_;
    bool filling_ = false;
    QComboBox* font_ = nullptr;
    QComboBox* size_ = nullptr;
    QToolButton* colour_ = nullptr;
    QToolButton* bold_ = nullptr;
    QToolButton* italic_ = nullptr;
    QToolButton* underline_ = nullptr;
    std::array<QToolButton*, 4> align_{};
    QToolButton* superscript_ = nullptr;
    QToolButton* subscript_ = nullptr;
};
