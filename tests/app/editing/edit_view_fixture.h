// A running page view with the content-editing module, on a writable copy of a corpus page:
// the user's clicks and keys go to the view, and the saved file is read by pdftotext.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <filesystem>
#include <memory>
#include <string>

#include "IPDF_Page.h"
#include "IPDF_Paragraph.h"
#include "app/view/view_test_support.h"
#include "base/host/iVktEdt_Tool.h"
#include "document/CNorvantaDoc.h"
#include "document/UndoManager.h"
#include "editing/EditContentModule.h"
#include "editing/EditParaTool.h"
#include "support/test_env.h"
#include "view/CVktEdt_PDFView.h"

namespace edit_test {

// Document services whose page items are the view's.
class EditViewServices final : public view_test::QuietServices {
public:
    CVktEdt_PDFView* view = nullptr;

    iVktEdt_PageItem* PageItem(CNorvantaDoc*, int index) override {
        return view && index >= 0 && index < view->PageItemCount() ? view->GetPageItem(index) : nullptr;
    }
    iVktEdt_PageItem* CurrentPageItem(CNorvantaDoc*, int* index) override {
        const int current = view ? std::max(view->CurrentPage(), 0) : -1;
        if (index)
            *index = current;
        return current >= 0 ? view->GetPageItem(current) : nullptr;
    }
};

// The corpus page with one paragraph of plain text.
constexpr char kWriterPage[] = "002-trivial-libre-office-writer/002-trivial-libre-office-writer.pdf";

class EditViewTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    void SetUp() override {
        services_.host.InstallDefaultHandlers();
        module_.reset(CreateEditContentToolModule(nullptr, &services_.host));
        module_->Init();
    }

    // The window closes as the main window closes it: the document is told first.
    void TearDown() override {
        if (document_)
            services_.host.FireDocClosing(document_.get());
        view_.reset();
        document_.reset();
    }

    std::filesystem::path Open(const char* corpusFile = kWriterPage) {
        folder_ = pelcaro_test::NewTempFolder("editing");
        const std::filesystem::path path = folder_ / "edited.pdf";
        pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / corpusFile, path);
        document_ = view_test::OpenDocument(QString::fromStdString(path.string()), services_);
        EXPECT_TRUE(document_);
        if (!document_)
            return path;
        view_ = std::make_unique<CVktEdt_PDFView>(document_.get(), services_.host);
        services_.view = view_.get();
        view_->resize(QSize(800, 1000));
        view_->OnInitialUpdate();
        view_->grab();
        return path;
    }

    CVktEdt_EditParaTool& Tool() {
        return *static_cast<CVktEdt_EditParaTool*>(services_.host.GetToolByName(CVktEdt_EditParaTool::kName));
    }
    void EditAll() { services_.host.SetCurrentToolByName(CVktEdt_EditParaTool::kName, 1); }
    PageViewItem* Item(int page = 0) { return view_->GetPageItem(page); }

    // The first paragraph whose text starts with the words.
    IPDF_Paragraph* ParagraphStarting(const std::u16string& words, int page = 0) {
        IPDF_LogicalStructAnalyser* analyser = Item(page)->GetStructAnalyser();
        for (int i = 0; analyser && i < analyser->CountParagraphs(); ++i) {
            if (std::u16string(analyser->GetParagraph(i)->GetText(-1, -1)).starts_with(words))
                return analyser->GetParagraph(i);
        }
        return nullptr;
    }

    // The view point of a caret place of the paragraph, halfway down its line.
    QPoint CaretPoint(IPDF_Paragraph* paragraph, int index, int page = 0) {
        float top[2];
        float bottom[2];
        paragraph->GetCaretPoints(index, top, bottom);
        const IntPoint p =
            Item(page)->PageToDevicePoint(FloatPoint{(top[0] + bottom[0]) / 2, (top[1] + bottom[1]) / 2});
        return QPoint(p.x, p.y);
    }

    void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(type, QPointF(at), QPointF(view_->mapToGlobal(at)), button, held, modifiers);
        clock_ += 1000;
        event.setTimestamp(clock_);
        QCoreApplication::sendEvent(view_.get(), &event);
    }
    void Key(int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(view_.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(view_.get(), &release);
    }
    // Types the text as the keyboard sends it: one key event per character, a character
    // outside the Basic Multilingual Plane as its two UTF-16 units in one event.
    void Type(const QString& text) {
        for (const char32_t character : text.toUcs4())
            Key(0, QString::fromUcs4(&character, 1));
    }

    std::string SavedText() {
        std::string text;
        EXPECT_EQ(pelcaro_test::RunCommand("pdftotext -enc UTF-8 '" + SavedPath() + "' -", &text), 0);
        std::string flat;
        for (const char c : text)
            flat += (c == '\n' || c == '\f') ? ' ' : c;
        return flat;
    }
    std::string SavedPath() { return QString::fromUtf16(document_->GetPathName()).toStdString(); }
    int QpdfCheck() { return pelcaro_test::RunCommand("qpdf --check '" + SavedPath() + "' > /dev/null"); }

    EditViewServices services_;
    std::unique_ptr<iVktEdt_Module> module_;
    std::unique_ptr<CNorvantaDoc> document_;
    std::unique_ptr<CVktEdt_PDFView> view_;
    std::filesystem::path folder_;
    ulong clock_ = 0;
};

}  // namespace edit_test
