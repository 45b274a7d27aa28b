// Installs the sample in-process plugin ("sample") and the sample task plugin
// ("sample-task") into a plugins folder, signed by a test publisher that the current user's
// trust store is told to trust, so that the program can be tried with them by hand:
// install_sample_plugin <plugins folder>
// With --portable <folder>, it makes <folder>/center-task, a task plugin of the same publisher
// for a Plugin Center list to offer as a portable install.
// With --importable <folder>, it makes instead <folder>/import-task: a task plugin signed by
// a publisher nobody trusts yet, carrying its own key, for "Import local plugin...".
// With --hostile <plugins folder>, it installs instead "hostile-task", a task plugin of the
// same publisher whose settings form chooses how it passes the sandbox's limits: flooding its
// log, filling the disk, or never ending.
// The task plugins ask in their settings form whether to copy the document or write a report,
// and for a name to put in the report.
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include <json/value.h>

#include "plugins/PublisherTrustStore.h"
#include "plugins/RunRequirements.h"
#include "test_signer.h"

namespace {

Json::Value TaskSchema() {
    Json::Value schema(Json::objectValue);
    Json::Value& mode = schema["properties"]["mode"];
    mode["title"] = "What to do";
    mode["required"] = true;
    mode["default"] = "copy";
    Json::Value copy(Json::objectValue);
    copy["value"] = "copy";
    copy["title"] = "Copy the document";
    Json::Value report(Json::objectValue);
    report["value"] = "ok";
    report["title"] = "Write a short report";
    mode["enum"].append(copy);
    mode["enum"].append(report);
    Json::Value& author = schema["properties"]["author"];
    author["title"] = "Name in the report";
    return schema;
}

Json::Value HostileSchema() {
    Json::Value schema(Json::objectValue);
    Json::Value& mode = schema["properties"]["mode"];
    mode["title"] = "How to misbehave";
    mode["required"] = true;
    mode["default"] = "flood-log";
    for (const auto& [value, title] : {std::pair<const char*, const char*>{"flood-log", "Write 64 MiB to its log"},
                                       {"fill-disk", "Write up to 2 GiB to the disk"},
                                       {"sleep", "Never end"}}) {
        Json::Value choice(Json::objectValue);
        choice["value"] = value;
        choice["title"] = title;
        mode["enum"].append(choice);
    }
    return schema;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc == 3 && std::string(argv[1]) == "--importable") {
        const plugins_test::TestKey stranger(4);
        const fs::path folder = fs::path(argv[2]) / "import-task";
        fs::create_directories(folder / "bin");
        fs::copy_file(SAMPLE_TASK, folder / "bin/task", fs::copy_options::overwrite_existing);
        Json::Value manifest(Json::objectValue);
        manifest["id"] = "import-task";
        manifest["version"] = "1.0";
        manifest["class"] = "B";
        manifest["entry"]["exe"] = "bin/task";
        manifest["permissions"].append("read_input");
        manifest["publisher"]["id"] = "sample-publisher";
        manifest["publisher"]["public_key"] = stranger.PublicKeyText();
        manifest["settings_schema"] = TaskSchema();
        plugins_test::WriteSignedManifest(folder, stranger, manifest, {"bin/task"});
        return 0;
    }
    const bool portable = argc == 3 && std::string(argv[1]) == "--portable";
    const bool hostile = argc == 3 && std::string(argv[1]) == "--hostile";
    if (argc != 2 && !portable && !hostile) {
        std::fprintf(
            stderr,
            "usage: %s <plugins folder> | --importable <folder> | --portable <folder> | --hostile <plugins folder>\n",
            argv[0]);
        return 2;
    }
    const fs::path parent = argv[argc - 1];
    const plugins_test::TestKey publisher(2);
    const auto install = [&](const std::string& id, const char* pluginClass, const fs::path& program,
                             const std::string& entry) {
        const fs::path folder = parent / id;
        fs::create_directories((folder / entry).parent_path());
        fs::copy_file(program, folder / entry, fs::copy_options::overwrite_existing);
        Json::Value manifest(Json::objectValue);
        manifest["id"] = id;
        manifest["version"] = "1.0";
        manifest["class"] = pluginClass;
        manifest["build_signature"] = plugins::kHostBuildSignature;
        manifest["entry"][std::string(pluginClass) == "A" ? "dll" : "exe"] = entry;
        if (std::string(pluginClass) == "B")
            manifest["settings_schema"] = id == "hostile-task" ? HostileSchema() : TaskSchema();
        plugins_test::WriteSignedManifest(folder, publisher, manifest, {entry});
    };
    if (portable) {
        install("center-task", "B", SAMPLE_TASK, "bin/task");
        return 0;
    }
    if (hostile) {
        install("hostile-task", "B", SAMPLE_TASK, "bin/task");
    } else {
        install("sample", "A", fs::path(SAMPLE_PLUGIN_DIR) / "sample_plugin_0.so", "bin/sample.so");
        install("sample-task", "B", SAMPLE_TASK, "bin/task");
    }
    std::string message;
    if (!plugins::AddUserPublisher(plugins::UserTrustStore(), publisher.KeyId(), publisher.PublicKeyText(), "",
                                   message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    return 0;
}
