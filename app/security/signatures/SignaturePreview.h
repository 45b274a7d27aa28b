// SignaturePreview: how a visible signature will look, drawn live from the chosen ID's
// name, the reason, the location, the current time and the style; without an ID it says to
// choose one.
#pragma once

#include <QWidget>

#include "security/signatures/SignatureAppearance.h"

class SignaturePreview : public QWidget {
    Q_OBJECT
public:
    explicit SignaturePreview(QWidget* parent);

    // hasId false shows the prompt to choose an ID; the rest is kept for the next paint.
    void SetData(bool hasId, const SignatureAppearanceText& text, const SignatureStyle& style);

    // The picture the control shows, at its own size; null without an ID.
    QImage Picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool hasId_ = false;
    SignatureAppearanceText text_;
    SignatureStyle style_;
};
