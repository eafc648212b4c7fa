// A fresh folder under the test temp dir, removed (permissions restored first) at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = ::testing::TempDir() + "brimvale-XXXXXX";
        // mkdtemp replaces the X's in the buffer it is given, so the buffer must be writable and
        // holds the real path afterwards.
        char* made = mkdtemp(pattern.data());
        if (!made) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path_ = pattern;
    }
    ~ScratchDir() {
        namespace fs = std::filesystem;
        std::error_code ec;
        // Comes first, as a locked root could not be listed. The walk then unlocks each entry
        // before stepping into it, and errors land in ec instead of being thrown from a
        // destructor.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace testsupport
