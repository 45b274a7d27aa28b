// SignatureSlotButton: one stored signature in the signature picker: its picture fitted
// inside a rounded frame that lights up under the mouse.
#pragma once

#include <QAbstractButton>
#include <QImage>

class SignatureSlotButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SignatureSlotButton(QWidget* parent);

    // Shows the stored signature of the file; an unreadable file keeps the previous one.
    void LoadSignature(const QString& path);
    const QString& Path() const { return path_; }
    const QImage& Preview() const { return preview_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString path_;
    QImage preview_;
};
