// The picture a visible digital signature shows: a seal (grey, or red for the enterprise
// look) beside the signer's name, the date and, except in the simple look, the reason and the
// location, on white with a thin frame.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

struct SignatureStyle {
    enum Look { kStandard = 0, kSeal = 1, kSimple = 2 };
    int look = kStandard;
    bool showName = true;
    bool showDate = true;
    bool showReason = true;
    bool showLocation = true;
    bool showLabels = true;
};

struct SignatureAppearanceText {
    QString name;
    QString reason;
    QString location;
    QString date;
};

// The picture's size for a field of that many points: 720 pixels wide, as high as the field's
// proportions give (60 to 420), 160 for a field without width.
QSize AppearanceSizeFor(double fieldWidth, double fieldHeight);

// Null when the size is below 40 x 30.
QImage RenderSignatureAppearance(QSize size, const SignatureAppearanceText& text, const SignatureStyle& style);
