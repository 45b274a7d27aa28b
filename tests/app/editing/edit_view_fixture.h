// A running page view with the content-editing module beside the annotation module, on a
// writable copy of a corpus page: the user's clicks and keys go to the view, and the saved file
// is read by pdftotext.
#pragma once

#include <gtest/gtest.h>

#include <QKeyEvent>

#include <memory>
#include <string>

#include "IPDF_Paragraph.h"
#include "app/annotations/tool_view_fixture.h"
#include "document/PdfDocument.h"
#include "document/UndoManager.h"
#include "editing/EditContentModule.h"
#include "editing/EditParagraphTool.h"
#include "support/tool_run.h"

namespace edit_test {

// The corpus page with one paragraph of plain text.
constexpr char kWriterPage[] = "002-trivial-libre-office-writer/002-trivial-libre-office-writer.pdf";

class EditViewTest : public tool_test::ToolViewTest {
protected:
    void SetUp() override {
        ToolViewTest::SetUp();
        editModule_.reset(CreateEditContentToolModule(nullptr, &services_.host));
        editModule_->Init();
    }

    // The window closes as the main window closes it: the document is told first.
    void TearDown() override {
        if (document_)
            services_.host.FireDocClosing(document_.get());
        ToolViewTest::TearDown();
    }

    std::filesystem::path Open(const char* corpusFile = kWriterPage) {
        return ToolViewTest::Open(corpusFile, "edited.pdf");
    }

    EditParagraphTool& Tool() {
        return *static_cast<EditParagraphTool*>(services_.host.GetToolByName(EditParagraphTool::kName));
    }
    void EditAll() { Choose(EditParagraphTool::kName, 1); }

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
        return At((top[0] + bottom[0]) / 2, (top[1] + bottom[1]) / 2, page);
    }

    void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Mouse(QEvent::MouseButtonPress, at, modifiers);
        Mouse(QEvent::MouseButtonRelease, at, modifiers);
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
        EXPECT_EQ(pelcaro_test::RunTool({"pdftotext", "-enc", "UTF-8", SavedPath(), "-"}, &text), 0);
        std::string flat;
        for (const char c : text)
            flat += (c == '\n' || c == '\f') ? ' ' : c;
        return flat;
    }
    int QpdfCheck() { return pelcaro_test::RunTool({"qpdf", "--check", SavedPath()}); }

    std::unique_ptr<ModuleInterface> editModule_;
};

}  // namespace edit_test
