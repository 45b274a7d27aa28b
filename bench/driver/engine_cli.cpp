// pelcaro_bench_cli: the engine's work as a user or a script would start it from the command
// line, one command a process, so that benches can time a whole process of ours beside the
// whole process of another tool. It reaches the engine only through its public interface.
//
//   pelcaro_bench_cli COMMAND ARGUMENTS...
//
// The commands are those of page_commands.h and save_commands.h. It exits with 0 when the
// work was done, 1 when it failed and 2 for a command it does not know.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "page_commands.h"
#include "pdsdk.h"
#include "save_commands.h"

namespace {

using Command = int (*)(const std::vector<std::string>&);

struct NamedCommand {
    const char* name;
    Command run;
};

constexpr NamedCommand kCommands[] = {
    {"render", bench_cli::RenderCommand},       {"text", bench_cli::TextCommand},
    {"rewrite", bench_cli::RewriteCommand},     {"encrypt", bench_cli::EncryptCommand},
    {"combine", bench_cli::CombineCommand},     {"optimize", bench_cli::OptimizeCommand},
    {"watermark", bench_cli::WatermarkCommand}, {"blank-watermark", bench_cli::BlankWatermarkCommand},
};

}  // namespace

int main(int argc, char** argv) {
    for (const NamedCommand& command : kCommands) {
        if (argc < 2 || std::strcmp(argv[1], command.name) != 0)
            continue;
        PDF_LoadSDK();
        const int status = command.run(std::vector<std::string>(argv + 2, argv + argc));
        PDF_UnLoadSDK();
        return status;
    }
    std::fprintf(stderr, "usage: %s COMMAND ARGUMENTS...; the commands:", argv[0]);
    for (const NamedCommand& command : kCommands)
        std::fprintf(stderr, " %s", command.name);
    std::fprintf(stderr, "\n");
    return 2;
}
