// ImageButton: a button showing an image for each look (normal, hover, checked,
// disabled) on a rounded plate, with optional text beside the image and an optional border.
// A sticky button is a toggle of a group: a click checks it and unchecks its peers before
// the clicked signal reaches anyone else.
#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointer>

#include <cstdint>
#include <optional>

class ImageButton : public QAbstractButton {
    Q_OBJECT
public:
    // 0xAARRGGBB; the triples are normal, hover, checked; the text pair normal, hover.
    struct Colors {
        uint32_t background = 0xFFF9F9F9;
        uint32_t fill[3] = {0xFFF9F9F9, 0xFFEFEFEF, 0xFFF9F9F9};
        uint32_t border[3] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
        uint32_t text[2] = {0xFF000000, 0xFF000000};
    };
    static constexpr int kNormal = 0;
    static constexpr int kHover = 1;
    static constexpr int kChecked = 2;
    static constexpr int kPlateCorner = 8;
    static constexpr int kPressShift = 2;
    static constexpr int kImageInset = 4;
    static constexpr int kImageTextGap = 4;
    static constexpr float kBorderCornerDivisor = 10;

    explicit ImageButton(QWidget* parent = nullptr);

    void SetImages(const QImage& normal, const QImage& hover, const QImage& checked, const QImage& disabled);
    // The colours follow the theme until fixed colours are set.
    void SetColors(const Colors& colors);
    Colors CurrentColors() const;
    void SetBorder(bool on, int width);
    void SetSticky(bool sticky) { sticky_ = sticky; }
    void SetImageLeft(bool left);
    // Text is drawn only in a font given here.
    void SetTextFont(const QFont& font);
    void AddToGroup(ImageButton* button);
    void SetCheck(bool checked);
    bool GetCheck() const { return checked_; }
    bool IsHovered() const { return hover_; }
    // The image the next paint draws (null for none).
    QImage CurrentImage() const;
    // The plate's colour, or nullopt when no plate is drawn (disabled).
    std::optional<uint32_t> PlateColor() const;
    // Room for the image and the text with a 4-pixel margin.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void OnClicked();

    QList<QPointer<ImageButton>> peers_;
    bool themed_ = true;
    Colors custom_;
    bool border_ = false;
    int borderWidth_ = 1;
    QImage normal_;
    QImage hoverImage_;
    QImage checkedImage_;
    QImage disabled_;
    bool checked_ = false;
    bool sticky_ = false;
    bool imageLeft_ = false;
    bool hover_ = false;
    std::optional<QFont> textFont_;
};
