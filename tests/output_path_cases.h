// The places an output file's path may lead, each with what must become of
// the bytes written there: one table for the output files' own tests and for
// the runner's, which writes its files through them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "test_support.h"

namespace output_paths {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as given. The temporary stream closes at the end of the statement,
// so the file is complete before the next step of a case.
inline void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Run prepare first, write to the path it returns, then run check with the same dir, since check
// looks for what prepare made there.
struct PathCase {
    const char* what;
    // An absolute result such as "/dev/null" still works when joined to dir, because the path
    // operator / drops the left side then.
    std::function<std::string(const fs::path& dir)> prepare;  // makes the place, gives the path
    int exitStatus;
    const char* reason;                                        // for exit 1
    // reference is the full content expected; the cases that must fail ignore it and check that
    // the place was left as it was.
    std::function<void(const fs::path& dir, const std::string& reference)> check;
};

// The paths are relative to the folder the case is made in.
inline const std::vector<PathCase>& pathCases() {
    // Built once, on the first call. Each case needs a fresh folder: create_symlink, for one,
    // throws if the link is already there.
    static const std::vector<PathCase> cases = {
        {"a new file", [](const fs::path&) { return "new.json"; }, 0, "",
         [](const fs::path& dir, const std::string& reference) {
             EXPECT_EQ(fileBytes(dir / "new.json"), reference);
         }},
        {"an existing file, which keeps its permissions",
         [](const fs::path& dir) {
             writeText(dir / "old.json", "old");
             // With the common umask 022 a newly made file gets 0644, so 0640 shows whether the
             // old file's mode was kept.
             fs::permissions(dir / "old.json", fs::perms(0640));
             return "old.json";
         },
         0, "",
         [](const fs::path& dir, const std::string& reference) {
             EXPECT_EQ(fileBytes(dir / "old.json"), reference);
             EXPECT_EQ(fs::status(dir / "old.json").permissions(), fs::perms(0640));
         }},
        {"a symbolic link, whose target takes the bytes",
         [](const fs::path& dir) {
             fs::create_directory(dir / "real");
             writeText(dir / "real/target.json", "old");
             // A relative target is resolved from the link's own folder, not the working
             // directory.
             fs::create_symlink("real/target.json", dir / "link.json");
             return "link.json";
         },
         0, "",
         [](const fs::path& dir, const std::string& reference) {
             // is_symlink does not follow the link, so this fails if a regular file took its
             // place, which reading the bytes through link.json would not show.
             EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
             EXPECT_EQ(fileBytes(dir / "real/target.json"), reference);
         }},
        {"a symbolic link to a new file",
         [](const fs::path& dir) {
             // The target need not exist; until it is written, fs::exists on the link gives false.
             fs::create_symlink("made.json", dir / "dangling.json");
             return "dangling.json";
         },
         0, "",
         [](const fs::path& dir, const std::string& reference) {
             EXPECT_TRUE(fs::is_symlink(dir / "dangling.json"));
             EXPECT_EQ(fileBytes(dir / "made.json"), reference);
         }},
        {"a character device that takes the bytes", [](const fs::path&) { return "/dev/null"; }, 0, "",
         [](const fs::path&, const std::string&) { EXPECT_TRUE(fs::is_character_file("/dev/null")); }},
        {"a full device", [](const fs::path&) { return "/dev/full"; }, 1, "No space left on device",
         [](const fs::path&, const std::string&) { EXPECT_TRUE(fs::is_character_file("/dev/full")); }},
        {"a folder",
         [](const fs::path& dir) {
             // Left empty so that the check also notices a stray file made inside.
             fs::create_directory(dir / "folder");
             return "folder";
         },
         1, "Is a directory",
         [](const fs::path& dir, const std::string&) { EXPECT_TRUE(fs::is_empty(dir / "folder")); }},
        {"a path under a regular file",
         [](const fs::path& dir) {
             // A regular file as parent gives a different error from the missing parent in the
             // last case.
             writeText(dir / "plain", "plain");
             return "plain/state.json";
         },
         1, "Not a directory",
         [](const fs::path& dir, const std::string&) { EXPECT_EQ(fileBytes(dir / "plain"), "plain"); }},
        {"a name as long as a name may be",
         [](const fs::path&) { return std::string(255, 'n'); }, 0, "",
         [](const fs::path& dir, const std::string& reference) {
             // 255 bytes is the usual Linux limit for one name, so even a four-letter suffix for a
             // temporary file, 259 in all, would be refused.
             EXPECT_EQ(fileBytes(dir / std::string(255, 'n')), reference);
         }},
        {"a missing folder", [](const fs::path&) { return "missing/state.json"; }, 1, "No such file or directory",
         [](const fs::path& dir, const std::string&) { EXPECT_FALSE(fs::exists(dir / "missing")); }},
    };
    return cases;
}

}  // namespace output_paths
