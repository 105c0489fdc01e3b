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
#include "output_path_cases.h"
#include "test_support.h"

#include <optional>

namespace {

namespace fs = std::filesystem;

// The test's scratch folder, emptied.
fs::path emptyScratchDir() {
    const fs::path dir = scratchDir();
    // Mounts go first: a mount point cannot be removed while something is mounted on it, and
    // remove_all would delete inside the mounted filesystem. MNT_DETACH works even if it is still
    // in use. The result is ignored because usually nothing is mounted there.
    for (const char* mount : {"small", "mounted.json"})  // left mounted by a run that crashed
        umount2((dir / mount).c_str(), MNT_DETACH);
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    return dir;
}

using output_paths::PathCase;
using output_paths::writeText;

// Files of the folder's tree that a write left behind half-done.
int partFiles(const fs::path& dir) {
    int n = 0;
    // The search goes into subfolders, since a case may lead its path into one. The comparison
    // adds 1 for each name ending in .part.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        n += entry.path().extension() == ".part";
    return n;
}

// Reads a named pipe as another process would, from before the runner opens
// it; after the run, opening it for writing ends a read still waiting.
class PipeReader {
public:
    // The reading starts at once on its own thread, where opening the pipe waits for a writer. The
    // thread uses this object's path through this, so the reader must not be moved while it runs.
    explicit PipeReader(fs::path fifo) : path(std::move(fifo)) {
        bytes = std::async(std::launch::async, [this] {
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        });
    }
    std::string read() {
        // If the reader is still waiting, nobody has written to the pipe. Opening it for writing
        // and closing it again gives the reader an end of file, so get returns an empty string and
        // the test fails on the comparison instead of hanging. O_NONBLOCK keeps this open from
        // waiting itself when no reader is there. Call read once only: get uses up the future.
        if (bytes.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) close(writer);
        }
        return bytes.get();
    }

private:
    // Declared before bytes, so it is destroyed after it: the future's destructor waits for the
    // thread, which may still need the path.
    fs::path path;
    std::future<std::string> bytes;
};

// A state file at the start of a run: the same bytes whatever the path.
constexpr const char* REFERENCE = "reference.json";

TEST(OutputFiles, TheRunnersFilesLandWhereThePathLeadsOrNothingIsReplaced) {
    const auto& cases = output_paths::pathCases();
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
        // Without this, an empty reference would match an empty file and the comparison in check
        // would prove nothing.
        EXPECT_NE(reference.find("\"players\""), std::string::npos);
        c.check(dir, reference);
        EXPECT_EQ(partFiles(dir), 0);
    }
}

TEST(OutputFiles, ANamedPipeIsWrittenForTheProcessReadingIt) {
    const fs::path dir = emptyScratchDir();
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0) << std::strerror(errno);
    // The reader has to be there before the run, because an ordinary open of a pipe for writing
    // waits until someone reads.
    PipeReader reader(dir / "pipe");
    const RunnerResult result = runRunner("", std::string("state ") + REFERENCE + "\nstate pipe\n");
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_EQ(reader.read(), fileBytes(dir / REFERENCE));
    // Still a pipe: the bytes went through it, and no regular file was renamed over it.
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

    // Every write to /dev/full fails with ENOSPC. The message carries the program's name instead
    // of a script line because the path came from an option.
    result = runRunner("--tones /dev/full", "idle\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.output.find("vok-tirn-headless: cannot write /dev/full: No space left on device"),
              std::string::npos)
        << result.output;
}

TEST(OutputFiles, AFullFilesystemLeavesTheOldFileAsItWas) {
    const fs::path dir = emptyScratchDir();
    const fs::path small = dir / "small";
    const SmallFilesystem filesystem(small, "64k");
    if (!filesystem.mounted()) GTEST_SKIP() << filesystem.whyNot();
    // The old file has to be written before the filler takes the rest of the space.
    writeText(small / "state.json", "old");
    {
        std::ofstream filler(small / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Each block is flushed so that a full filesystem shows at once; unflushed bytes would sit
        // in the stream's buffer and count as written. The loop ends at the first block that does
        // not fit.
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

// Another user, for files and links that are not the writer's.
constexpr uid_t OTHER_USER = 65534;
constexpr gid_t OTHER_GROUP = 65534;
// The numbers must match OTHER_USER and OTHER_GROUP, to whom the tests give their files. Clearing
// the supplementary groups keeps root's groups from granting access that the tests expect to be
// refused.
const std::string AS_OTHER_USER = "setpriv --reuid=65534 --regid=65534 --clear-groups";

struct Status {
    uid_t owner;
    gid_t group;
    mode_t mode;
    bool operator==(const Status&) const = default;
};

// lstat describes a link itself, not what it points to. The mask drops the file type and keeps the
// permission bits with setuid, setgid and sticky: 0100640 for a regular file becomes 0640.
Status statusOf(const fs::path& path) {
    struct stat status {};
    lstat(path.c_str(), &status);
    return {status.st_uid, status.st_gid, status.st_mode & 07777};
}

// Root may write anything: a check of what a user may not write runs the
// runner as another user, who is given the files and folders named.
std::string writerWhoIsNotRoot(std::initializer_list<fs::path> given) {
    // Without root the runner is already bound by permissions, so it needs no wrapper and the
    // files keep their owner. As root, the returned words go in front of the runner's command.
    if (geteuid() != 0) return "";
    for (const fs::path& path : given)
        if (lchown(path.c_str(), OTHER_USER, OTHER_GROUP) != 0) ADD_FAILURE() << path << ": " << std::strerror(errno);
    return AS_OTHER_USER;
}

TEST(OutputFiles, AFolderWithoutWritePermissionIsRefused) {
    const fs::path dir = emptyScratchDir();
    fs::create_directory(dir / "locked");
    writeText(dir / "locked/state.json", "old");
    const std::string wrapper = writerWhoIsNotRoot({dir, dir / "locked", dir / "locked/state.json"});
    // The mode is set after the old file is in place and goes back to 0755 right after the run,
    // before the checks, so that a later test can empty the scratch folder without being root.
    fs::permissions(dir / "locked", fs::perms(0555));
    const RunnerResult result = runRunner("", "state locked/state.json\n", wrapper);
    fs::permissions(dir / "locked", fs::perms(0755));
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.output.find("line 1: cannot write locked/state.json: Permission denied"),
              std::string::npos)
        << result.output;
    EXPECT_EQ(fileBytes(dir / "locked/state.json"), "old");
}

TEST(OutputFiles, AFileTheWriterMayNotOpenForWritingIsRefused) {
    const fs::path dir = emptyScratchDir();
    writeText(dir / "read-only.json", "old");
    fs::permissions(dir / "read-only.json", fs::perms(0444));
    // The writer gets the folder as well, so it could rename a new file over the old one. The
    // refusal must therefore come from the file's own mode, 0444.
    const std::string wrapper = writerWhoIsNotRoot({dir, dir / "read-only.json"});
    // Taken after the change of owner, so the comparison at the end sees only what the runner did.
    const Status before = statusOf(dir / "read-only.json");
    for (const char* line : {"state read-only.json", "screenshot read-only.json"}) {
        const RunnerResult result = runRunner("", std::string(line) + "\n", wrapper);
        EXPECT_EQ(result.exitStatus, 1) << result.output;
        EXPECT_NE(result.output.find("line 1: cannot write read-only.json: Permission denied"), std::string::npos)
            << result.output;
    }
    const RunnerResult tones = runRunner("--tones read-only.json", "idle\n", wrapper);
    EXPECT_EQ(tones.exitStatus, 1) << tones.output;
    EXPECT_NE(tones.output.find("cannot write read-only.json: Permission denied"), std::string::npos) << tones.output;
    EXPECT_EQ(fileBytes(dir / "read-only.json"), "old");
    EXPECT_EQ(statusOf(dir / "read-only.json"), before);
    EXPECT_EQ(partFiles(dir), 0);
}

// Sets fs.protected_symlinks, the system's refusal to follow a link that
// another user planted in a shared folder, for the guard's life.
class ProtectedSymlinks {
public:
    ProtectedSymlinks() {
        std::ifstream("/proc/sys/fs/protected_symlinks") >> before;
        // The flush inside the expression pushes the value to the kernel before the stream is
        // converted to bool, so changed tells whether the system took it and not just whether it
        // was buffered. The destructor restores the old value only then.
        if (before != "1") changed = bool(std::ofstream(SETTING) << "1" << std::flush);
    }
    ~ProtectedSymlinks() {
        if (changed) std::ofstream(SETTING) << before;
    }
    // Reads the setting back, so it holds both when the value was 1 from the start and when the
    // constructor set it.
    bool on() const {
        std::string now;
        std::ifstream(SETTING) >> now;
        return now == "1";
    }

private:
    static constexpr const char* SETTING = "/proc/sys/fs/protected_symlinks";
    std::string before;
    bool changed = false;
};

// One place that only root can set up. prepare returns the path to write, relative to the scratch
// folder, or nothing with the reason in cannot; check then looks at what the write left behind.
struct RootCase {
    const char* what;
    // Makes the place and gives the path, or nothing with why it cannot be made here.
    std::function<std::optional<std::string>(const fs::path& dir, std::string& cannot)> prepare;
    int exitStatus;
    const char* reason;  // for exit 1
    std::function<void(const fs::path& dir, const std::string& reference)> check;
};

TEST(OutputFiles, AsRootTheSystemsRulesDecideWhatIsReplacedAndAReplacedFileKeepsItsOwnerAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to own files as another user, change a sysctl and mount";
    // Lives to the end of the test, so the setting holds for every run of the runner below and is
    // put back even when an assertion returns early.
    const ProtectedSymlinks protectedSymlinks;
    const RootCase cases[] = {
        {"a link planted by another user in a shared folder, to root's own file",
         [&](const fs::path& dir, std::string& cannot) -> std::optional<std::string> {
             // The comma sets the reason first and then returns an empty optional; the returns
             // like it below work the same way.
             if (!protectedSymlinks.on()) return cannot = "fs.protected_symlinks cannot be set", std::nullopt;
             writeText(dir / "secret.json", "secret");
             fs::permissions(dir / "secret.json", fs::perms(0600));
             fs::create_directory(dir / "shared");
             // The kernel's rule needs all of this: a sticky folder that anyone may write, and a
             // link whose owner is neither the folder's owner nor the user following it. Here the
             // folder and the runner are root's and the link is the other user's, so even root is
             // refused.
             fs::permissions(dir / "shared", fs::perms(01777));
             fs::create_symlink(dir / "secret.json", dir / "shared/planted.json");
             if (lchown((dir / "shared/planted.json").c_str(), OTHER_USER, OTHER_GROUP) != 0)
                 return cannot = std::string("no link can be given away: ") + std::strerror(errno), std::nullopt;
             return "shared/planted.json";
         },
         1, "Permission denied",
         [](const fs::path& dir, const std::string&) {
             EXPECT_EQ(fileBytes(dir / "secret.json"), "secret");
             EXPECT_EQ(statusOf(dir / "secret.json"), (Status{0, 0, 0600}));
             EXPECT_TRUE(fs::is_symlink(dir / "shared/planted.json"));
         }},
        {"a read-only file, which root may write",
         [](const fs::path& dir, std::string&) -> std::optional<std::string> {
             writeText(dir / "read-only.json", "old");
             fs::permissions(dir / "read-only.json", fs::perms(0444));
             return "read-only.json";
         },
         0, "",
         [](const fs::path& dir, const std::string& reference) {
             EXPECT_EQ(fileBytes(dir / "read-only.json"), reference);
             // Root passes the permission check, so the content changes, yet the mode must still
             // be 0444. A new file renamed into place would otherwise bring its own mode and
             // owner.
             EXPECT_EQ(statusOf(dir / "read-only.json"), (Status{0, 0, 0444}));
         }},
        {"another user's file",
         [](const fs::path& dir, std::string&) -> std::optional<std::string> {
             writeText(dir / "theirs.json", "old");
             fs::permissions(dir / "theirs.json", fs::perms(0640));
             if (chown((dir / "theirs.json").c_str(), OTHER_USER, OTHER_GROUP) != 0)
                 ADD_FAILURE() << std::strerror(errno);
             return "theirs.json";
         },
         0, "",
         [](const fs::path& dir, const std::string& reference) {
             EXPECT_EQ(fileBytes(dir / "theirs.json"), reference);
             EXPECT_EQ(statusOf(dir / "theirs.json"), (Status{OTHER_USER, OTHER_GROUP, 0640}));
         }},
        {"a file mounted on its own",
         [](const fs::path& dir, std::string& cannot) -> std::optional<std::string> {
             writeText(dir / "source.json", "old");
             // A bind mount needs an existing file to be mounted on. From then on both names lead
             // to the same file.
             writeText(dir / "mounted.json", "");
             if (mount((dir / "source.json").c_str(), (dir / "mounted.json").c_str(), nullptr, MS_BIND, nullptr) != 0)
                 return cannot = std::string("no file can be mounted here: ") + std::strerror(errno), std::nullopt;
             return "mounted.json";
         },
         0, "",
         [](const fs::path& dir, const std::string& reference) {
             // A rename onto a mount point fails with EBUSY, so the bytes have to be written into
             // the mounted file itself, and they must then show under its other name.
             EXPECT_EQ(fileBytes(dir / "source.json"), reference);
             EXPECT_EQ(fs::equivalent(dir / "source.json", dir / "mounted.json"), true);
             // Checked before a game, it is not emptied.
             std::string error;
             EXPECT_TRUE(OutputFile::check(dir / "mounted.json", error)) << error;
             EXPECT_EQ(fileBytes(dir / "source.json"), reference);
             // Unmounted here so that the next emptying of the scratch folder finds an ordinary
             // file.
             EXPECT_EQ(umount2((dir / "mounted.json").c_str(), MNT_DETACH), 0);
         }},
    };
    std::string skipped;
    for (const RootCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = emptyScratchDir();
        std::string cannot;
        const std::optional<std::string> path = c.prepare(dir, cannot);
        if (!path) {
            // A place this system cannot provide does not stop the others: the reasons are
            // gathered and the test is marked as skipped only after the remaining cases have run.
            skipped += std::string(c.what) + ": " + cannot + "; ";
            continue;
        }
        // The state comes second, over what the screenshot left, because only its bytes can be
        // compared with the reference. That is why check runs for that command alone.
        for (const char* command : {"screenshot", "state"}) {
            SCOPED_TRACE(command);
            const RunnerResult result =
                runRunner("", std::string("state ") + REFERENCE + "\n" + command + " " + *path + "\n");
            EXPECT_EQ(result.exitStatus, c.exitStatus) << result.output;
            if (c.exitStatus == 1) {
                EXPECT_NE(result.output.find("line 2: cannot write " + *path + ": " + c.reason), std::string::npos)
                    << result.output;
            }
            if (std::string(command) == "state") c.check(dir, fileBytes(dir / REFERENCE));
            EXPECT_EQ(partFiles(dir), 0);
        }
    }
    if (!skipped.empty()) GTEST_SKIP() << "not run: " << skipped;
}

// /dev/stdout names whatever the standard output is: the state goes down it
// as the program's own output, and the link stays the link it is.
TEST(OutputFiles, StandardOutputNamedByItsPathTakesTheBytesWhateverItIs) {
    const fs::path dir = emptyScratchDir();
    const std::string script = std::string("state ") + REFERENCE + "\nstate /dev/stdout\n";
    writeText(dir / "run.script", script);
    const std::string runner = std::string("'") + HEADLESS_RUNNER + "' run.script";
    const struct {
        const char* what;
        // script runs the runner on a pseudo-terminal and copies what appears there to its own
        // output, while its log goes to /dev/null. The runner's path is in single quotes, so it
        // can stand inside the double quotes.
        std::string command;  // run in the folder; what reaches out.txt
    } cases[] = {
        {"a file", runner + " > out.txt"},
        {"a pipe", runner + " | cat > out.txt"},
        {"a terminal", "script -qec \"" + runner + "\" /dev/null > out.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are removed so that neither can be left over from the case before and make
        // the comparison pass.
        fs::remove(dir / "out.txt");
        fs::remove(dir / REFERENCE);
        const int status = std::system(("cd '" + dir.string() + "' && " + c.command).c_str());
        EXPECT_EQ(status, 0);
        std::string out = fileBytes(dir / "out.txt");
        // A terminal turns each \n into \r\n on output, so the added \r are taken out before the
        // bytes are compared.
        if (std::string(c.what) == "a terminal") std::erase(out, '\r');  // the terminal's line ends
        EXPECT_EQ(out, fileBytes(dir / REFERENCE));
        EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
        EXPECT_EQ(partFiles(dir), 0);
    }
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
        // All three parts have been accepted by now, 150,000 bytes in all, and still the path
        // shows the old content.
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
        // Opening succeeds, since the device fails only when written to.
        ASSERT_TRUE(file.open("/dev/full"));
        // Because writes are buffered, the failure may come from either write or not until commit.
        // The chain stops at the first false, and error then holds the reason.
        EXPECT_FALSE(file.write(part) && file.write(part) && file.commit());
        EXPECT_EQ(file.error(), std::string("cannot write /dev/full: ") + std::strerror(ENOSPC));
    }
}

}  // namespace
