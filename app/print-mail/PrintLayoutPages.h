// The four pages under the print dialog's layout tabs: Size (how each page is scaled onto
// the paper), Poster (one page enlarged over several sheets), Multiple (several pages per
// sheet) and Booklet. Each writes its choices into the job's settings and has the dialog
// lay the job out again; numbers typed take effect half a second after the last key.
#pragma once

#include <QTimer>
#include <QWidget>

struct PrintSettings;
class CheckBox;
class ComboBox;
class RadioButton;
class SpinEdit;
class QLabel;

// What the pages ask of the print dialog.
class PrintLayoutHost {
public:
    virtual ~PrintLayoutHost() = default;
    virtual PrintSettings& LayoutSettings() = 0;
    // A size mode was chosen (0 actual size, 1 fit, 2 shrink, 4 custom scale): the Size tab
    // applies it.
    virtual void SwitchLayout(int sizeMode) = 0;
    // The handling of the current tab is applied again, then the preview follows.
    virtual void ApplyLayout() = 0;
    virtual void RefreshPreview() = 0;
};

// Typed numbers wait this long after the last change.
inline constexpr int kTypingPauseMs = 500;

class PrintSizePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogId = 317;

    PrintSizePage(PrintLayoutHost& host, QWidget* parent);

    // Checks the button of the settings' size mode.
    void ShowModeChecks();
    void ShowChoosePaper(bool shown);
    void EnableAll(bool enabled);
    // The custom scale in percent, as last taken from the box.
    double CustomPercent() const { return customPercent_; }
    QString ScaleText() const;
    void FocusScaleBox();

    RadioButton* ModeButton(int sizeMode) const;
    SpinEdit* ScaleBox() const { return scale_; }
    CheckBox* ChoosePaperBox() const { return choosePaper_; }
    // Takes what was typed now, without waiting.
    void TakeTypedScale();

private:
    void OnMode(int sizeMode);

    PrintLayoutHost& host_;
    RadioButton* fit_ = nullptr;
    RadioButton* actual_ = nullptr;
    RadioButton* shrink_ = nullptr;
    RadioButton* custom_ = nullptr;
    SpinEdit* scale_ = nullptr;
    CheckBox* choosePaper_ = nullptr;
    QTimer typing_;
    double customPercent_ = 100.0;
};

class PrintPosterPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogId = 315;
    // The overlap's bounds and start, inches.
    static constexpr double kMaxOverlap = 2.0;
    static constexpr double kStartOverlap = 0.005;

    PrintPosterPage(PrintLayoutHost& host, QWidget* parent);

    void EnableAll(bool enabled);
    double TilePercent() const { return tilePercent_; }
    void SetTilePercent(double percent);
    QString TileScaleText() const;
    void FocusTileScale();

    SpinEdit* TileScaleBox() const { return tileScale_; }
    SpinEdit* OverlapBox() const { return overlap_; }
    CheckBox* CutMarksBox() const { return cutMarks_; }
    CheckBox* LabelsBox() const { return labels_; }
    CheckBox* LargePagesBox() const { return largeOnly_; }
    void TakeTypedValues();

private:
    void TakeTileScale();
    void TakeOverlap();

    PrintLayoutHost& host_;
    SpinEdit* tileScale_ = nullptr;
    SpinEdit* overlap_ = nullptr;
    CheckBox* cutMarks_ = nullptr;
    CheckBox* labels_ = nullptr;
    CheckBox* largeOnly_ = nullptr;
    QTimer tileTyping_;
    QTimer overlapTyping_;
    double tilePercent_ = 100.0;
};

class PrintMultiplePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogId = 313;
    // The preset that lets the user type columns and rows.
    static constexpr int kCustomPreset = 5;

    PrintMultiplePage(PrintLayoutHost& host, QWidget* parent);

    void EnableAll(bool enabled);
    // Puts the preset's grid into the settings and the two boxes.
    void ApplyPreset();
    int Border() const;

    ComboBox* PresetList() const { return presets_; }
    ComboBox* OrderList() const { return order_; }
    SpinEdit* ColumnsBox() const { return columns_; }
    SpinEdit* RowsBox() const { return rows_; }
    CheckBox* BorderBox() const { return border_; }

private:
    void OnGridTyped();

    PrintLayoutHost& host_;
    ComboBox* presets_ = nullptr;
    ComboBox* order_ = nullptr;
    SpinEdit* columns_ = nullptr;
    SpinEdit* rows_ = nullptr;
    CheckBox* border_ = nullptr;
};

class PrintBookletPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogId = 311;

    PrintBookletPage(PrintLayoutHost& host, QWidget* parent);

    void EnableAll(bool enabled);
    ComboBox* SubsetList() const { return subset_; }
    ComboBox* BindingList() const { return binding_; }

private:
    PrintLayoutHost& host_;
    ComboBox* subset_ = nullptr;
    ComboBox* binding_ = nullptr;
};
