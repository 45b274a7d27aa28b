// A running page view over a signed document, for the tests that edit and save one: the text
// selection module is installed (so that the Hand tool can be chosen again), and a document
// opens counted as signed, with no question asked yet.
#pragma once

#include <filesystem>

#include "app/annotations/tool_view_fixture.h"
#include "view/SelectTextModule.h"

namespace signed_view_test {

class SignedViewTest : public tool_test::ToolViewTest {
protected:
    void SetUp() override {
        ToolViewTest::SetUp();
        selectText_.SetHost(&services_.host);
        selectText_.Init();
    }
    void TearDown() override {
        services_.host.SetCurrentToolByName("Hand", 1);
        ToolViewTest::TearDown();
    }

    // Opens the file in the page view with the Hand tool.
    void OpenSignedFile(const std::filesystem::path& path) {
        services_.host.SetCurrentToolByName("Hand", 1);
        OpenFile(path);
        ASSERT_TRUE(document_ && document_->CheckSignaturesOnce()) << "the document counts as signed";
        services_.signedEditQuestions = 0;
        services_.signedEditCertification = -1;
        services_.rewriteQuestions = 0;
    }

    // A click on the page point selects what lies there; a drag from it then moves it by 40
    // pixels each way.
    void SelectAndMove(QPoint at) {
        Mouse(QEvent::MouseButtonPress, at);
        Mouse(QEvent::MouseButtonRelease, at);
        Drag({at, at + QPoint(20, 20), at + QPoint(40, 40)});
    }

    SelectTextModule selectText_;
};

}  // namespace signed_view_test
