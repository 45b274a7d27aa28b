// What the password tests share: a QApplication with the light theme, protected copies of a
// corpus file made by qpdf, engine documents loaded with a password, and a way to answer the
// modal dialog that opens next.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "app/ui/qt_app.h"
#include "pdsdk.h"
#include "support/when_dialog_shows.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "ui/ThemeManager.h"

namespace security_test {

struct DocumentRelease {
    void operator()(IPDF_Document* document) const {
        document->Close(0);
        PDSDK_ReleaseDocument(document);
    }
};
using DocumentPtr = std::unique_ptr<IPDF_Document, DocumentRelease>;

inline std::filesystem::path PlainFile() { return pelcaro_test::TestDataDir() / "minimal-document.pdf"; }

// A copy of the plain file protected by qpdf: `keyBits` 40, 128 or 256 (AES for 256), with
// qpdf's restrictions (such as "--assemble=n"); without any, every right is granted.
inline std::filesystem::path ProtectedCopy(const std::string& user, const std::string& owner, int keyBits,
                                           const std::string& name, const std::vector<std::string>& restrictions = {}) {
    const std::filesystem::path folder = pelcaro_test::NewTempFolder("protected");
    const std::filesystem::path out = folder / name;
    std::vector<std::string> command = {"qpdf", "--encrypt", user, owner, std::to_string(keyBits)};
    if (keyBits == 128)
        command.push_back("--use-aes=y");
    command.insert(command.end(), restrictions.begin(), restrictions.end());
    command.insert(command.end(), {"--", PlainFile().string(), out.string()});
    EXPECT_EQ(pelcaro_test::RunTool(command), 0) << out;
    return out;
}

// Loads the file, with the password when it needs one; null when it does not load.
inline DocumentPtr Load(const std::filesystem::path& file, const char* password = nullptr) {
    DocumentPtr document(PDSDK_NewDocument());
    const std::u16string path = QString::fromStdString(file.string()).toStdU16String();
    int result = document->LoadFromFileW(path.c_str(), 0);
    if (result == kLoadPassword && password) {
        document->SetPassword(password);
        result = document->LoadFromFileW(path.c_str(), 0);
    }
    return result == kLoadSuccess ? std::move(document) : nullptr;
}

class SecurityTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        ThemeManager* theme = ThemeManager::GetInstance();
        theme->InitMetricsAndFonts();
        theme->ApplyTheme(0, ThemeManager::kLightMode, false, false);
    }
    void TearDown() override { ThemeManager::DestroyInstance(); }
};

using pelcaro_test::WhenModal;

}  // namespace security_test
