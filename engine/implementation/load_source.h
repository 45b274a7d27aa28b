// What a document was loaded from, to tell whether a later load reads the same bytes.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>

namespace pdsdk {

// A file by its path and by what the system says of the file there (a file replaced,
// written to or touched since differs). Memory, a source that could not be examined, or a
// file changed in the last seconds equals none.
class LoadSource {
public:
    static LoadSource OfFile(const std::string& path);
    static LoadSource OfMemory();

    bool SameAs(const LoadSource& other) const;

private:
    bool known_ = false;
    std::string path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    off_t size_ = 0;
    timespec modified_{};
    timespec changed_{};
};

}  // namespace pdsdk
