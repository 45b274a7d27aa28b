// CrossReadingDialog: the picker of the two files read side by side. Each side is a panel with
// the first page of its file, "Browse..." to choose the file, the file's title and a button
// that exchanges the two sides. The left side starts as the document of the window the
// command came from. OK is enabled once both sides have a file; afterwards the caller reads
// the two files and their passwords.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QPoint>
#include <QRect>

#include <functional>

#include "IPDF_DIBitmap.h"
#include "ui/IconList.h"
#include "base/engine/EngineHandle.h"
#include "view/side-by-side/CrossReadingBuild.h"
#include "view/side-by-side/DocumentPassword.h"

class PushButton;
class QLabel;
class QPainter;

class CrossReadingDialog : public QDialog {
    Q_OBJECT
public:
    enum class Side { Left, Right };
    // Answers the file the user chose to open; empty when the choice was cancelled.
    using FileChooser = std::function<QString(QWidget* parent, const QString& filter)>;

    explicit CrossReadingDialog(QWidget* parent = nullptr);
    ~CrossReadingDialog() override;

    // How the picker asks for files and passwords; the standard Open dialog and the unlock
    // prompt until replaced.
    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    void SetPasswordAsker(FilePasswordAsker ask) { askPassword_ = std::move(ask); }

    // The left side takes the file of the active document (nothing for a document that has no
    // file) with the password it was opened with (UTF-8), asking for one only when that does not
    // open the file.
    void StartWithDocument(const QString& path, const QByteArray& password = QByteArray());
    // 1 for OK, 2 for Cancel or the close box.
    int DoModal();

    void ChooseLeftDocument() { ChooseDocument(Side::Left); }
    void ChooseRightDocument() { ChooseDocument(Side::Right); }
    // Exchanges the files, titles, passwords and pictures of the two sides.
    void SwapSides();

    const CrossReadingSide& File(Side side) const { return SideOf(side).file; }
    QString Title(Side side) const { return SideOf(side).title; }
    const IPDF_DIBitmap* Thumbnail(Side side) const { return SideOf(side).thumbnail.get(); }
    PushButton* OkButton() const { return ok_; }
    PushButton* CancelButton() const { return cancel_; }

    // Places in the client area. The browse rectangle is where the browse icon was last
    // drawn and the swap rectangle where the swap icon was (empty until drawn).
    QRect ControlRect(int id) const;
    // The text of one of the template's controls, as the language pack has it.
    QString ControlText(int id) const;
    QRect FrameRect(Side side) const { return SideOf(side).frame; }
    QRect BrowseRect(Side side) const { return SideOf(side).browse; }
    QRect SwapRect(Side side) const { return SideOf(side).swap; }
    QRect CloseBox() const;
    bool IsCloseBoxHot() const { return closeHot_; }
    bool IsFrameHot(Side side) const { return SideOf(side).frameHot; }
    bool IsBrowseHot(Side side) const { return SideOf(side).browseHot; }
    bool IsSwapHot(Side side) const { return SideOf(side).swapHot; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QWidget* Control(int id) const;

    struct SideState {
        CrossReadingSide file;
        QString title;
        EngineHandle<IPDF_DIBitmap> thumbnail;
        QRect frame;
        QRect browse;
        QRect swap;
        bool frameHot = false;
        bool browseHot = false;
        bool swapHot = false;
    };

    SideState& SideOf(Side side) { return side == Side::Left ? left_ : right_; }
    const SideState& SideOf(Side side) const { return side == Side::Left ? left_ : right_; }
    void ChooseDocument(Side side);
    // The side shows the file at path, opened with the side's password, at that size.
    void ShowFile(SideState& state, const QString& path, QSize thumbnailSize);
    QSize ThumbnailSize(Side side) const;
    void UpdateOk();
    // Tracks the pointer over one rectangle; true when its hot flag changed.
    bool TrackHot(const QRect& area, bool& hot, QPoint at);

    // Painting (CrossReadingPainting.cpp).
    void DrawControlText(QPainter& painter, int id, float points, int style, int slot) const;
    void DrawCloseBox(QPainter& painter) const;
    void DrawSidePanel(QPainter& painter, SideState& state, int panelId);

    PushButton* ok_ = nullptr;
    PushButton* cancel_ = nullptr;
    SideState left_;
    SideState right_;
    IconList icons_;
    QPoint pressPoint_{-1, -1};
    bool closeHot_ = false;
    FileChooser chooseFile_;
    FilePasswordAsker askPassword_;
};
