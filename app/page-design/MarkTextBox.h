// MarkTextBox: the multi-line text of a watermark or of one place of a header or footer.
// Enter starts a new line of the mark; the mark's texts hold their lines separated by CR LF,
// as the engine lays them out, whatever the box shows. Tab moves on to the next control.
// Coloured from the theme like the dialogs' one-line edits, with a muted hint while empty.
#pragma once

#include <QPlainTextEdit>

class MarkTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MarkTextBox(QWidget* parent = nullptr);

    // The text with its lines joined by CR LF.
    QString MarkText() const;
    // Shows a mark's text, its lines separated by CR LF, LF or CR.
    void SetMarkText(const QString& text);
    // Replaces the selection (or inserts at the caret) and leaves the caret after the text.
    void InsertAtCaret(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyThemeColors();
};
