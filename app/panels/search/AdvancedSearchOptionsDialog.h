// AdvancedSearchOptionsDialog: the options page of the advanced search window: where to search
// (the current document, all open documents or a folder with its browse button), the text
// and the options, with "Search" and "Cancel". The folder row shows only while a folder is
// the place to search and whenever a search starts; the page grows and shrinks with it.
#pragma once

#include <QWidget>

class CheckBox;
class SkinnedEdit;
class ImageButton;
class PushButton;
class RadioButton;
class QLabel;

class AdvancedSearchOptionsDialog : public QWidget {
    Q_OBJECT
public:
    enum Scope { kCurrentDocument = 0, kAllOpenDocuments = 1, kFolder = 2 };

    explicit AdvancedSearchOptionsDialog(QWidget* parent = nullptr);

    int GetScope() const { return scope_; }
    void SetScope(int scope);
    QString SearchText() const;
    void SetSearchText(const QString& text);
    QString FolderText() const;
    void SetFolderText(const QString& folder);
    bool MatchCase() const { return matchCase_; }
    bool WholeWord() const { return wholeWord_; }
    // The text of the "All open documents" choice as it is shown.
    QString AllOpenDocumentsText() const;

    void ShowFolderRow(bool show);
    bool IsFolderRowShown() const { return folderRowShown_; }
    // The height the page needs now.
    int PageHeight() const;

    // "Search" and Enter: nothing with an empty search text.
    void OnSearch();

    RadioButton* ScopeButton(int scope) const;
    SkinnedEdit* SearchBox() const { return searchBox_; }
    SkinnedEdit* FolderBox() const { return folderBox_; }
    PushButton* SearchButton() const { return search_; }
    CheckBox* MatchCaseBox() const { return matchCaseBox_; }
    CheckBox* WholeWordBox() const { return wholeWordBox_; }

signals:
    void SearchRequested();
    void Cancelled();
    // The page's height changed with the folder row.
    void HeightChanged(int height);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The choices take the page colour and the browse button its picture of the theme.
    void ApplyThemeLook();
    void Relayout();
    void OnBrowse();
    QRect IconSquare() const;

    QLabel* locationTitle_;
    RadioButton* current_;
    RadioButton* allOpen_;
    RadioButton* folder_;
    SkinnedEdit* folderBox_;
    ImageButton* browse_;
    QLabel* searchTitle_;
    SkinnedEdit* searchBox_;
    CheckBox* matchCaseBox_;
    CheckBox* wholeWordBox_;
    CheckBox* commentsBox_;
    CheckBox* bookmarksBox_;
    CheckBox* attachmentsBox_;
    PushButton* search_;
    PushButton* cancel_;
    int scope_ = kCurrentDocument;
    bool matchCase_ = false;
    bool wholeWord_ = false;
    bool folderRowShown_ = true;
    QPoint pressPoint_{-1, -1};
};
