// TranslatePopupDialog: the popup that translates the text selected on a page. The selected
// text stands on the left, the translation on the right (revealed one character per 30 ms
// when it is longer than 10 characters), the target language in the caption; "Add as Note"
// and "Highlight" annotate the selection with the translation, "Copy" copies it. A click
// outside closes it. The request runs on a worker; its answer reaches the popup through a
// queued call, and the answer of a request the popup gave up (another language, closing)
// is dropped.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

#include "cloud/ITextActionService.h"
#include "translate-compare/translate/TextBoxModel.h"

class BackgroundRequests;
class ToastTip;
class ITextActionService;
class PageViewItem;
class AppHost;

class TranslatePopupDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 651;
    static constexpr int kRevealStepMs = 30;
    static constexpr int kShownAtOnce = 10;

    // The item holds the selection; the service answers the requests, which run among the
    // background requests once the popup no longer waits for them.
    TranslatePopupDialog(AppHost& host, PageViewItem* item, ITextActionService* service, BackgroundRequests& requests,
                         QWidget* parent = nullptr);
    ~TranslatePopupDialog() override;

    // What the requests ask for (an AiTextMode); set before Start. An explanation or a summary
    // is titled so.
    void SetTextMode(int mode);
    int TextMode() const { return mode_; }
    // Gathers the selection and starts the first request.
    void Start();
    void SetTargetLanguage(int key);
    int TargetLanguage() const { return languageKey_; }

    const std::vector<QString>& SourceLines() const { return sourceLines_; }
    const QString& TranslatedText() const { return translated_; }
    const TextBoxModel& SourceBox() const { return *sourceBox_; }
    const TextBoxModel& TranslationBox() const { return *translationBox_; }
    bool IsWaiting() const { return !spinner_.isEmpty(); }

    // The areas of the client the user acts on.
    QRect LanguageField() const { return languageField_; }
    QRect AddNoteButton() const { return buttons_[kAddNote]; }
    QRect HighlightButton() const { return buttons_[kHighlight]; }
    QRect CopyButton() const { return buttons_[kCopy]; }
    QRect SourceCopyIcon() const { return sourceCopy_; }

    // The popup's commands, as its buttons run them.
    void AddAnnotation(int type);
    void CopyTranslation();
    void CopySource();

signals:
    // A failure the user should read; the caller shows it over the page view.
    void RequestFailed(const QString& errorText);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum Button { kAddNote, kHighlight, kCopy, kButtonCount };

    void Lay();
    void StartRequest();
    // On the user-interface thread: the answer of request generation.
    void OnAnswer(unsigned generation, bool ok, const QString& text, const QString& error);
    void RevealStep();
    void ShowCopiedToast();
    void DrawButton(QPainter& painter, Button button, const QString& text) const;
    void DrawHeader(QPainter& painter, const QRect& header, const QString& text, const QRect& copyIcon,
                    bool hovered) const;

    AppHost& host_;
    PageViewItem* item_;
    ITextActionService* service_;
    BackgroundRequests& requests_;
    unsigned generation_ = 0;  // of the last request
    int languageKey_ = 10;
    int mode_ = AiTextTranslate;
    std::vector<QString> sourceLines_;
    QString translated_;
    int revealed_ = -1;
    std::unique_ptr<TextBoxModel> sourceBox_;
    std::unique_ptr<TextBoxModel> translationBox_;
    QRect languageField_;
    QRect closeBox_;
    QRect buttons_[kButtonCount];
    QRect sourceCopy_;
    QRect translationCopy_;
    QRect sourceHeader_;
    QRect translationHeader_;
    QRect spinner_;
    int spinnerAngle_ = 0;
    QPoint pressPoint_;
    QPoint hover_{-1, -1};
    QTimer revealTimer_;
    QTimer spinnerTimer_;
    QPointer<ToastTip> toast_;
    QString titleText_;
    QString buttonTexts_[kButtonCount];
    QString headerTexts_[2];
};
