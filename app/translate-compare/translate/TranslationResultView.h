// TranslationResultView: the translation page of the right panel beside the page view. The
// select-text tool in translation mode hands it the page whose selection it works on, with
// the text gathered from that selection. It copies the page's selected text, keeps a lock
// flag, routes undo and redo to the document and passes F11, Esc and Ctrl+P on to the page
// view. Its other commands are shown greyed: this version does not have them.
#pragma once

#include <QWidget>

#include <vector>

#include "dialogs/DialogLook.h"

class PdfView;
class PushButton;
class PageViewItem;
class QLabel;

class TranslationResultView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 48;
    static constexpr int kCloseSide = 24;
    static constexpr int kMargin = 16;
    static constexpr int kButtonHeight = 32;
    static constexpr int kButtonGap = 8;

    // The command ids the page answers.
    enum Command : int {
        kCopySourceText = 34229,
        kCopyTranslatedText = 34230,
        kCopyBothTexts = 34231,
        kLockTranslatedText = 34232,
        kResultShowingMode = 34233,
        kZoom = 34237,
        kUndo = 57643,
        kRedo = 57644,
    };

    // The page view (its document, its pages, its print and full-screen keys) must outlive
    // the page.
    TranslationResultView(PdfView* pageView, QWidget* parent);

    // The page whose selection the page works on, and the text gathered from it.
    void SetSourceText(PageViewItem* item, const QString& text);
    const QString& SourceText() const { return sourceText_; }
    bool IsLocked() const { return locked_; }

    // Runs a command of the page; false for one it does not take.
    bool OnCommand(int command);
    // The selected text of the source page goes to the clipboard; an empty selection leaves
    // the clipboard alone.
    void CopySourceText();
    void ToggleLockTranslation();

    QRect CloseBox() const;
    PushButton* CommandButton(int command) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct CommandButtonRow {
        int command;
        PushButton* button;
    };
    PageViewItem* SourceItem() const;
    void Place();

    PdfView* pageView_;
    // The source page by index: page items come and go as the view rebuilds them.
    int sourcePage_ = -1;
    QString sourceText_;
    bool locked_ = false;
    std::vector<CommandButtonRow> buttons_;
    QLabel* sourceLabel_ = nullptr;
    CloseBoxTracker closeBox_;
};
