// RightPanelView: the panel on the right edge of a document window, 420 pixels wide.
// It holds full-size pages of other features in nine slots, one shown at a time; a page kind
// picks its slot. It makes its four pages when it is made (translation, made current, the AI
// assistant, redaction and the signatures list). The container shows and hides
// the panel; hiding clears its shown flag, so the next layout keeps it hidden until it is asked
// for again.
#pragma once

#include <QWidget>

#include <array>

class AiAssistantPanel;
class RedactionPanelDialog;
class SignatureListPanel;
class PdfView;
class PageViewItem;
class TranslationResultView;

// Its width in pixels.
int GetRightPanelWidth();
// The slot of a page kind: 1-6 -> 0-5, 8 -> 6, 9 -> 7, 10 -> 8; -1 for any other kind.
int RightPanelKindToIndex(int kind);

class RightPanelView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlotCount = 9;
    static constexpr int kTranslationSlot = 5;

    // The page view gets the keys F11 and Escape and hides the panel from its pages' close
    // boxes; it must outlive the panel.
    RightPanelView(PdfView* pageView, QWidget* parent);

    RedactionPanelDialog* RedactionPanel() const { return redaction_; }
    SignatureListPanel* SignaturesPanel() const { return signatures_; }
    AiAssistantPanel* AssistantPanel() const { return assistant_; }
    TranslationResultView* TranslationPage() const { return translation_; }
    // Gives the translation page the page whose selection it works on and its text.
    void SetSourceText(PageViewItem* item, const QString& text);
    // Gives a page view command to the page of the kind; false when that page takes none.
    bool RunPageCommand(int kind, int command);
    // Shows the slot's page (an empty slot shows the panel's own white area).
    void SelectPage(int slot);
    int CurrentSlot() const { return current_; }
    bool IsShowingKind(int kind) const { return current_ >= 0 && current_ == RightPanelKindToIndex(kind); }
    // Marks the panel shown and lets the container lay it out.
    void ShowPanel();
    // Hides the panel and clears its shown flag.
    void HidePanel();
    bool IsShown() const { return shown_; }

signals:
    void LayoutRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    PdfView* pageView_;
    std::array<QWidget*, kSlotCount> slots_{};
    RedactionPanelDialog* redaction_ = nullptr;
    SignatureListPanel* signatures_ = nullptr;
    AiAssistantPanel* assistant_ = nullptr;
    TranslationResultView* translation_ = nullptr;
    int current_ = -1;
    bool shown_ = false;
};
