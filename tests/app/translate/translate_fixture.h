// A loopback service that plays the web service's translation and chat, with the program's
// API client pointed at it, and the hub whose AI service the requests go through.
#pragma once

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "cloud/ServiceHub.h"
#include "support/loopback_service.h"

class TranslateFixture : public testing::Test {
protected:
    TranslateFixture();
    ~TranslateFixture() override;

    // Every "/translate" request is answered by the function of the request's "text".
    void AnswerTranslations(std::function<std::string(const std::string& text)> answer);
    // Every "/translate" request is refused with that status and message.
    void RefuseTranslations(int status, const std::string& message);
    // The "text", "target_lang" and "mode" of the last "/translate" request.
    std::string SentField(const std::string& field) const;

    IAiService& Ai() { return *hub->GetAiService(); }

    pelcaro_test::LoopbackService service;
    std::unique_ptr<ServiceHub> hub;
};

// pdftotext -bbox-layout of one page: the words with their boxes, top to bottom.
struct PlacedWord {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // y down from the page's top
};
std::vector<PlacedWord> WordsOnPage(const std::filesystem::path& pdf, int page = 1);
// The page's words joined by spaces.
std::string PageWords(const std::filesystem::path& pdf, int page = 1);
