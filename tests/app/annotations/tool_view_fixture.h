// A running page view with the annotation module, for the tests of the creation tools: a copy
// of a corpus document is opened, the user's mouse is sent to the view, and the saved file is
// described by qpdf.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "annotations/AnnotationModule.h"
#include "app/view/view_test_support.h"
#include "base/host/ToolInterface.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "view/PdfView.h"

namespace tool_test {

// Document services whose page items are the view's.
class ToolViewServices final : public view_test::QuietServices {
public:
    PdfView* view = nullptr;
    // The answers to the question before the first edit of a signed document, in turn; yes
    // once they run out.
    std::deque<bool> signedEditAnswers;
    int signedEditQuestions = 0;
    // The certification the last question was asked for.
    int signedEditCertification = -1;

    bool ConfirmEditSignedDocument(int certification) override {
        ++signedEditQuestions;
        signedEditCertification = certification;
        return NextAnswer(signedEditAnswers, true);
    }

    // The answers to the question before a save that writes a signed document anew, in turn;
    // no once they run out.
    std::deque<bool> rewriteAnswers;
    int rewriteQuestions = 0;
    bool ConfirmRewriteSignedDocument(int) override {
        ++rewriteQuestions;
        return NextAnswer(rewriteAnswers, false);
    }

    // How often the document said what its steps can undo or redo changed.
    int undoStepChanges = 0;
    void UndoStepsChanged(PdfDocument*) override { ++undoStepChanges; }

    // Where Save As puts the document; empty: the user cancels.
    QString saveAsPath;
    QString AskSavePath(const QString&) override { return saveAsPath; }

    PageItemInterface* PageItem(PdfDocument*, int index) override {
        return view && index >= 0 && index < view->PageItemCount() ? view->GetPageItem(index) : nullptr;
    }
    PageItemInterface* CurrentPageItem(PdfDocument*, int* index) override {
        const int current = view ? std::max(view->CurrentPage(), 0) : -1;
        if (index)
            *index = current;
        return current >= 0 ? view->GetPageItem(current) : nullptr;
    }

private:
    // The first of the answers, taken out; whenEmpty once none is left.
    static bool NextAnswer(std::deque<bool>& answers, bool whenEmpty) {
        if (answers.empty())
            return whenEmpty;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class ToolViewTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    void SetUp() override {
        services_.host.InstallDefaultHandlers();
        module_.reset(CreateAnnotationToolModule(nullptr, &services_.host));
        module_->Init();
    }

    void TearDown() override {
        view_.reset();
        document_.reset();
    }

    // Opens a writable copy of the corpus file, in its own folder.
    std::filesystem::path Open(const char* corpusFile, const char* name) {
        folder_ = pelcaro_test::NewTempFolder("tools");
        const std::filesystem::path path = folder_ / name;
        pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / corpusFile, path);
        OpenFile(path);
        return path;
    }

    // Opens the file in a page view of its own, in place of any open before.
    void OpenFile(const std::filesystem::path& path) {
        view_.reset();
        document_ = view_test::OpenDocument(QString::fromStdString(path.string()), services_);
        EXPECT_TRUE(document_);
        if (!document_)
            return;
        view_ = std::make_unique<PdfView>(document_.get(), services_.host);
        services_.view = view_.get();
        view_->resize(QSize(800, 1000));
        view_->OnInitialUpdate();
        view_->grab();
    }

    ToolInterface* Tool(const char* name) { return services_.host.GetToolByName(name); }
    void Choose(const char* tool, int argument = 0) { services_.host.SetCurrentToolByName(tool, argument); }
    std::string Current() { return services_.host.GetCurrentTool()->GetName(); }

    PageViewItem* Item(int page = 0) { return view_->GetPageItem(page); }
    IPDF_AnnotList* List(int page = 0) { return Item(page)->GetPage()->GetAnnotList(); }
    // The annotations of the type on the page.
    std::vector<IPDF_Annot*> Made(int type, int page = 0) {
        std::vector<IPDF_Annot*> made;
        for (int i = 0; List(page) && i < List(page)->GetCount(); ++i) {
            if (List(page)->GetAnnot(i)->GetType() == type)
                made.push_back(List(page)->GetAnnot(i));
        }
        return made;
    }

    // A point of the page in view pixels.
    QPoint At(float x, float y, int page = 0) {
        const IntPoint p = Item(page)->PageToDevicePoint(FloatPoint{x, y});
        return QPoint(p.x, p.y);
    }

    // A press, a move with the button held, or a release.
    void Mouse(QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        Send(type, at, button, held, modifiers);
    }
    // The pointer moves without a button held.
    void Hover(QPoint at) { Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier); }

    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(type, QPointF(at), QPointF(view_->mapToGlobal(at)), button, held, modifiers);
        clock_ += 1000;
        event.setTimestamp(clock_);
        QCoreApplication::sendEvent(view_.get(), &event);
    }

    // Press at the first point, move through the others, release at the last.
    void Drag(const std::vector<QPoint>& path, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Mouse(QEvent::MouseButtonPress, path.front(), modifiers);
        for (size_t i = 1; i < path.size(); ++i)
            Mouse(QEvent::MouseMove, path[i], modifiers);
        Mouse(QEvent::MouseButtonRelease, path.back(), modifiers);
    }

    // The annotation's rectangle in view pixels.
    IntRect DeviceRect(IPDF_Annot* annotation, int page = 0) {
        const PageRect r = annotation->GetRect();
        return Item(page)->PageToDeviceRect(FloatRect{r.left, r.bottom, r.right, r.top});
    }

    // Saves the document and answers qpdf's JSON of the file.
    std::string SaveAndDescribe() {
        EXPECT_EQ(document_->Save(), 1);
        std::string json;
        EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--json=2", SavedPath()}, &json), 0);
        return json;
    }
    std::string SavedPath() { return QString::fromUtf16(document_->GetPathName()).toStdString(); }

    // The objects of qpdf's JSON, by their "obj:N 0 R" keys.
    static QJsonObject Objects(const std::string& json) {
        const QJsonArray qpdf = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object()["qpdf"].toArray();
        return qpdf.size() > 1 ? qpdf[1].toObject() : QJsonObject();
    }
    // The dictionary a value is or refers to.
    static QJsonObject Dict(const QJsonObject& objects, const QJsonValue& value) {
        if (value.isString())
            return objects["obj:" + value.toString()].toObject()["value"].toObject();
        return value.toObject();
    }
    // The dictionaries of the objects whose /Subtype is the name.
    static std::vector<QJsonObject> WithSubtype(const QJsonObject& objects, const char* subtype) {
        std::vector<QJsonObject> found;
        for (const QJsonValue& object : objects) {
            const QJsonObject value = object.toObject()["value"].toObject();
            if (value["/Subtype"].toString() == QLatin1String(subtype))
                found.push_back(value);
        }
        return found;
    }

    ToolViewServices services_;
    std::unique_ptr<ModuleInterface> module_;
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<PdfView> view_;
    std::filesystem::path folder_;
    ulong clock_ = 0;
};

}  // namespace tool_test
