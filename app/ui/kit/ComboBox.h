// ComboBox: the drop-down selector of the skinned dialogs: a rounded field showing
// the current choice and an arrow, opening a popup list of its rows below (or above) it.
// With a buddy widget (one with a "text" property, such as a label) the shown text goes to
// the buddy and the selector opens nothing.
//
// Keys while it has the focus: Space, F4 or Alt+Down open the list (where the list's
// own keys take over); Up and Down, Home and End change the choice directly.
#pragma once

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ui/kit/DropDownItem.h"

class PopupList;

class ComboBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBusyIntervalMs = 40;

    explicit ComboBox(QWidget* parent = nullptr);
    ~ComboBox() override;

    // Takes the place of a placeholder widget (which is hidden), with the control id. With
    // takeWindowBackground the theme's window background stays the background. False when
    // the placeholder or its parent is missing.
    bool CreateOverControl(int controlId, QWidget* placeholder, bool takeWindowBackground);

    DropDownItem* AddString(const QString& text);
    // Deletes every row; the choice and the shown text stay.
    void ResetContent();
    void DeleteItem(DropDownItem* item);
    int FindStringExact(const QString& text) const;
    int Count() const { return static_cast<int>(items_.size()); }
    DropDownItem* GetSelectedItem() const;
    QString GetItemText(int index) const;
    int GetCurSel() const { return current_; }
    // A valid index shows its row and tells the parent; an index outside the rows clears
    // the choice and the shown text without telling. Nothing happens when unchanged.
    void SetCurSel(int index);
    void SelectItem(const DropDownItem* item);
    void SetDisplayText(const QString& text);
    QString DisplayText() const;

    void SetBuddy(QWidget* buddy) { buddy_ = buddy; }
    void SetOpenUpwards(bool upwards) { openUpwards_ = upwards; }
    void SetActive(bool active);
    void SetArrowImage(const QImage& image);
    // An explicit background; without one the theme's window background is used.
    void SetBackgroundColor(uint32_t argb);
    void SetControlId(int id) { controlId_ = id; }

    void StartBusy();
    void StopBusy();
    bool IsBusy() const { return busyTimer_.isActive(); }
    int BusyProgress() const { return busyProgress_; }

    // Opens the list of rows; it reports back when it ends.
    void OpenPopup();
    PopupList* Popup() const { return popup_.get(); }
    bool IsHot() const { return hot_; }
    QRect ArrowBox() const { return arrowBox_; }

signals:
    // The choice changed to a valid row, by the user or by SetCurSel / SelectItem.
    void SelectionChanged(int controlId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnPopupFinished();

    int controlId_ = 0;
    int current_ = -1;
    QPointer<QWidget> buddy_;
    bool hot_ = false;
    bool active_ = true;
    bool openUpwards_ = false;
    std::vector<std::unique_ptr<DropDownItem>> items_;
    QImage arrow_;
    QRect arrowBox_;
    std::optional<uint32_t> background_;
    QString text_;
    int busyProgress_ = 0;
    QTimer busyTimer_;
    std::unique_ptr<PopupList> popup_;
};
