// A loopback AI service with a request context pointed at it, a PDF file to upload, and the
// error outputs of the request under test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cloud/AiServiceContext.h"
#include "support/loopback_service.h"
#include "support/test_env.h"

class AiServiceFixture : public testing::Test {
protected:
    // A PDF of that name and content in a fresh folder.
    AiServiceFixture(const std::string& pdfName, const std::string& pdfBytes) {
        context.baseUrl = QString::fromStdString(service.BaseUrl()) + QStringLiteral("/api/v1");
        context.token = QStringLiteral("tok-a");
        folder = pelcaro_test::NewTempFolder("ai-service");
        pelcaro_test::WriteFile(folder / pdfName, pdfBytes);
        pdf = QString::fromStdString((folder / pdfName).string());
    }
    static pelcaro_test::Reply Json(int status, const std::string& body) {
        return pelcaro_test::Reply{status, "application/json", body};
    }

    pelcaro_test::LoopbackService service;
    cloud::AiServiceContext context;
    std::filesystem::path folder;
    QString pdf;
    QString text;
    int kind = -1;
};
