// The shared library's surface, engine start and stop, hashes and ciphers.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "pdsdk.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

// Compares the symbols the built library defines with kExports and with the names its public
// headers declare, so the three lists must agree. The other tests call exported functions
// directly: starting and stopping the engine, then hashes and ciphers checked against known
// results. Those results are written as hex text, which the two helpers convert to and from bytes.
std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    // Takes two digits at a time; a last digit without a partner is skipped, so "abc" gives the
    // single byte 0xab.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Writes the high four bits first and uses lower-case digits, because the result is compared as
// text with the expected strings: 0xd3 becomes "d3".
std::string ToHex(const uint8_t* data, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

// Every function the library defines for its callers, and nothing else.
const std::set<std::string> kExports = {
    "PDF_LoadSDK",
    "PDF_UnLoadSDK",
    "PDSDK_SetSysCallbacks",
    "PDSDK_SetExtFontMapper",
    "PDSDK_Log",
    "PDSDK_SetLogPath",
    "PDSDK_UseOwnThreadContext",
    "PDSDK_GetMemoryInUse",
    "PDSDK_ReleaseUnusedMemory",
    "PDSDK_PageHasObjectsInUse",
    "PDSDK_NewDocument",
    "PDSDK_ReleaseDocument",
    "PDSDK_ClonePageHandler",
    "PDSDK_CopyPageHandler",
    "PDSDK_DestroyPageHandlerClone",
    "PDSDK_NewMatrix",
    "PDSDK_NewDIBitmap",
    "PDSDK_LoadDIBitmap",
    "PDSDK_NewRenderContext",
    "PDSDK_NewProgressiveRenderer",
    "PDSDK_CreateFxgeDevice",
    "PDSDK_CreateWindowsDevice",
    "PDSDK_NewViewer",
    "PDSDK_ViewerForgetPage",
    "PDSDK_NewFormFillEnvironment",
    "PDSDK_ParseXmlFromBuf",
    "PDSDK_NewXmlElement",
    "PDSDK_NewPageObjectFromXML",
    "PDSDK_NewAndroidFontEnum",
    "PDSDK_NewAnnotFromXML",
    "PDSDK_CreateAttachmentMgr",
    "PDSDK_AddRichMediaAnnot",
    "PDSDK_SetRichMediaPoster",
    "PDSDK_GetRichMediaInfo",
    "PDSDK_GetRichMediaData",
    "PDSDK_ReleaseFreeTextState",
    "PDSDK_GetFreeTextFrameColor",
    "PDSDK_SetFreeTextFrameColor",
    "PDSDK_CreateLogicalStructAnalyser",
    "PDSDK_ReleaseParagraphBlock",
    "PDSDK_CreateParaUndoItem",
    "PDSDK_CreateFapiaoRecg",
    "PDSDK_MD5",
    "PDSDK_SHA256",
    "PDSDK_ArcFourCryptBlock",
    "PDSDK_AESEncrypt",
    "PDSDK_AESDecrypt",
    "PDSDK_NewCreator",
    "PDSDK_GetDocumentKeywords",
    "PDSDK_WasDocumentRepaired",
    "PDSDK_DeferPageTreeCheck",
    "PDSDK_FinishPageTreeCheck",
    "PDSDK_CountLayers",
    "PDSDK_GetLayerName",
    "PDSDK_IsLayerVisible",
    "PDSDK_SetLayerVisible",
    "PDSDK_CreateSigner",
    "PDSDK_NewOptimizer",
    "PDSDK_NewPDFCombinner",
    "PDSDK_CreatePhotoBookCreator",
    "PDSDK_PhotoBookCell",
    "PDSDK_PhotoBookFit",
    "PDSDK_AddUnicodeFont",
    "PDSDK_SubsetUnicodeFont",
};

// The names of the dynamic symbols the library defines.
std::set<std::string> DefinedSymbols(const std::filesystem::path& library) {
    std::string output;
    // Lists the dynamic symbol table; --defined-only leaves out the symbols that the library
    // itself takes from other libraries.
    EXPECT_EQ(pelcaro_test::RunTool({"nm", "-D", "--defined-only", library.string()}, &output), 0);
    std::set<std::string> names;
    std::istringstream lines(output);
    std::string line;
    // The name follows the last space, so a line ending in " T PDSDK_MD5" gives "PDSDK_MD5".
    // Without a space, rfind returns npos, adding 1 wraps to 0, and the whole line is taken.
    while (std::getline(lines, line))
        if (!line.empty())
            names.insert(line.substr(line.rfind(' ') + 1));
    return names;
}

// The names declared as exports in a public header.
std::set<std::string> DeclaredExports(const std::filesystem::path& header) {
    // The part between the macro and the name may not cross a ";" or "(", which keeps a match
    // inside one declaration, though it may span several lines. The name is the captured group,
    // directly before the opening bracket.
    static const std::regex kDeclaration(R"(PDSDK_EXPORT[^;(]*\b((?:PDF|PDSDK)_\w+)\()");
    // Matches point into this string, so it has to be a named variable that outlives the loop.
    const std::string text = pelcaro_test::ReadFile(header);
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kDeclaration); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

}  // namespace

// Compares whole sets, so a missing function fails just as an extra one does. A new export has to
// be added to kExports and to one of the headers read below.
TEST(ExportSurface, SharedLibraryExportsExactlyTheEngineFunctions) {
    EXPECT_EQ(DefinedSymbols(pelcaro_test::BinaryDir() / "engine" / "libPelcaroCore.so"), kExports);
}

TEST(ExportSurface, HeadersDeclareOnlyWhatTheLibraryDefines) {
    const std::filesystem::path include = pelcaro_test::SourceDir() / "engine" / "include";
    // A name declared in two headers counts once, since merge leaves duplicates behind. A function
    // in kExports that none of these five headers declares also fails the test.
    std::set<std::string> declared = DeclaredExports(include / "pdsdk.h");
    declared.merge(DeclaredExports(include / "pdsdk_document_queries.h"));
    declared.merge(DeclaredExports(include / "pdsdk_unicode_fonts.h"));
    declared.merge(DeclaredExports(include / "pdsdk_freetext_frame.h"));
    declared.merge(DeclaredExports(include / "pdsdk_memory.h"));
    EXPECT_EQ(declared, kExports);
}

TEST(EngineLifecycle, StartsOnceAndStartsAfreshAfterStop) {
    PDF_UnLoadSDK();  // stopping a stopped engine does nothing
    EXPECT_EQ(PDF_LoadSDK(), 1);
    // Starting a running engine also reports success, and starts are not paired with stops here:
    // one stop follows two starts.
    EXPECT_EQ(PDF_LoadSDK(), 1);
    PDF_UnLoadSDK();
    EXPECT_EQ(PDF_LoadSDK(), 1);
    // Making a document with pages shows that the restarted engine works, beyond returning 1.
    IPDF_Document* document = PDSDK_NewDocument();
    EXPECT_EQ(document->CreateNew(100, 100, 2), 1);
    EXPECT_EQ(document->GetPageCount(), 2);
    PDSDK_ReleaseDocument(document);
    // Releasing null is allowed. From here on nothing is checked except that the calls return,
    // even for a log path in a folder that does not exist. The engine stays started when the test
    // ends.
    PDSDK_ReleaseDocument(nullptr);
    PDSDK_Log("ignored %d", 1);
    PDSDK_SetLogPath("/nonexistent/ignored");
}

TEST(Hashes, KnownVectors) {
    struct Case {
        std::string input;
        std::string md5;
        std::string sha256;
    };
    // The empty input covers a length of 0.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const Case& c : cases) {
        uint8_t md5[16];
        uint8_t sha[32];
        PDSDK_MD5(reinterpret_cast<const uint8_t*>(c.input.data()), static_cast<uint32_t>(c.input.size()), md5);
        PDSDK_SHA256(reinterpret_cast<const uint8_t*>(c.input.data()), static_cast<uint32_t>(c.input.size()), sha);
        EXPECT_EQ(ToHex(md5, 16), c.md5) << c.input;
        EXPECT_EQ(ToHex(sha, 32), c.sha256) << c.input;
    }
}

TEST(Ciphers, ArcFourKnownVectorAndRoundTrip) {
    std::string data = "Plaintext";
    const std::string key = "Key";
    auto* bytes = reinterpret_cast<uint8_t*>(data.data());
    // Works in place: the encrypted bytes replace the text inside the string, so the second call
    // needs no other buffer.
    PDSDK_ArcFourCryptBlock(bytes, 9, reinterpret_cast<const uint8_t*>(key.data()), 3);
    EXPECT_EQ(ToHex(bytes, 9), "bbf316e8d940af0ad3");
    // The key schedule starts afresh on every call, so the same call decrypts.
    PDSDK_ArcFourCryptBlock(bytes, 9, reinterpret_cast<const uint8_t*>(key.data()), 3);
    EXPECT_EQ(data, "Plaintext");
}

TEST(Ciphers, AesCbcKnownVectors) {
    struct Case {
        std::string key;
        std::string ciphertext;
    };
    const std::string iv = "000102030405060708090a0b0c0d0e0f";
    // These 64 hex digits are 32 bytes, two AES blocks, so the second block also checks that each
    // block is chained to the one before.
    const std::string plaintext = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51";
    // The keys are 16, 24 and 32 bytes long, one for each AES key size.
    const Case cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"},
        {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
         "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"},
    };
    for (const Case& c : cases) {
        const auto key = FromHex(c.key);
        const auto ivBytes = FromHex(iv);
        const auto input = FromHex(plaintext);
        std::vector<uint8_t> state(1008);
        std::vector<uint8_t> encrypted(input.size());
        std::vector<uint8_t> decrypted(input.size());
        PDSDK_AESEncrypt(state.data(), 16, key.data(), static_cast<uint32_t>(key.size()), ivBytes.data(),
                         encrypted.data(), input.data(), static_cast<uint32_t>(input.size()));
        // Each hex digit of the key holds 4 bits, so 32 digits are labelled as 128 bits.
        EXPECT_EQ(ToHex(encrypted.data(), encrypted.size()), c.ciphertext) << c.key.size() * 4 << " bits";
        // Reuses the state buffer left by the encryption, so decryption has to set up its own key
        // schedule in it.
        PDSDK_AESDecrypt(state.data(), 16, key.data(), static_cast<uint32_t>(key.size()), ivBytes.data(),
                         decrypted.data(), encrypted.data(), static_cast<uint32_t>(encrypted.size()));
        EXPECT_EQ(decrypted, input);
    }
}

TEST(Ciphers, AesRefusesPartialBlocksAndBadKeys) {
    std::vector<uint8_t> state(1008), key(16, 1), iv(16, 2), input(20, 3), output(20, 0xEE);
    // 20 bytes are one full block and 4 more. The call writes nothing at all, not even the full
    // block, so the 0xEE filling survives.
    PDSDK_AESEncrypt(state.data(), 16, key.data(), 16, iv.data(), output.data(), input.data(), 20);
    EXPECT_EQ(output, std::vector<uint8_t>(20, 0xEE));
    // The data length is valid this time, so the 15-byte key is the only reason left to refuse.
    PDSDK_AESEncrypt(state.data(), 16, key.data(), 15, iv.data(), output.data(), input.data(), 16);
    EXPECT_EQ(output, std::vector<uint8_t>(20, 0xEE));
}
