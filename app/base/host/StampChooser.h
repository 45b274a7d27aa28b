// StampChooser: the stamps a stamp tool offers, as the page view's stamp menu reaches them.
// The "Stamp" tool implements it; the menu lists every stamp with its picture, then hands the
// chosen one over with the picture that follows the pointer until the stamp is placed.
#pragma once

#include <QImage>
#include <QString>

#include <string>

// How one stamp looks: what the engine's stamp annotation draws, and its width in page units
// (a stamp is always kStampHeight high).
struct StampLook {
    static constexpr float kStampHeight = 56.0f;

    QString text;
    std::string icon;  // "check", "cross" or empty
    int shape = 0;
    int filled = 0;
    int color = 0;  // 0x00BBGGRR
    // The second line (author and date); empty for none.
    QString dynamicLine;
    float width = 0.0f;
};

class StampChooser {
public:
    virtual int StampCount() const = 0;
    // The look of the stamp as it would be placed now; the first stamp for an index out of range.
    virtual StampLook GetStampLook(int index) const = 0;
    // The stamp the next click places, and the picture drawn under the pointer until then.
    virtual void ChooseStamp(int index, QImage preview) = 0;

protected:
    ~StampChooser() = default;
};
