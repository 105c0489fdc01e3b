// The settings file: what each line sets, what the command line overrides, and
// the file, line and reason of every fault.
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "options/desktop_options.h"
#include "options/runner_options.h"
#include "platform/desktop/presentation.h"
#include "scratch_folder.h"
#include "script/script.h"

namespace {

// Reads the text as the settings file; "" when it is fine, else the message.
std::string readText(const std::string& text, Settings& settings) {
    const ScratchFolder scratch("read");
    const std::string file = scratch / "settings.ini";
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before it is read. Binary mode keeps carriage returns and NUL bytes as the cases give them.
    std::ofstream(file, std::ios::binary) << text;
    std::string error;
    // The second argument says that the file must exist;
    // AMissingDefaultFileIsNoErrorButANamedOneIs shows both values.
    if (readSettingsFile(file, true, settings, error)) return "";
    return error.substr(error.find(':') + 1);  // without the file's name
}

// For tests that look at the message alone; what was read into the settings is dropped.
std::string readText(const std::string& text) {
    Settings settings;
    return readText(text, settings);
}

}  // namespace

// One good file runs through the three sections, with spaces around the equals sign and without,
// an inline comment, a blank line and names of two words. The checks below then follow each line
// to the field it sets.
TEST(SettingsFile, SetsOptionsKeysAndPads) {
    Settings s;
    ASSERT_EQ(readText("# a comment\n"
                       "[options]\n"
                       "fullscreen = yes\n"
                       "scale = 3 ; inline comment\n"
                       "mute=true\n"
                       "volume = 0\n"
                       "level = 99\n"
                       "no-pause-on-focus-loss = yes\n"
                       "renderer = software\n"
                       "left = wanderer\n"
                       "right = hunter\n"
                       "\n"
                       "[keys]\n"
                       "left-bite = E\n"
                       "left-turn-right = keypad 6\n"
                       "right-bite = Left Shift\n"
                       "[pads]\n"
                       "left = none\n"
                       "right = 03000000de280000ff11000001000000\n",
                       s),
              "");
    EXPECT_TRUE(s.desktop.window.fullscreen);
    EXPECT_EQ(s.desktop.window.scale, 3);
    EXPECT_TRUE(s.desktop.mute);
    // 0 for the volume and 99 for the level are the outermost values allowed, so both ranges
    // include their ends.
    EXPECT_EQ(s.desktop.volume, 0);
    EXPECT_EQ(s.level, 99);
    // The option is worded as a negative and the field as a positive: "yes" in the file turns the
    // field to false.
    EXPECT_FALSE(s.desktop.pauseOnFocusLoss);
    EXPECT_EQ(s.desktop.window.renderer, RendererChoice::software);
    EXPECT_EQ(s.players[0], PlayerKind::WANDERER);
    EXPECT_EQ(s.players[1], PlayerKind::HUNTER);
    // The keys of both players lie in one array; commandRow turns a player and a command into the
    // index.
    EXPECT_EQ(s.desktop.keys[commandRow(LEFT_PLAYER, CMD_BITE)], SDL_SCANCODE_E);
    EXPECT_EQ(s.desktop.keys[commandRow(LEFT_PLAYER, CMD_TURN_RIGHT)], SDL_SCANCODE_KP_6);
    EXPECT_EQ(s.desktop.keys[commandRow(LEFT_PLAYER, CMD_TURN_LEFT)], SDL_SCANCODE_A);  // untouched
    EXPECT_EQ(s.desktop.keys[commandRow(RIGHT_PLAYER, CMD_BITE)], SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(s.desktop.pads[0].kind, PadChoice::NONE);
    EXPECT_EQ(s.desktop.pads[1].kind, PadChoice::OF_KIND);
    // Room for the 32 hexadecimal digits of a GUID and the closing NUL.
    char guid[33];
    // The GUID is turned back into text, so that the comparison covers the whole of it and not
    // merely the kind of choice.
    SDL_JoystickGetGUIDString(sdlGuidOf(s.desktop.pads[1].make), guid, sizeof guid);
    EXPECT_STREQ(guid, "03000000de280000ff11000001000000");
}

// Each case is a file's text and the message expected for it, which begins with the number of the
// faulty line, counted from 1 with blank lines included. Where a file has several faults, the
// message is that of the first.
TEST(SettingsFile, NamesTheLineAndTheFaultOfABadFile) {
    // The second line is 12 characters and 250 more, 262 in all, over the limit of 198. Nearly all
    // of it is an inline comment, so the length is taken before comments are cut off.
    const std::string LONG_LINE = "[options]\nscale = 2 ; " + std::string(250, 'x') + "\n";
    // Three cases need care when edited. The long key name is cut after 32 bytes counted before
    // escaping: the escape byte, "[2J" and 28 times k. The text with the NUL byte needs its
    // explicit length, as a string built from a plain literal would stop at the NUL. In "left-bite
    // = ;" the semicolon starts a comment, so the name that is looked up is empty.
    const std::pair<std::string, std::string> cases[] = {
        {"[options]\nscale = 17\n", "2: scale needs a whole number from 1 to 16"},
        {"[options]\nscale = two\n", "2: scale needs a whole number from 1 to 16"},
        {"[options]\nvolume = -1\n", "2: volume needs a whole number from 0 to 100"},
        {"[options]\nlevel = 0\n", "2: level needs a whole number from 1 to 99"},
        {"[options]\nfullscreen = maybe\n", "2: fullscreen needs yes or no"},
        {"[options]\nrenderer = opengl\n", "2: renderer takes auto, gpu or software"},
        {"[options]\nleft = robot\n", "2: left takes human, wanderer, grazer, eater, hunter or master"},
        {"[options]\nfullscreen =\n", "2: fullscreen needs yes or no"},
        {"[options]\nzoom = 2\n", "2: unknown key 'zoom' in [options]"},
        {"[options]\nscale = 2\nscale = 3\n", "3: 'scale' is set twice (first on line 2)"},
        {"\n[colours]\n", "2: unknown section '[colours]' (there are [options], [keys] and [pads])"},
        {"scale = 2\n", "1: 'scale' stands before any [section]"},
        {"[options]\nscale 2\n", "2: not a setting (name = value), a [section] or a # comment"},
        {"[keys]\nleft-bite = Hyper\n",
         "2: left-bite: no key is named 'Hyper' (SDL's key names, as W, Up, Keypad 8, Left Shift, or Semicolon)"},
        // What the file quotes is quoted short, its control bytes escaped.
        {"[keys]\nleft-bite = \x1b[2J" + std::string(100, 'k') + "\n",
         "2: left-bite: no key is named '\\x1b[2J" + std::string(28, 'k') +
             "...' (SDL's key names, as W, Up, Keypad 8, Left Shift, or Semicolon)"},
        {"[options]\nz\x1boom = 2\n", "2: unknown key 'z\\x1boom' in [options]"},
        // A NUL byte would cut the line short, a carriage return alone would join lines.
        {std::string("[options]\nscale = 2\0junk\n", 23), "2: the line holds a NUL byte"},
        {"[options]\rscale = 2\r", "1: a carriage return within the line: lines end with a line feed"},
        {"[options]\r\nscale = 2\r\n[keys]\r\nleft-bite = ;\r\n", "4: left-bite: no key is named ''"
         " (SDL's key names, as W, Up, Keypad 8, Left Shift, or Semicolon)"},
        {"[keys]\nleft-jump = J\n", "2: unknown key 'left-jump' in [keys] (there are left-turn-right ... right-bite)"},
        {"[keys]\nright-bite = Escape\n", "2: right-bite: Escape keeps its own job"},
        {"[keys]\nleft-bite = F10\n", "2: left-bite: F10 keeps its own job"},
        {"[keys]\nleft-bite = Return\n", "2: left-bite: Return keeps its own job"},
        {"[keys]\nleft-bite = Keypad Enter\n", "2: left-bite: Keypad Enter keeps its own job"},
        {"[keys]\nright-turn-back = F11\n", "2: right-turn-back: F11 keeps its own job"},
        {"[keys]\nright-turn-left = Pause\n", "2: right-turn-left: Pause keeps its own job"},
        // A byte-order mark is the file's, at its start only.
        {"[options]\n\xEF\xBB\xBFscale = 2\n", "2: unknown key '\xef\xbb\xbfscale' in [options]"},
        // Bound twice: against a key left as it is, and between two lines.
        {"[keys]\nleft-bite = Up\n", "2: Up is bound twice: left-bite and right-bite"},
        {"[keys]\nleft-bite = J\n\nright-bite = j\n", "4: J is bound twice: left-bite and right-bite"},
        {"[pads]\nleft = first\n", "2: left needs auto, none or a pad's GUID (32 hexadecimal digits)"},
        {"[pads]\nleft = 03000000de280000ff1100000100000\n",
         "2: left needs auto, none or a pad's GUID (32 hexadecimal digits)"},
        {"[pads]\nmappings = /no/such/file\n",
         "2: mappings: cannot read the gamepad mappings /no/such/file: No such file or directory"},
        {"[pads]\nmappings = /dev/zero\n", "2: mappings: cannot read the gamepad mappings /dev/zero: not a regular file"},
        {"[pads]\nmiddle = auto\n", "2: unknown key 'middle' in [pads] (there are left, right and mappings)"},
        // The first fault counts, whichever kind it is.
        {"[options]\nscale = 0\njunk\n", "2: scale needs a whole number from 1 to 16"},
        {"junk\n[options]\nscale = 0\n", "1: not a setting (name = value), a [section] or a # comment"},
        {LONG_LINE, "2: the line is longer than 198 characters"},
    };
    // The file's text is printed on failure, since the message alone would not tell which case it
    // came from.
    for (const auto& [text, message] : cases) EXPECT_EQ(readText(text), message) << text;
}

// Every key a player may have is written so that the file reads it back,
// the semicolon, which would start a comment, by a name of its own.
TEST(SettingsFile, EveryKeyAPlayerMayHaveReadsBackAsPrinted) {
    // Counts the keys that make the whole round trip, for the check after the loop.
    int keys = 0;
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        const auto key = static_cast<SDL_Scancode>(code);
        // A scancode without a name cannot be written to the file, and a key with its own job,
        // such as Escape or F10, would be refused on reading.
        if (*SDL_GetScancodeName(key) == '\0' || keyHasItsOwnJob(key)) continue;
        // Another key of the same name (the second Return) is read as the first.
        if (SDL_GetScancodeFromName(SDL_GetScancodeName(key)) != key) continue;
        Settings s;
        const std::size_t bite = commandRow(LEFT_PLAYER, CMD_BITE);
        bool taken = false;  // by another command, as it is
        for (std::size_t row = 0; row < PLAYER_COMMAND_COUNT; ++row)
            taken = taken || (s.desktop.keys[row] == key && row != bite);
        // A key that another command holds by default would be refused as bound twice, which is
        // not what this test is about.
        if (taken) continue;
        s.desktop.keys[bite] = key;
        // The text is read over fresh defaults, so the key can reach this object through the file
        // alone.
        Settings again;
        const std::string text = settingsText(s);
        ASSERT_EQ(readText(text, again), "") << SDL_GetScancodeName(key);
        EXPECT_EQ(again.desktop.keys[bite], key) << SDL_GetScancodeName(key);
        ++keys;
    }
    // Guards the loop against passing for want of work: were the skips above to catch too much,
    // few keys or none would be tested.
    EXPECT_GT(keys, 200);
    // The lambda is called on the spot and gives default settings with the one key changed. The
    // search includes the line feed, so the name must end the line.
    EXPECT_NE(settingsText([] {
                  Settings s;
                  s.desktop.keys[commandRow(LEFT_PLAYER, CMD_BITE)] = SDL_SCANCODE_SEMICOLON;
                  return s;
              }()).find("left-bite = Semicolon\n"),
              std::string::npos);
}

// Two commands of one player trade keys. After the first of the two lines the key d stands for
// both, so clashes have to be judged on the bindings the whole file leaves, not line by line.
TEST(SettingsFile, AKeySwapIsNoClashAndTheCaseOfAKeyNameIsFree) {
    Settings s;
    EXPECT_EQ(readText("[keys]\nleft-bite = d\nleft-turn-right = w\n", s), "");
    EXPECT_EQ(s.desktop.keys[commandRow(LEFT_PLAYER, CMD_BITE)], SDL_SCANCODE_D);
    EXPECT_EQ(s.desktop.keys[commandRow(LEFT_PLAYER, CMD_TURN_RIGHT)], SDL_SCANCODE_W);
}

// The same missing path is read twice: as the default file, which need not exist, and as one the
// user named, which must. The reason at the end of the message is the system's own text.
TEST(SettingsFile, AMissingDefaultFileIsNoErrorButANamedOneIs) {
    Settings s;
    std::string error;
    EXPECT_TRUE(readSettingsFile("/no/such/settings.ini", false, s, error));
    EXPECT_FALSE(readSettingsFile("/no/such/settings.ini", true, s, error));
    EXPECT_EQ(error, "cannot read the settings file /no/such/settings.ini: No such file or directory");
}

// A missing default file is let pass, but one that exists and cannot serve is an error all the
// same, hence the false given to each read below.
TEST(SettingsFile, WhatIsNoSettingsFileIsRefusedEvenInTheDefaultPlace) {
    const ScratchFolder scratch;
    const std::string big = scratch / "big.ini", pipe = scratch / "pipe.ini";
    // The limit of 1 MB is 1 << 20 = 1048576 bytes; this file is one byte over it.
    std::ofstream(big) << std::string((1 << 20) + 1, '#');
    // Opening a pipe for reading normally waits until somebody opens it for writing, and nobody
    // does here. A reader that did not tell it from a regular file could hang instead of failing.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/zero", "cannot read the settings file /dev/zero: not a regular file"},
        {pipe, "cannot read the settings file " + pipe + ": not a regular file"},
        {"/tmp", "cannot read the settings file /tmp: Is a directory"},
        {big, "cannot read the settings file " + big + ": larger than the limit of 1 MB"},
    };
    for (const auto& [path, message] : cases) {
        Settings s;
        std::string error;
        EXPECT_FALSE(readSettingsFile(path, false, s, error)) << path;
        EXPECT_EQ(error, message);
    }
}

TEST(SettingsFile, LivesInTheXdgConfigFolder) {
    // A null pointer stands for a variable that is not set, which differs from one set to an empty
    // text.
    const struct {
        const char* configHome;
        const char* home;
        const char* path;
    } cases[] = {
        {"/x/conf", "/home/p", "/x/conf/vok-tirn/settings.ini"},
        {nullptr, "/home/p", "/home/p/.config/vok-tirn/settings.ini"},
        {"relative", "/home/p", "/home/p/.config/vok-tirn/settings.ini"},  // ignored, by the XDG rules
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        // The last argument lets setenv replace the value left by the row before; rows with a null
        // pointer remove the variable instead.
        c.configHome ? setenv("XDG_CONFIG_HOME", c.configHome, 1) : unsetenv("XDG_CONFIG_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        // With neither variable set there is no place to look, and the path is empty.
        EXPECT_EQ(defaultSettingsPath(), c.path);
    }
}

// The file is read first and the command line applied over it, then the result is printed, read
// into fresh settings and printed again. The two prints must agree.
TEST(Settings, TheCommandLineOverridesTheFileAndPrintedSettingsReadBackTheSame) {
    Settings s;
    ASSERT_EQ(readText("[options]\nscale = 3\nvolume = 20\nright = eater\n[keys]\nright-bite = I\n[pads]\nright = none\n", s), "");
    // Values come both as a word of their own and joined by an equals sign. The strings own the
    // characters that the pointers below refer to, so this vector must not change while those are
    // in use.
    std::vector<std::string> words = {"--volume", "70", "--mute", "--level=12", "--no-pause-on-focus-loss",
                                      "--left",   "eater", "--right", "human", "--renderer", "gpu"};
    std::vector<char*> arguments;
    for (std::string& w : words) arguments.push_back(w.data());
    std::string error;
    const auto line = parseCommandLine(desktopProgram(), arguments, error);
    ASSERT_TRUE(line) << error;
    // No value means no fault; otherwise the result holds the message.
    EXPECT_EQ(setFromCommandLine(s, *line), std::nullopt);
    // The scale is named in the file alone and stays at 3, while the volume goes from the file's
    // 20 to 70 and the right player from eater to human.
    EXPECT_EQ(s.desktop.window.scale, 3);
    EXPECT_EQ(s.desktop.volume, 70);
    EXPECT_TRUE(s.desktop.mute);
    EXPECT_EQ(s.level, 12);
    EXPECT_FALSE(s.desktop.pauseOnFocusLoss);
    EXPECT_EQ(s.players[0], PlayerKind::EATER);
    EXPECT_EQ(s.players[1], PlayerKind::HUMAN);
    EXPECT_EQ(s.desktop.window.renderer, RendererChoice::gpu);

    Settings again;
    ASSERT_EQ(readText(settingsText(s), again), "");
    EXPECT_EQ(settingsText(again), settingsText(s));
    // The key and the pad were set by the file and not by the command line, so they show that
    // overriding leaves the rest alone and that printing carries them too.
    EXPECT_EQ(again.desktop.keys[commandRow(RIGHT_PLAYER, CMD_BITE)], SDL_SCANCODE_I);
    EXPECT_EQ(again.desktop.pads[1].kind, PadChoice::NONE);
    // Every setting option appears, with its summary as the comment above it.
    const std::string text = settingsText(Settings{});
    for (const OptionSpec* option : desktopSettingOptions()) {
        // Options carry two leading dashes on the command line and none in the file: "--scale"
        // becomes "scale".
        const std::string name(option->name.substr(2));
        EXPECT_NE(text.find(name + " = "), std::string::npos) << name;
    }
    // An option without a value is printed as a commented-out line with a placeholder, so reading
    // the text back leaves it unset.
    EXPECT_NE(text.find("#scale = N\n"), std::string::npos) << "an unset scale is left to the desktop";
}

// Faults in a value come from setFromCommandLine. The parser before it accepts these words, since
// it does not judge what a value means.
TEST(Settings, EveryOptionsBadValueOnTheCommandLineIsNamed) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--scale", "0"}, "--scale needs a whole number from 1 to 16"},
        {{"--scale", "17"}, "--scale needs a whole number from 1 to 16"},
        {{"--volume", "x"}, "--volume needs a whole number from 0 to 100"},
        {{"--level", "100"}, "--level needs a whole number from 1 to 99"},
        {{"--renderer", "fast"}, "--renderer takes auto, gpu or software"},
        {{"--right", "robot"}, "--right takes human, wanderer, grazer, eater, hunter or master"},
    };
    // The words are copied out of the constant table because the parser takes pointers to writable
    // characters.
    for (auto [words, message] : cases) {
        std::vector<char*> arguments;
        for (std::string& w : words) arguments.push_back(w.data());
        std::string error;
        const auto line = parseCommandLine(desktopProgram(), arguments, error);
        ASSERT_TRUE(line) << error;
        Settings s;
        EXPECT_EQ(setFromCommandLine(s, *line), message) << words[0];
    }
}

// The options that decide the game are checked by their option rows alone: a
// bad value is told in the same words by the command line, the settings file
// and a script's start line.
TEST(Settings, AGameOptionsBadValueIsToldAlikeWhereverItIsGiven) {
    // The fault is written without the option's name, as each of the three places puts its own
    // form of the name in front.
    const struct {
        const OptionSpec* option;
        std::string value;
        std::string fault;
    } cases[] = {
        {&LEVEL_OPTION, "0", "needs a whole number from 1 to 99"},
        {&LEVEL_OPTION, "100", "needs a whole number from 1 to 99"},
        {&LEVEL_OPTION, "1.5", "needs a whole number from 1 to 99"},
        {&LEFT_OPTION, "robot", "takes human, wanderer, grazer, eater, hunter or master"},
        {&RIGHT_OPTION, "Hunter", "takes human, wanderer, grazer, eater, hunter or master"},
    };
    for (const auto& c : cases) {
        const std::string name(c.option->name);
        SCOPED_TRACE(name + " " + c.value);
        std::vector<std::string> words{name, c.value};
        std::vector<char*> arguments;
        for (std::string& w : words) arguments.push_back(w.data());
        std::string error;
        const auto line = parseCommandLine(desktopProgram(), arguments, error);
        ASSERT_TRUE(line) << error;
        Settings fromLine;
        // The command line names the option with its dashes: "--level needs a whole number from 1
        // to 99".
        EXPECT_EQ(setFromCommandLine(fromLine, *line), name + " " + c.fault);

        // The file drops the dashes and adds the line: "2: level needs ...". The value "Hunter"
        // fails here as well, so player names are matched by case, unlike key names.
        EXPECT_EQ(readText("[options]\n" + name.substr(2) + " = " + c.value + "\n"), "2: " + name.substr(2) + " " + c.fault);

        EXPECT_FALSE(parseScript("start " + name + " " + c.value + "\n", error));
        EXPECT_EQ(error, "line 1: " + name + " " + c.fault);
    }
}

// An editor may begin the file with a UTF-8 byte-order mark: it is no part of
// the first line.
TEST(SettingsFile, AByteOrderMarkAtTheStartIsSkipped) {
    // The mark is tried before a section and before a comment, two kinds of line that are told by
    // their first character and would not be recognised behind it.
    for (const std::string first : {"[options]", "# settings"}) {
        Settings s;
        // With the first of the two texts, [options] is opened twice in a row, which is no fault;
        // a setting given twice would be one.
        EXPECT_EQ(readText("\xEF\xBB\xBF" + first + "\n[options]\nscale = 2\n", s), "") << first;
        EXPECT_EQ(s.desktop.window.scale, 2);
    }
}
