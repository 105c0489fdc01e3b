// Where the runner's files go: the right bytes in the right place, or exit 1
// with the line, the path and the system's reason, and nothing replaced.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/output_file.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The test's scratch folder, emptied.
fs::path emptyScratchDir() {
    const fs::path dir = scratchDir();
    umount2((dir / "small").c_str(), MNT_DETACH);  // left mounted by a run that crashed
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    return dir;
}

void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Files of the folder's tree that a write left behind half-done.
int partFiles(const fs::path& dir) {
    int n = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        n += entry.path().extension() == ".part";
    return n;
}

// Reads a named pipe as another process would, from before the runner opens
// it; after the run, opening it for writing ends a read still waiting.
class PipeReader {
public:
    explicit PipeReader(fs::path fifo) : path(std::move(fifo)) {
        bytes = std::async(std::launch::async, [this] {
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        });
    }
    std::string read() {
        if (bytes.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) close(writer);
        }
        return bytes.get();
    }

private:
    fs::path path;
    std::future<std::string> bytes;
};

// A state file at the start of a run: the same bytes whatever the path.
constexpr const char* REFERENCE = "reference.json";

struct PathCase {
    const char* what;
    std::function<std::string(const fs::path& dir)> prepare;  // makes the place, gives the path
    int exitStatus;
    const char* reason;                                        // for exit 1
    std::function<void(const fs::path& dir, const std::string& reference)> check;
};

TEST(OutputFiles, TheRunnersFilesLandWhereThePathLeadsOrNothingIsReplaced) {
    const PathCase cases[] = {
        {"a new file", [](const fs::path&) { return "new.json"; }, 0, "",
         [](const fs::path& dir, const std::string& reference) {
             EXPECT_EQ(fileBytes(dir / "new.json"), reference);
         }},
        {"an existing file, which keeps its permissions",
         [](const fs::path& dir) {
             writeText(dir / "old.json", "old");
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
             fs::create_symlink("real/target.json", dir / "link.json");
             return "link.json";
         },
         0, "",
         [](const fs::path& dir, const std::string& reference) {
             EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
             EXPECT_EQ(fileBytes(dir / "real/target.json"), reference);
         }},
        {"a symbolic link to a new file",
         [](const fs::path& dir) {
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
             fs::create_directory(dir / "folder");
             return "folder";
         },
         1, "Is a directory",
         [](const fs::path& dir, const std::string&) { EXPECT_TRUE(fs::is_empty(dir / "folder")); }},
        {"a path under a regular file",
         [](const fs::path& dir) {
             writeText(dir / "plain", "plain");
             return "plain/state.json";
         },
         1, "Not a directory",
         [](const fs::path& dir, const std::string&) { EXPECT_EQ(fileBytes(dir / "plain"), "plain"); }},
        {"a name as long as a name may be",
         [](const fs::path&) { return std::string(255, 'n'); }, 0, "",
         [](const fs::path& dir, const std::string& reference) {
             EXPECT_EQ(fileBytes(dir / std::string(255, 'n')), reference);
         }},
        {"a missing folder", [](const fs::path&) { return "missing/state.json"; }, 1, "No such file or directory",
         [](const fs::path& dir, const std::string&) { EXPECT_FALSE(fs::exists(dir / "missing")); }},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = emptyScratchDir();
        const std::string path = c.prepare(dir);
        const RunnerResult result = runRunner("", std::string("state ") + REFERENCE + "\nstate " + path + "\n");
        EXPECT_EQ(result.exitStatus, c.exitStatus) << result.output;
        if (c.exitStatus == 1) {
            EXPECT_NE(result.output.find("line 2: cannot write " + path + ": " + c.reason), std::string::npos)
                << result.output;
        }
        const std::string reference = fileBytes(dir / REFERENCE);
        EXPECT_NE(reference.find("\"players\""), std::string::npos);
        c.check(dir, reference);
        EXPECT_EQ(partFiles(dir), 0);
    }
}

TEST(OutputFiles, ANamedPipeIsWrittenForTheProcessReadingIt) {
    const fs::path dir = emptyScratchDir();
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0) << std::strerror(errno);
    PipeReader reader(dir / "pipe");
    const RunnerResult result = runRunner("", std::string("state ") + REFERENCE + "\nstate pipe\n");
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_EQ(reader.read(), fileBytes(dir / REFERENCE));
    EXPECT_EQ(fs::status(dir / "pipe").type(), fs::file_type::fifo);
}

TEST(OutputFiles, TheTonesFileIsCheckedLikeTheOthers) {
    const fs::path dir = emptyScratchDir();
    RunnerResult result = runRunner("--tones tones.txt", "idle\n");
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    const std::string tones = fileBytes(dir / "tones.txt");
    EXPECT_EQ(tones.rfind("261.626 ", 0), 0u) << tones;  // the title tune's first note, o2c

    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0) << std::strerror(errno);
    PipeReader reader(dir / "pipe");
    result = runRunner("--tones pipe", "idle\n");
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_EQ(reader.read(), tones);

    result = runRunner("--tones /dev/full", "idle\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.output.find("vok-tirn-headless: cannot write /dev/full: No space left on device"),
              std::string::npos)
        << result.output;
}

TEST(OutputFiles, AFullFilesystemLeavesTheOldFileAsItWas) {
    const fs::path dir = emptyScratchDir();
    const fs::path small = dir / "small";
    fs::create_directory(small);
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small filesystem can be mounted here: " << std::strerror(errno);
    struct Unmount {
        fs::path at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{small};
    writeText(small / "state.json", "old");
    {
        std::ofstream filler(small / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    for (const char* line : {"state small/state.json", "screenshot small/state.json"}) {
        SCOPED_TRACE(line);
        const RunnerResult result = runRunner("", std::string(line) + "\n");
        EXPECT_EQ(result.exitStatus, 1) << result.output;
        EXPECT_NE(result.output.find("line 1: cannot write small/state.json: No space left on device"),
                  std::string::npos)
            << result.output;
        EXPECT_EQ(fileBytes(small / "state.json"), "old");
        EXPECT_EQ(partFiles(small), 0);
    }
}

TEST(OutputFiles, AFolderWithoutWritePermissionIsRefused) {
    if (geteuid() == 0) GTEST_SKIP() << "run as root, which may write in any folder";
    const fs::path dir = emptyScratchDir();
    fs::create_directory(dir / "locked");
    writeText(dir / "locked/state.json", "old");
    fs::permissions(dir / "locked", fs::perms(0555));
    const RunnerResult result = runRunner("", "state locked/state.json\n");
    fs::permissions(dir / "locked", fs::perms(0755));
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.output.find("line 1: cannot write locked/state.json: Permission denied"),
              std::string::npos)
        << result.output;
    EXPECT_EQ(fileBytes(dir / "locked/state.json"), "old");
}

// What the desktop game's longer files rely on: a file written in parts takes
// its place only when committed; abandoned, or given up by a failed write, the
// old one stays.
TEST(OutputFiles, AFileWrittenInPartsTakesItsPlaceOnlyWhenCommitted) {
    const fs::path dir = emptyScratchDir();
    const fs::path path = dir / "record";
    writeText(path, "old");
    const std::string part(50'000, 'r');  // past the write buffer's size in three parts
    {
        OutputFile file;
        ASSERT_TRUE(file.open(path.string())) << file.error();
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(file.write(part)) << file.error();
        EXPECT_EQ(fileBytes(path), "old");
        file.abandon();
    }
    EXPECT_EQ(fileBytes(path), "old");
    EXPECT_EQ(partFiles(dir), 0);
    {
        OutputFile file;
        ASSERT_TRUE(file.open(path.string())) << file.error();
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(file.write(part)) << file.error();
        ASSERT_TRUE(file.commit()) << file.error();
    }
    EXPECT_EQ(fileBytes(path), part + part + part);
    {
        OutputFile file;
        ASSERT_TRUE(file.open("/dev/full"));
        EXPECT_FALSE(file.write(part) && file.write(part) && file.commit());
        EXPECT_EQ(file.error(), std::string("cannot write /dev/full: ") + std::strerror(ENOSPC));
    }
}

}  // namespace
