// IconLabel: a rounded tile with an optional image, a title and an optional
// subtitle, lit while the pointer is over it and held in its selected colour while
// selected. Colours follow the theme until the owner sets its own.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

class IconLabel : public QWidget {
public:
    explicit IconLabel(QWidget* parent = nullptr);

    void SetImage(const QImage& image);
    void SetTitle(const QString& title);
    void SetSubtitle(const QString& subtitle);
    void SetSelected(bool selected);
    bool IsSelected() const { return selected_; }
    bool IsHot() const { return hot_; }

    void SetBackgroundColor(uint32_t argb);
    void SetPlateColors(uint32_t normal, uint32_t hover, uint32_t selected);
    // The plate colour for the current state: selected wins over hot.
    uint32_t CurrentPlateColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetHot(bool hot);

    QImage image_;
    QString title_;
    QString subtitle_;
    std::optional<uint32_t> background_;
    std::optional<uint32_t> normalPlate_;
    std::optional<uint32_t> hoverPlate_;
    std::optional<uint32_t> selectedPlate_;
    bool hot_ = false;
    bool selected_ = false;
};
