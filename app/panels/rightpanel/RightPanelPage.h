// RightPanelPage: a page of the right panel whose feature this version of the program does not
// have yet (translation, the AI assistant, redaction, the signatures list). It shows the page's
// title with a close box, a line that says what is missing, and the page's own commands greyed,
// with that line as their tooltip. The close box hides the right panel through the page view.
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

#include "dialogs/DialogLook.h"

class CVktEdt_PDFView;
class CVktEdt_PushButton;

class RightPanelPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 48;
    static constexpr int kCloseSide = 24;
    static constexpr int kMargin = 16;
    static constexpr int kButtonHeight = 32;
    static constexpr int kButtonGap = 10;

    // What a page shows: its kind (the right panel's page kind), its title, why it is empty
    // and the texts of its commands (string numbers).
    struct Content {
        int kind = 0;
        unsigned title = 0;
        unsigned missing = 0;
        std::vector<unsigned> commands;
    };

    // The page view, which hides the panel, must outlive the page.
    RightPanelPage(Content content, CVktEdt_PDFView* pageView, QWidget* parent);

    int Kind() const { return content_.kind; }
    QString Title() const;
    QString MissingText() const;
    QRect CloseBox() const;
    // Where the line about the missing feature is drawn.
    QRect MissingTextRect() const;
    const std::vector<CVktEdt_PushButton*>& Commands() const { return commands_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void PlaceCommands();

    Content content_;
    CVktEdt_PDFView* pageView_;
    std::vector<CVktEdt_PushButton*> commands_;
    CloseBoxTracker closeBox_;
};
