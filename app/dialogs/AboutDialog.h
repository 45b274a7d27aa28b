// AboutDialog: the program's name and version in a small painted popup over the dimmed
// main window.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>

#include "dialogs/DialogLook.h"

class DimOverlay;
class QLabel;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 100;

    explicit AboutDialog(QWidget* mainWindow);
    ~AboutDialog() override;

    QString ProductText() const;
    // "Version:" followed directly by the version with its build number.
    QString VersionText() const;
    QRect CloseBox() const;
    bool CloseBoxHot() const { return closeBox_.Hot(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLabel* product_ = nullptr;
    QLabel* version_ = nullptr;
    QImage logo_;
    QPointer<DimOverlay> overlay_;
    CloseBoxTracker closeBox_;
};
