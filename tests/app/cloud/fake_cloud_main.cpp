// pelcaro_fake_cloud: the cloud file service and its object storage on loopback, as a
// program of its own, for trying the home page's cloud list in a running program.
//
//   pelcaro_fake_cloud [--account EMAIL:PASSWORD] [--convert RESULT] [--upload-delay MS] [--ai]
//                      [--translate] TOKEN SETTINGS_OUT [FILE...]
//
// Serves until it is stopped, with each FILE stored as a cloud file. SETTINGS_OUT receives
// the [Cloud] lines of Pelcaro.conf that point the program at the service. With an account,
// signing in with that e-mail address and password hands out TOKEN. With --convert, every
// conversion job runs a few polls and then serves RESULT's bytes as its result. With
// --upload-delay, the conversion's upload and the storage's uploads are answered after MS
// milliseconds. With --ai, the AI service's document sessions answer every question with a
// short formatted answer, streamed. With --translate, every text translation is answered at
// once with the text in capitals, and its text is printed.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "fake_ai_service.h"
#include "fake_cloud_files.h"
#include "support/fake_conversion.h"
#include "support/fake_translation.h"
#include "support/loopback_service.h"

namespace {

volatile std::sig_atomic_t stopped = 0;

void Stop(int) { stopped = 1; }

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    std::string account;
    std::string convertResult;
    long uploadDelayMs = 0;
    bool ai = false;
    bool translate = false;
    while (argc > 2 && std::string(argv[1]).rfind("--", 0) == 0) {
        const std::string option = argv[1];
        if (option == "--ai" || option == "--translate") {
            (option == "--ai" ? ai : translate) = true;
            --argc;
            ++argv;
            continue;
        }
        if (option == "--account")
            account = argv[2];
        else if (option == "--convert")
            convertResult = argv[2];
        else if (option == "--upload-delay")
            uploadDelayMs = std::atol(argv[2]);
        else
            break;
        argc -= 2;
        argv += 2;
    }
    const size_t colon = account.find(':');
    if (argc < 3 || (!account.empty() && colon == std::string::npos)) {
        std::fprintf(stderr,
                     "usage: pelcaro_fake_cloud [--account EMAIL:PASSWORD] [--convert RESULT] [--upload-delay MS] "
                     "[--ai] [--translate] TOKEN SETTINGS_OUT [FILE...]\n");
        return 2;
    }
    pelcaro_test::LoopbackService service;
    pelcaro_test::LoopbackService storage;
    pelcaro_test::FakeCloudFiles files(service, storage, argv[1]);
    if (!account.empty())
        files.SetAccount(account.substr(0, colon), account.substr(colon + 1));
    for (int i = 3; i < argc; ++i)
        files.AddFile(BaseName(argv[i]), ReadFile(argv[i]));
    files.SetUploadDelay(std::chrono::milliseconds(uploadDelayMs));
    pelcaro_test::FakeConversion conversion(service, argv[1]);
    std::unique_ptr<pelcaro_test::FakeAiService> assistant;
    if (ai)
        assistant = std::make_unique<pelcaro_test::FakeAiService>(service);
    std::unique_ptr<pelcaro_test::FakeTranslation> translator;
    if (translate)
        translator = std::make_unique<pelcaro_test::FakeTranslation>(service);
    if (!convertResult.empty()) {
        pelcaro_test::FakeConversion::Script script;
        script.runningPolls = 3;
        script.resultName = BaseName(convertResult);
        script.resultBytes = ReadFile(convertResult.c_str());
        script.uploadDelay = std::chrono::milliseconds(uploadDelayMs);
        conversion.SetScript(script);
    }
    {
        std::ofstream out(argv[2]);
        out << "[Cloud]\n"
            << "ServiceBaseUrl=" << service.BaseUrl() << "\n"
            << "FileBaseUrl=" << service.BaseUrl() << "\n"
            << "StorageHosts=127.0.0.1:" << storage.Port() << "\n";
        if (!out)
            return 1;
    }
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    std::printf("serving on %s (storage %s)\n", service.BaseUrl().c_str(), storage.BaseUrl().c_str());
    std::fflush(stdout);
    while (!stopped)
        sleep(1);
    for (const auto& [id, file] : files.Files())
        std::printf("%s %s %zu bytes\n", id.c_str(), file.name.c_str(), file.bytes.size());
    if (translator)
        for (const std::string& text : translator->Texts())
            std::printf("translate %s\n", text.c_str());
    for (const auto& upload : conversion.Uploads())
        std::printf("converted %s with %s, %zu bytes\n", upload.fileName.c_str(), upload.tool.c_str(),
                    upload.bytes.size());
    return 0;
}
