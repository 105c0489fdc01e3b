/*
 * Runs the headless runner as a separate process and judges it by its exit status, its messages
 * and the files it leaves. Most tests hand runRunner options and a script text, then read the
 * scratch folder through readState, readScreenshot or fileBytes; two start the process themselves
 * to control the script's path or the standard output. The expected statuses are 0 for success, 1
 * for output that cannot be written, 2 for a refused script or options, and 3 for an idle that
 * never ends. Scripts that need the maze begin with TO_PLAY, whose four lines count in the line
 * numbers of messages.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "flow/main_sequence.h"
#include "platform/music.h"
#include "options/excerpt.h"
#include "options/runner_options.h"
#include "runner_output.h"
#include "script/script.h"
#include "test_support.h"

namespace {

// A screenshot's width and height; 0 by 0 if it is unreadable.
std::pair<int, int> screenshotSize(const std::filesystem::path& path) {
    const Picture picture = readScreenshot(path);
    return {picture.width, picture.height};
}

// The title screen and the maze screen each end at a key.
constexpr const char* TO_PLAY = "idle\nkey Space\nidle\nkey Space\n";

TEST(Runner, RejectsABadScriptWithItsLineNumberAndWritesNothing) {
    // The loop runs once more than the limit, so with 256 keys allowed the line holds 257.
    std::string tooManyKeys = "key";
    for (std::size_t i = 0; i <= MAX_KEYS_PER_LINE; ++i) tooManyKeys += " a";
    const std::string longWord(1000, 'Q');
    // The message is only the part looked for after the line number. The file name with a NUL is
    // built with an explicit length of 18, since a plain literal would end at the NUL.
    struct Case {
        std::string badLine;
        std::string message;
    } cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"key", "key needs at least one key"},
        {"key Uup", "unknown key 'Uup'"},
        {"key #0", "unknown key '#0'"},
        {"key #256", "unknown key '#256'"},
        {"ticks", "ticks needs one count"},
        {"ticks -1", "ticks needs a count"},
        {"ticks 2x", "ticks needs a count"},
        {"ticks 1000001", "ticks needs a count from 0 to the limit of 1000000, not '1000001'"},
        {"ticks 1000000000", "ticks needs a count from 0 to the limit of 1000000"},
        {"idle now", "idle takes nothing after it"},
        {"screenshot", "screenshot needs one file name"},
        {"state a.json b.json", "state needs one file name"},
        {"key " + std::string(MAX_LINE_BYTES, 'a'), "longer than the limit of 4096 bytes"},
        {tooManyKeys, "more keys than the limit of 256"},
        // A word is quoted short, with its control bytes escaped.
        {"key " + longWord, "unknown key '" + longWord.substr(0, 32) + "...'"},
        {"key \x1b[2J", "unknown key '\\x1b[2J'"},
        {"\x1b]0;title\x07", "unknown command '\\x1b]0;title\\x07'"},
        // A file name holds no NUL or control byte.
        {std::string("screenshot a\0b.png", 18), "a file name cannot hold a NUL or control byte: 'a\\x00b.png'"},
        {"state \x1b[31mred.json", "a file name cannot hold a NUL or control byte: '\\x1b[31mred.json'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(quotedExcerpt(c.badLine));
        // The comment and the blank line count, which makes the bad line number 4. The state line
        // before it is valid, so early.json would appear if commands ran before the whole script
        // had been checked.
        const std::string script = "# a comment\n\nstate early.json\n" + c.badLine + "\n";
        const RunnerResult result = runRunner("", script);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_NE(result.output.find("line 4: " + c.message), std::string::npos) << result.output;
        // Some bad lines run to about 4100 bytes, so a message that echoed the whole line would
        // break this bound.
        EXPECT_LT(result.output.size(), 300u) << "the message is one short line";
        EXPECT_FALSE(std::filesystem::exists(scratchDir() / "early.json"));
        // The name a\0b.png would create a file called a if it were passed on as a C string and
        // cut at its NUL.
        EXPECT_FALSE(std::filesystem::exists(scratchDir() / "a"));
    }
}

TEST(Runner, RejectsAScriptThatIsNotARegularFileOrIsTooLarge) {
    const std::filesystem::path dir = scratchDir();
    std::filesystem::create_directories(dir / "folder");
    // mkfifo fails if the name already exists, so a pipe left by an earlier run has to go first.
    std::filesystem::remove(dir / "pipe");
    // Nothing ever writes to this pipe. An ordinary blocking open for reading would wait for a
    // writer, so a runner that opened it that way would hang here.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    {
        // The inner scope closes the stream, and so flushes the file to its full size, before the
        // runner reads it.
        std::ofstream large(dir / "large.script", std::ios::binary);
        const std::string lines(1 << 20, '\n');
        // Writing goes on while the total is at most the limit, so the file ends above it: with 16
        // MiB allowed, 17 blocks of 1 MiB. Newlines alone are blank lines, which leaves the size
        // as the only fault.
        for (std::size_t written = 0; written <= SCRIPT_INPUT.limit; written += lines.size()) large << lines;
    }
    struct Case {
        const char* script;
        const char* reason;
    } cases[] = {
        {"folder", "Is a directory"},
        {"pipe", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {"large.script", "larger than the limit of 16 MB"},
        {"missing.script", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The cd lets the relative names reach the runner exactly as listed, since the message
        // must repeat them. 2>&1 sends the error text into the pipe, because popen captures
        // standard output only.
        const std::string command =
            "cd '" + dir.string() + "' && '" + HEADLESS_RUNNER + "' '" + c.script + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_TRUE(pipe);
        std::string output(400, '\0');
        output.resize(std::fread(output.data(), 1, output.size(), pipe));
        const int status = pclose(pipe);
        // pclose returns a wait status, not an exit code; WIFEXITED keeps a death by signal from
        // being read as one.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << output;
        EXPECT_NE(output.find(std::string("cannot read the script ") + c.script + ": " + c.reason), std::string::npos)
            << output;
    }
}

// --help and --version answer at once, whatever follows them; the script is not run.
TEST(Runner, TellsItsUsageAndItsVersion) {
    // --level 0 is refused in RejectsBadOptions, so the second case shows that --version answers
    // before later options can fail.
    const std::pair<const char*, std::string> cases[] = {
        {"--version", "vok-tirn-headless " VOK_TIRN_VERSION "\n"},
        {"--version --level 0", "vok-tirn-headless " VOK_TIRN_VERSION "\n"},
        {"--help", helpText(runnerProgram())},
    };
    for (const auto& [options, output] : cases) {
        const RunnerResult result = runRunner(options, "screenshot never.png\n");
        EXPECT_EQ(result.exitStatus, 0) << options;
        EXPECT_EQ(result.output, output) << options;
        EXPECT_FALSE(std::filesystem::exists(scratchDir() / "never.png")) << options;
    }
}

TEST(Runner, RejectsBadOptions) {
    const struct {
        const char* options;
        const char* message;  // beside the usage; empty where any will do
    } cases[] = {
        {"--level 0", ""}, {"--level 100", ""}, {"--level x", ""}, {"--time-of-day -1", ""},
        {"--time-of-day 86400", ""}, {"--time-of-day +5", ""}, {"--time-of-day 0x10", ""},
        {"--time-of-day 5s", ""}, {"--time-of-day inf", ""}, {"--time-of-day", ""}, {"--speed 3", ""},
        {"--left robot", ""}, {"--right Hunter", ""}, {"--left", ""}, {"-x", ""}, {"", ""},
        {"--tones ''", "--tones needs a file name"},
        {"--tones=", "--tones needs a file name"},
        // The script itself, by another name: it would be written over.
        {"--tones ./run.script", "--tones names the script's own file, ./run.script"},
    };
    for (const auto& c : cases) {
        const std::string arguments = *c.options ? std::string(c.options) + " " : "";
        // An empty argument list still gets the script, so give a second one.
        const RunnerResult result = runRunner(*c.options ? arguments : "extra.script", "idle\n");
        EXPECT_EQ(result.exitStatus, 2) << c.options << "\n" << result.output;
        EXPECT_NE(result.output.find("usage:"), std::string::npos) << c.options;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        // The script must still hold its own text after a refusal. Opening the tones file for
        // writing before comparing the names would already have emptied it in the ./run.script
        // case.
        EXPECT_EQ(fileBytes(scratchDir() / "run.script"), "idle\n");
    }
}

// Runs the runner in the scratch folder with its standard output on the file
// descriptor and SIGPIPE as a shell leaves it; what it told in output.
RunnerResult runWithOutputOn(int outputFd, const std::vector<std::string>& arguments) {
    const std::filesystem::path dir = scratchDir();
    const std::filesystem::path told = dir / "stderr.txt";
    std::vector<std::string> words = {HEADLESS_RUNNER};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // execv wants a null-terminated array of writable strings. The pointers lead into words, which
    // must not change from here on.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // An ignored signal stays ignored across exec, so whatever this process inherited is
        // reset. With the default action a write to a broken pipe kills a program that does not
        // deal with the signal itself.
        signal(SIGPIPE, SIG_DFL);
        // Opened before chdir, so that a relative path would name the same file here as in the
        // parent, which reads it afterwards.
        const int errorFd = open(told.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit leaves without flushing the stdio buffers copied by fork, which would print the
        // parent's pending test output twice. 120 and 121 stand apart from the runner's own
        // statuses.
        if (chdir(dir.c_str()) != 0 || dup2(outputFd, 1) < 0 || dup2(errorFd, 2) < 0) _exit(120);
        execv(argv[0], argv.data());
        _exit(121);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Death by a signal is folded in as 128 plus its number, as shells do: SIGPIPE, 13, would give
    // 141 and fail a test that expects 1. The messages are read only after waitpid, when they are
    // complete.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), fileBytes(told)};
}

TEST(Runner, WhatGoesToTheStandardOutputIsCheckedAsAnyFile) {
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // any case runs it.
    std::ofstream(scratchDir() / "out.script") << "state /dev/stdout\n";
    int gone[2];
    ASSERT_EQ(pipe(gone), 0);
    // Closed before any fork, so no child inherits a read end and every write to gone[1] fails
    // with a broken pipe.
    close(gone[0]);  // a pipe whose reader has gone
    // Opening /dev/full succeeds, but each write to it fails as on a full disk.
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    const struct {
        const char* what;
        int output;
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {"--help on a full disk", full, {"--help"},
         "vok-tirn-headless: cannot write the standard output: No space left on device\n"},
        {"--help down a pipe no one reads", gone[1], {"--help"},
         "vok-tirn-headless: cannot write the standard output: Broken pipe\n"},
        {"a state down a pipe no one reads", gone[1], {"out.script"},
         "line 1: cannot write /dev/stdout: Broken pipe\n"},
        {"a state on a full disk", full, {"out.script"},
         "line 1: cannot write /dev/stdout: No space left on device\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RunnerResult result = runWithOutputOn(c.output, c.arguments);
        EXPECT_EQ(result.exitStatus, 1);
        // The whole text must match, so a second message fails as well. A failed --help names the
        // program, a failed state command its script line.
        EXPECT_EQ(result.output, c.message);
    }
    close(gone[1]);
    close(full);
}

TEST(Runner, ScreenshotsHaveTheirModesSizes) {
    const RunnerResult result =
        runRunner("", "idle\nscreenshot title.png\nkey Space\nidle\nscreenshot maze.png\nstate maze.json\n");
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    // An unreadable file counts as 0 by 0, so this also proves that the PNG parsed and its
    // checksums held.
    EXPECT_EQ(screenshotSize(scratchDir() / "title.png"), std::make_pair(640, 480));
    EXPECT_EQ(screenshotSize(scratchDir() / "maze.png"), std::make_pair(320, 200));
    EXPECT_EQ(readState(scratchDir() / "maze.json").at("mode"), "lores");
}

TEST(Runner, TheSameOptionsGiveTheSameRunAndAnotherTimeOfDayAnotherMaze) {
    const std::string script = std::string(TO_PLAY) + "ticks 40\nkey d Up\nticks 40\nstate s.json\nscreenshot s.png\n";
    // Each run overwrites the same two files, so their bytes are returned as one string to compare
    // later. EXPECT is used because gtest's ASSERT macros cannot return from a lambda that yields
    // a value.
    auto run = [&](const char* options) {
        const RunnerResult result = runRunner(options, script);
        EXPECT_EQ(result.exitStatus, 0) << result.output;
        return fileBytes(scratchDir() / "s.json") + fileBytes(scratchDir() / "s.png");
    };
    const std::string first = run("--time-of-day 5000");
    // Byte equality of state and screenshot would fail if anything from the host's clock or
    // another run leaked in.
    EXPECT_EQ(run("--time-of-day 5000"), first);
    EXPECT_NE(run("--time-of-day 5001"), first);
}

TEST(Runner, AStartLineGivesTheOptionsAndMayNotRepeatOneOfTheCommandLine) {
    const std::string script = std::string(TO_PLAY) + "ticks 30\nkey a Left\nticks 30\nstate s.json\n";
    ASSERT_EQ(runRunner("--time-of-day 5000.5 --level 3 --right wanderer", script).exitStatus, 0);
    const std::string withOptions = fileBytes(scratchDir() / "s.json");
    // Guards the comparisons below: without it they would also hold if the options were ignored in
    // both forms.
    EXPECT_NE(withOptions.find("\"level\": 3"), std::string::npos) << withOptions;

    const std::string started = "# recorded\nstart --time-of-day 5000.5 --level 3 --right wanderer\n" + script;
    RunnerResult result = runRunner("", started);
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_EQ(fileBytes(scratchDir() / "s.json"), withOptions);
    // --tones may stand beside a start line, as it only names an output file; the state must come
    // out the same with it.
    result = runRunner("--tones tones.txt", started);
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_EQ(fileBytes(scratchDir() / "s.json"), withOptions);

    // The successful runs above wrote this file, so it must go before its absence can prove
    // anything.
    std::filesystem::remove(scratchDir() / "s.json");
    // The value equals the one in the start line, so it is the repetition that is refused, not a
    // conflict.
    result = runRunner("--level 3", started);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.output.find("line 2: --level is given both on the command line and in the start line"),
              std::string::npos)
        << result.output;
    EXPECT_FALSE(std::filesystem::exists(scratchDir() / "s.json"));
}

TEST(Runner, WritesEveryToneBegun) {
    const RunnerResult result = runRunner("--tones tones.txt", std::string(TO_PLAY) + "ticks 200\n");
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    std::istringstream lines(fileBytes(scratchDir() / "tones.txt"));
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    // The level's opening tune follows the title tune: its first note is note 20
    // for 7/8 of a 1/64 note at tempo 100, and its pauses are 1/16 notes.
    char expectedNote[64];
    // At tempo 100 a whole note lasts 2400 ms and a 1/64 note 37.5 ms: 7/8 of that sounds,
    // 32.8125, and 4.6875 is silence. Both lie halfway between two three-place decimals, so
    // snprintf settles the rounding. noteFrequency counts from 0, hence 19 for note 20.
    std::snprintf(expectedNote, sizeof expectedNote, "%.3f %.3f %.3f", noteFrequency(19), 32.8125, 4.6875);
    const auto opening = std::find(all.begin(), all.end(), std::string(expectedNote));
    ASSERT_NE(opening, all.end()) << fileBytes(scratchDir() / "tones.txt");
    // Must come before the access to opening + 4, which needs the lines to exist.
    ASSERT_GE(all.end() - opening, 14);
    // A pause is a line with no frequency and no sounding time: 2400 / 16 = 150 ms.
    EXPECT_EQ(*(opening + 4), "0.000 0.000 150.000");
}

TEST(Runner, IdleGivesUpWhenThePlayNeverWaitsForAKey) {
    // Play has no key wait, and players who never turn never clear a level of
    // 34 balls; a slow pace keeps the million ticks quick to run.
    std::string slower = "key";
    // Fills the line to exactly the limit, the longest key line still accepted.
    for (std::size_t i = 0; i < MAX_KEYS_PER_LINE; ++i) slower += " -";
    std::filesystem::remove(scratchDir() / "never.json");
    const RunnerResult result =
        runRunner("--level 5", std::string(TO_PLAY) + "ticks 20\n" + slower + "\nidle\nstate never.json\n");
    EXPECT_EQ(result.exitStatus, 3) << result.output;
    EXPECT_NE(result.output.find("line 7: idle"), std::string::npos) << result.output;
    // The script stops at the failed idle, so the state line after it must leave no file.
    EXPECT_FALSE(std::filesystem::exists(scratchDir() / "never.json"));
}

TEST(Runner, AfterTheProgramEndsOnlyStateAndScreenshotLinesRun) {
    // Quit at once in level 1: Escape, yes, then the game-over screen's key.
    const RunnerResult result = runRunner(
        "", std::string(TO_PLAY) + "ticks 20\nkey Escape\nticks 20\nkey y\nidle\nkey Space\nticks 5\nkey d\n"
                                   "idle\nstate end.json\nscreenshot end.png\n");
    // Status 0 shows that the ticks, key and idle lines after the end are passed over rather than
    // treated as errors.
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    const nlohmann::json state = readState(scratchDir() / "end.json");
    EXPECT_EQ(state.at("mode"), "text") << state;
    EXPECT_EQ(state.at("quitState"), 1) << state;
    // The state reads level 2 although the play was quit in level 1; the test pins that value.
    EXPECT_EQ(state.at("level"), 2) << state;
    EXPECT_EQ(screenshotSize(scratchDir() / "end.png"), std::make_pair(640, 400));
}

}  // namespace
