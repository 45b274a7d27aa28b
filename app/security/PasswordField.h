// A password edit with the toggle beside it that shows or masks the typed text. The text
// is masked with a round bullet and never read by the input method's prediction.
#pragma once

#include <QWidget>

class SkinnedEdit;
class QToolButton;

class PasswordField : public QWidget {
    Q_OBJECT
public:
    explicit PasswordField(QWidget* parent = nullptr);

    SkinnedEdit* Edit() const { return edit_; }
    QToolButton* Toggle() const { return toggle_; }
    QString Text() const;
    void SetText(const QString& text);
    bool IsShown() const;
    void SetShown(bool shown);

private:
    SkinnedEdit* edit_;
    QToolButton* toggle_;
};
