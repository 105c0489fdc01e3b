// Output files: written whole through a temporary file and a rename where a
// file may be replaced, directly where not; every failure told with the path
// and the system's reason; lines on disk as soon as written.
#include "files/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "output_path_cases.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

fs::path freshDir(const char* name) {
    const fs::path dir = scratchDir() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Every place a path may lead, as the runner's files meet them too: the bytes
// land where the path leads, or the path and the reason are told and nothing
// is replaced.
TEST(OutputFile, AWholeFileLandsWhereThePathLeadsOrIsRefusedWithTheReason) {
    const std::string bytes = "{\"players\": []}\n";
    int n = 0;
    for (const output_paths::PathCase& c : output_paths::pathCases()) {
        SCOPED_TRACE(c.what);
        const fs::path dir = freshDir(("case" + std::to_string(++n)).c_str());
        const std::string path = c.prepare(dir);
        const std::string full = path.starts_with('/') ? path : (dir / path).string();
        std::string error;
        EXPECT_EQ(writeWholeFile(full, bytes, error), c.exitStatus == 0) << error;
        if (c.exitStatus != 0) {
            EXPECT_EQ(error, "cannot write " + full + ": " + c.reason);
        }
        c.check(dir, bytes);
    }
}

TEST(OutputFile, AWholeFileLeavesNoTemporaryFileAndHasTheUsualPermissions) {
    const fs::path dir = freshDir("whole");
    const mode_t mask = umask(022);
    std::string error;
    ASSERT_TRUE(writeWholeFile(dir / "new.json", "first", error)) << error;
    ASSERT_TRUE(writeWholeFile(dir / "new.json", "second", error)) << error;
    EXPECT_EQ(fileBytes(dir / "new.json"), "second");
    // Only the file written: no temporary file is left.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1);
    // A written file has the usual permissions, not the temporary file's.
    EXPECT_EQ(fs::status(dir / "new.json").permissions(), static_cast<fs::perms>(0644));
    umask(mask);
}

TEST(OutputFile, ADeviceOrAPipeIsWrittenDirectlyNeverReplaced) {
    std::string error;
    ASSERT_TRUE(writeWholeFile("/dev/null", "nothing", error)) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    const fs::path pipe = freshDir("pipe") / "fifo";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string read;
    std::thread reader([&] { read = fileBytes(pipe); });
    EXPECT_TRUE(writeWholeFile(pipe, "down the pipe", error)) << error;
    reader.join();
    EXPECT_EQ(read, "down the pipe");
    EXPECT_TRUE(fs::is_fifo(pipe));
}

// A file written line by line is refused where a whole one is, in the same words.
TEST(OutputFile, ALineFileIsRefusedWhereAWholeFileIsWithTheSameReason) {
    int n = 0;
    for (const output_paths::PathCase& c : output_paths::pathCases()) {
        if (c.exitStatus == 0) continue;
        SCOPED_TRACE(c.what);
        const fs::path dir = freshDir(("line-case" + std::to_string(++n)).c_str());
        const std::string path = c.prepare(dir);
        const std::string full = path.starts_with('/') ? path : (dir / path).string();
        LineFile lines;
        std::string error;
        EXPECT_FALSE(lines.open(full, error) && lines.writeLine("a line", error));
        EXPECT_EQ(error, "cannot write " + full + ": " + c.reason);
    }
}

TEST(OutputFile, EachLineIsOnDiskAsSoonAsWritten) {
    const fs::path path = freshDir("lines") / "recording";
    std::ofstream(path) << "an old recording\n";
    LineFile lines;
    std::string error;
    ASSERT_TRUE(lines.open(path, error)) << error;
    // Opened, it is as it was until the first line.
    EXPECT_EQ(fileBytes(path), "an old recording\n");
    ASSERT_TRUE(lines.writeLine("# first", error)) << error;
    EXPECT_EQ(fileBytes(path), "# first\n");
    ASSERT_TRUE(lines.writeLine("ticks 3", error)) << error;
    EXPECT_EQ(fileBytes(path), "# first\nticks 3\n");
    ASSERT_TRUE(lines.close(error)) << error;
}

TEST(OutputFile, AFileMadeForLinesThatNeverCameIsRemoved) {
    const fs::path dir = freshDir("no-lines");
    fs::create_symlink("target", dir / "link");
    for (const char* name : {"new", "link"}) {
        SCOPED_TRACE(name);
        std::string error;
        {
            LineFile lines;
            ASSERT_TRUE(lines.open(dir / name, error)) << error;
        }
        EXPECT_FALSE(fs::exists(dir / "new"));
        EXPECT_FALSE(fs::exists(dir / "target"));
    }
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
}

// A check before a long game: whether the path could be written, without a
// change to anything, and the reason where not.
TEST(OutputFile, ACheckFindsWhatAWriteWouldAndChangesNothing) {
    const fs::path dir = freshDir("check");
    std::ofstream(dir / "old.json") << "old";
    fs::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* reason;  // "" where it can be written
    } cases[] = {
        {(dir / "old.json").string(), ""},
        {(dir / "new.json").string(), ""},
        {(dir / "fifo").string(), ""},  // not opened: no reader waits
        {"/dev/null", ""},
        {(dir / "folder").string(), "Is a directory"},
        {(dir / "missing/new.json").string(), "No such file or directory"},
        {"/dev/full/x", "Not a directory"},
        {"", "no file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(OutputFile::check(c.path, error), *c.reason == '\0');
        if (*c.reason != '\0') {
            EXPECT_EQ(error, "cannot write " + c.path + ": " + c.reason);
        }
    }
    EXPECT_EQ(fileBytes(dir / "old.json"), "old");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 3);  // old.json, folder and fifo: nothing made, nothing left
}

}  // namespace
