// The picture a visible digital signature shows: a seal (grey, or red for the enterprise
// look) beside "Digitally signed by" and the signer's name, the date and, except in the simple
// look, the reason and the location when there are any, on white with a thin frame.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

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

// One line of the picture: the name line, or a detail with its label (empty without labels).
struct SignatureAppearanceLine {
    bool isName = false;
    QString label;
    QString value;
};

// The lines the picture shows, top first.
std::vector<SignatureAppearanceLine> SignatureAppearanceLines(const SignatureAppearanceText& text,
                                                              const SignatureStyle& style);

// The picture's size for a field of that many points: 720 pixels wide, as high as the field's
// proportions give (60 to 420), 160 for a field without width.
QSize AppearanceSizeFor(double fieldWidth, double fieldHeight);

// Null when the size is below 40 x 30.
QImage RenderSignatureAppearance(QSize size, const SignatureAppearanceText& text, const SignatureStyle& style);
