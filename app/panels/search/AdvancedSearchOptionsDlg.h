// AdvancedSearchOptionsDlg: the options page of the advanced search window: where to search
// (the current document, all open documents or a folder with its browse button), the text
// and the options, with "Search" and "Cancel". The folder row shows only while a folder is
// the place to search and whenever a search starts; the page grows and shrinks with it.
#pragma once

#include <QWidget>

class CVktEdt_CheckBox;
class CVktEdt_Edit;
class CVktEdt_ImageButton;
class CVktEdt_PushButton;
class CVktEdt_RadioButton;
class QLabel;

class AdvancedSearchOptionsDlg : public QWidget {
    Q_OBJECT
public:
    enum Scope { kCurrentDocument = 0, kAllOpenDocuments = 1, kFolder = 2 };

    explicit AdvancedSearchOptionsDlg(QWidget* parent = nullptr);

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

    CVktEdt_RadioButton* ScopeButton(int scope) const;
    CVktEdt_Edit* SearchBox() const { return searchBox_; }
    CVktEdt_Edit* FolderBox() const { return folderBox_; }
    CVktEdt_PushButton* SearchButton() const { return search_; }
    CVktEdt_CheckBox* MatchCaseBox() const { return matchCaseBox_; }
    CVktEdt_CheckBox* WholeWordBox() const { return wholeWordBox_; }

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
    CVktEdt_RadioButton* current_;
    CVktEdt_RadioButton* allOpen_;
    CVktEdt_RadioButton* folder_;
    CVktEdt_Edit* folderBox_;
    CVktEdt_ImageButton* browse_;
    QLabel* searchTitle_;
    CVktEdt_Edit* searchBox_;
    CVktEdt_CheckBox* matchCaseBox_;
    CVktEdt_CheckBox* wholeWordBox_;
    CVktEdt_CheckBox* commentsBox_;
    CVktEdt_CheckBox* bookmarksBox_;
    CVktEdt_CheckBox* attachmentsBox_;
    CVktEdt_PushButton* search_;
    CVktEdt_PushButton* cancel_;
    int scope_ = kCurrentDocument;
    bool matchCase_ = false;
    bool wholeWord_ = false;
    bool folderRowShown_ = true;
    QPoint pressPoint_{-1, -1};
};
