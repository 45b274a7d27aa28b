// SkinnedLineEdit: a single-line edit with a muted placeholder text while it is empty (the
// AI command input uses it). Enter is not typed into the edit: it is reported through
// returnPressed for the owner's own handling and goes no further.
#pragma once

#include <QLineEdit>

#include <cstdint>

class SkinnedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr unsigned kSampleAddressPlaceholder = 34415;
    static constexpr unsigned kSmartCommandPlaceholder = 34707;
    static constexpr uint32_t kPlainBackground = 0xFFFFFFFF;
    static constexpr uint32_t kPlainText = 0xFF242424;
    static constexpr uint32_t kPlainPlaceholder = 0xFF818181;
    static constexpr int kPlaceholderIndent = 2;

    explicit SkinnedLineEdit(QWidget* parent = nullptr);

    // The string number of the placeholder; its text is loaded on the first paint needing it.
    void SetPlaceholderId(unsigned id);
    // Plain colours: white background and near-black text whatever the theme.
    void SetPlainColors(bool plain);
    // Whether the next paint shows the placeholder (empty or blank text, or text equal to it).
    bool ShowsPlaceholder() const;
    QColor BackgroundColor() const;
    QColor TextColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString Placeholder() const;

    unsigned placeholderId_ = kSampleAddressPlaceholder;
    mutable QString placeholder_;
    bool plain_ = false;
};
