// TranslateSettingsDialog: where the user sets up the translation of a whole PDF: which file
// (the open document or another one, with its password), into which language, which pages
// (all, or a range) and in which layout: the translation alone, or the source and the
// translation page by page.
#pragma once

#include <QByteArray>
#include <QDialog>

class PushButton;
class RadioButton;
class QLabel;
class QLineEdit;

class TranslateSettingsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 681;
    enum OutputMode { TranslatedOnly = 1, BilingualLayout = 2 };
    enum PageSubset { CustomRange = 0, AllPages = 1 };

    explicit TranslateSettingsDialog(QWidget* parent = nullptr);

    // The open document's file and page count; a count of 0 opens the file to count them.
    // It stays the current document that "Add Current PDF Document" goes back to.
    void SetSourceFile(const QString& path, int pageCount);
    // Back to the current document after another one was chosen; false without one.
    bool UseCurrentDocument();
    // Another PDF as the source: counted, asking for its password when it has one (up to
    // three tries). False, changing nothing, when it cannot be opened.
    bool UseDocument(const QString& path);

    const QString& SourcePath() const { return path_; }
    // The open password of another chosen document, UTF-8 as typed; empty otherwise.
    const QByteArray& SourcePassword() const { return password_; }
    int PageCount() const { return pageCount_; }
    int TargetLanguage() const { return languageKey_; }
    void SetTargetLanguage(int key);
    int GetOutputMode() const { return outputMode_; }
    void SelectTranslatedOnly();
    void SelectBilingualLayout();
    int GetPageSubset() const { return subset_; }
    void SetPageSubset(int subset);
    // The chosen pages, 1-based and within the document; all of them for "All pages".
    int FirstPage() const;
    int LastPage() const;

    QString SizeText() const { return sizeText_; }
    QString DateText() const { return dateText_; }
    QString FileName() const { return fileName_; }
    QLineEdit* FirstEdit() const { return firstEdit_; }
    QLineEdit* LastEdit() const { return lastEdit_; }
    PushButton* OkButton() const { return ok_; }
    QRect LanguageField() const { return languageField_; }
    QRect SubsetField() const { return subsetField_; }
    QRect MoreButton() const { return moreButton_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void UpdateFileInfo();
    void ChoosePageSubset();
    void ShowMoreMenu(QPoint global);
    void DrawCard(QPainter& painter, const QRect& card, int mode, int pictures) const;

    QString path_;
    QString currentPath_;
    int currentPageCount_ = 0;
    QByteArray password_;
    QString fileName_;
    QString sizeText_;
    QString dateText_;
    int pageCount_ = 0;
    int languageKey_ = 10;
    int outputMode_ = BilingualLayout;
    int subset_ = AllPages;
    QString title_;
    QString labels_[3];
    QRect closeBox_;
    QRect fileCard_;
    QRect moreButton_;
    QRect languageField_;
    QRect subsetField_;
    QRect cards_[2];
    QRect labelRects_[3];
    QPoint pressPoint_;
    QPoint hover_{-1, -1};
    QLineEdit* firstEdit_;
    QLineEdit* lastEdit_;
    RadioButton* translatedOnly_;
    RadioButton* bilingual_;
    PushButton* ok_;
};
