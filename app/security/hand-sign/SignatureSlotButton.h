// SignatureSlotButton: one stored signature in the signature picker: a kit icon-label tile
// showing its picture, lit under the mouse and held in its pressed colour while pressed. A
// press released on the tile, or Space or Enter while it has the focus, chooses it.
#pragma once

#include <QImage>
#include <QString>

#include "ui/kit/IconLabel.h"

class SignatureSlotButton : public IconLabel {
    Q_OBJECT
public:
    explicit SignatureSlotButton(QWidget* parent);

    // Shows the stored signature of the file; an unreadable file keeps the previous one.
    void LoadSignature(const QString& path);
    const QString& Path() const { return path_; }
    const QImage& Preview() const { return preview_; }
    // Takes the colours of the running theme's side panels.
    void ApplyStyle();

signals:
    void clicked();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString path_;
    QImage preview_;
};
