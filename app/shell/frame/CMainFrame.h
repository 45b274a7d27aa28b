// CMainFrame: the program's main window: the home page while no document is open, otherwise
// one tab per document window. It keeps the document-window listeners told which window is
// active, takes files dropped on it or handed over by a later start of the program, and
// closes every document window (with its save question) before it closes itself.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <functional>

class AppHostCore;
class CChildFrame;
class CNorvantaDoc;
class QStackedWidget;
class QTabWidget;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    struct Commands {
        std::function<void(const QString& path)> open;
        std::function<void()> about;
    };

    CMainFrame(AppHostCore& host, Commands commands, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Adds a document window as a tab and activates it.
    void AddChildFrame(CChildFrame* frame);
    CChildFrame* FrameOf(const CNorvantaDoc* document) const;
    CChildFrame* ActiveFrame() const;
    void ActivateFrame(CChildFrame* frame);
    int FrameCount() const;
    // Sets the text of the document's tab: the title without ".pdf", "[Encrypted]" when
    // encrypted and "*" when modified.
    void UpdateDocumentTab(const CNorvantaDoc* document, const QString& title, bool modified, bool encrypted);
    QString TabText(const CNorvantaDoc* document) const;
    // Closes the document window at that tab (after the save question); false when it stays.
    bool CloseTab(int index);

    // A message of a later start of the program: opens each file it names, then comes forward.
    void HandOver(const QString& message);
    void BringToFront();

    // Set while a document window is being made.
    void SetOpeningDocument(bool opening) { openingDocument_ = opening; }
    bool IsOpeningDocument() const { return openingDocument_; }
    bool IsHomePageShown() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenus();
    void OnCurrentTabChanged(int index);
    void ShowHomePageOrTabs();
    void OpenWithDialog();
    void SaveActive(bool asCopy);

    AppHostCore& host_;
    Commands commands_;
    QStackedWidget* stack_ = nullptr;
    QWidget* homePage_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QPointer<CChildFrame> activeFrame_;
    bool openingDocument_ = false;
};
