// Every page of the corpus, none of them an invoice, is read without a fault and yields
// nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "invoice_fixtures.h"
#include "pdsdk.h"
#include "support/test_env.h"

TEST(InvoiceCorpus, PagesThatAreNoInvoicesYieldEmptyFields) {
    PELCARO_REQUIRE_CORPUS();
    // One recogniser serves all the pages, so whatever it kept from an earlier page would show up
    // in a later one's fields.
    pelcaro_test::Released<IPDF_InvoiceRecognizer> recognizer(PDSDK_CreateFapiaoRecg());
    int pages = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(pelcaro_test::CorpusDir())) {
        if (entry.path().extension() != ".pdf")
            continue;
        SCOPED_TRACE(entry.path().string());
        pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
        int result = document->LoadFromFile(entry.path().string().c_str(), 0);
        // The first attempt only finds out that a password is needed. The same document then gets
        // it and loads the file again.
        if (result == kLoadPassword) {
            document->SetPassword("openpassword");  // the password-protected sample's
            result = document->LoadFromFile(entry.path().string().c_str(), 0);
        }
        // A file that still does not load ends the whole test, and the trace names it.
        ASSERT_EQ(result, kLoadSuccess);
        for (int index = 0; index < document->GetPageCount(); ++index) {
            SCOPED_TRACE(index);
            pelcaro_test::Released<IPDF_Page> page(document->LoadPage(index));
            ASSERT_NE(page, nullptr);
            // The content is parsed before the recogniser is given the page.
            page->ParseContent();
            recognizer->Recognize(page.get());
            ++pages;
            // The item getters are asked for entry 0 although the list is empty; that must give an
            // empty text or zero.
            for (const char16_t* text :
                 {recognizer->GetField0Text(), recognizer->GetField1Text(), recognizer->GetField2Text(),
                  recognizer->GetField5Text(), recognizer->GetField6Text(), recognizer->GetField8Text(),
                  recognizer->GetField9Text(), recognizer->GetField19Value(), recognizer->GetField10Item(0),
                  recognizer->GetField11Item(0), recognizer->GetField12Item(0)})
                EXPECT_EQ(invoice_test::Utf8(text), "");
            EXPECT_EQ(recognizer->GetField10Count(), 0);
            EXPECT_EQ(recognizer->GetField13Integer(0), 0);
            EXPECT_EQ(recognizer->GetField15Number(0), 0);
            EXPECT_EQ(recognizer->GetField18Number(), 0);
            EXPECT_EQ(recognizer->GetField18Number2(), 0);
            EXPECT_EQ(recognizer->GetField20Number(), 0);
        }
    }
    // Keeps the test from passing without having read anything, for example when the corpus folder
    // holds no PDF files.
    EXPECT_GT(pages, 100);
}
