// A fresh temporary folder of a test's own (mkdtemp: a new unique name each time), removed
// with everything in it when the test ends. Tests never share a folder by name, so ctest can
// run any two tests at once, and two checkouts on one machine never meet.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace lumo::test {

class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::path(::testing::TempDir()) / "lumo-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // A test may have taken the owner's rights away; give them back so all goes.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path, as a text.
    const std::string& path() const { return path_; }
    // The folder's path, as a path.
    std::filesystem::path folder() const { return path_; }
    // The path of `name` inside the folder.
    std::string at(const std::string& name) const { return path_ + "/" + name; }
    std::filesystem::path operator/(const std::string& name) const { return folder() / name; }

  private:
    std::string path_;
};

}  // namespace lumo::test

namespace lumo::test {

// A fresh folder (a new TempFolder) that lives until the running test ends: for helpers that
// hand a folder's path to a test rather than an object it keeps.
std::filesystem::path scratch_folder();

}  // namespace lumo::test
