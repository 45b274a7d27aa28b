// BlankPageSettingsDialog: asks for the properties of a new blank document: its title, a paper
// from the list (or a custom width and height in points), the orientation and the number of
// pages. It creates nothing; after OK the caller reads the values. OK stays in the dialog and
// says what is wrong while a custom side or the page count is out of bounds.
#pragma once

#include <QString>

#include <vector>

#include "pages/BlankDocumentSettings.h"
#include "ui/kit/SkinnedDialog.h"

class ComboBox;
class SkinnedEdit;
class PushButton;
class SpinEdit;
class QLabel;

class BlankPageSettingsDialog : public SkinnedDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 477;
    static constexpr int kTitleEditId = 1392;
    static constexpr int kWidthEditId = 1675;
    static constexpr int kHeightEditId = 1676;
    static constexpr int kPageCountEditId = 1012;
    static constexpr int kPaperSelectorId = 1163;
    static constexpr int kOrientationSelectorId = 1164;
    // Orientation selector entries.
    static constexpr int kPortrait = 0;
    static constexpr int kLandscape = 1;
    // The paper chosen when the dialog opens: the first after the custom entry.
    static constexpr int kFirstPaper = 1;

    explicit BlankPageSettingsDialog(QWidget* parent = nullptr);

    // Meaningful after OK: points, the orientation applied.
    float Width() const { return width_; }
    float Height() const { return height_; }
    int PageCount() const { return pageCount_; }
    const QString& Title() const { return title_; }

    SkinnedEdit* TitleEdit() const { return titleEdit_; }
    SkinnedEdit* WidthEdit() const { return widthEdit_; }
    SkinnedEdit* HeightEdit() const { return heightEdit_; }
    SpinEdit* PageCountEdit() const { return pageCountEdit_; }
    ComboBox* PaperSelector() const { return paper_; }
    ComboBox* OrientationSelector() const { return orientation_; }
    PushButton* OkButton() const { return ok_; }
    QString ErrorText() const;

private:
    QLabel* AddLabel(const QString& text, int id, const QRect& place);
    void OnPaperSelected();
    void OnOk();

    std::vector<blank_document::PaperSizeEntry> papers_;
    float width_ = 612.0f;
    float height_ = 792.0f;
    int pageCount_ = 1;
    QString title_;
    SkinnedEdit* titleEdit_ = nullptr;
    SkinnedEdit* widthEdit_ = nullptr;
    SkinnedEdit* heightEdit_ = nullptr;
    SpinEdit* pageCountEdit_ = nullptr;
    ComboBox* paper_ = nullptr;
    ComboBox* orientation_ = nullptr;
    QLabel* error_ = nullptr;
    PushButton* ok_ = nullptr;
    PushButton* cancel_ = nullptr;
};
