// Makes a folder unwritable for as long as the object lives, for root too (immutable flag).
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/test_env.h"
#include "support/tool_run.h"

class UnwritableFolder {
public:
    explicit UnwritableFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        usesFlag_ = getuid() == 0;
        ok_ = usesFlag_ ? pelcaro_test::RunTool({"chattr", "+i", folder_.string()}) == 0
                        : chmod(folder_.c_str(), 0555) == 0;
    }
    ~UnwritableFolder() {
        if (usesFlag_)
            pelcaro_test::RunTool({"chattr", "-i", folder_.string()});
        else
            chmod(folder_.c_str(), 0755);
    }
    bool ok() const { return ok_; }

private:
    std::filesystem::path folder_;
    bool usesFlag_ = false;
    bool ok_ = false;
};
