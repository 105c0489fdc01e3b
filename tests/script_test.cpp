/*
 * Checks the script format in both directions without starting the runner. Keys go through keyName
 * and parseKeyName, whole scripts through parseScript and writeScript, and start options on
 * through applyRunOptions into RunSettings. The round trips show that nothing is lost, while the
 * literal texts beside them fix the exact spelling of names, commands and messages. A function
 * that can fail returns an empty optional, so results are asserted before they are dereferenced.
 */
#include <gtest/gtest.h>

#include <random>

#include "options/runner_options.h"
#include "platform/key_codes.h"
#include "script/run_settings.h"
#include "script/script.h"

namespace {

bool sameKey(KeyPress a, KeyPress b) { return a.code == b.code && a.scan == b.scan; }

TEST(ScriptFormat, EveryKeyAScriptCanNameReadsBackAsItself) {
    std::vector<KeyPress> keys;
    // Starts at 1 because code 0 marks an extended key, which is told apart by its scan code.
    for (int code = 1; code <= 255; ++code) keys.push_back({static_cast<uint8_t>(code), 0});
    // Every extended key the desktop's keyboard gives: the cursor keys, the
    // keypad's middle key, F1 to F10.
    for (const uint8_t scan : {SCAN_UP, SCAN_DOWN, SCAN_LEFT, SCAN_RIGHT, SCAN_HOME, SCAN_END, SCAN_PAGE_UP, SCAN_PAGE_DOWN,
                         SCAN_INSERT, SCAN_DELETE, SCAN_KEYPAD_5})
        keys.push_back({0, scan});
    // Relies on F1 to F10 having consecutive scan codes.
    for (int f = 0; f < 10; ++f) keys.push_back({0, static_cast<uint8_t>(SCAN_F1 + f)});
    for (KeyPress key : keys) {
        SCOPED_TRACE(testing::Message() << "code " << int{key.code} << " scan " << int{key.scan});
        const std::optional<std::string> name = keyName(key);
        ASSERT_TRUE(name);
        const std::optional<KeyPress> read = parseKeyName(*name);
        ASSERT_TRUE(read) << *name;
        EXPECT_TRUE(sameKey(*read, key)) << *name;
    }
    // A round trip would pass with any consistent naming; these lines pin the spelling that
    // existing scripts rely on. Codes without a readable name are written as # and the decimal
    // code.
    EXPECT_EQ(keyName({' ', 0}), "Space");
    EXPECT_EQ(keyName({13, 0}), "Enter");
    EXPECT_EQ(keyName({0, 0x48}), "Up");
    EXPECT_EQ(keyName({'d', 0}), "d");
    EXPECT_EQ(keyName({9, 0}), "#9");
    EXPECT_EQ(keyName({0, SCAN_F1 + 9}), "F10");
    // The desktop's Enter and Tab carry a scan code that the game never reads.
    EXPECT_EQ(keyName({13, 0x1C}), "Enter");
    EXPECT_EQ(keyName({9, 0x0F}), "#9");
}

TEST(ScriptFormat, AnExtendedKeyWithoutANameCannotBeWritten) {
    EXPECT_FALSE(keyName({0, 0x01}));
    // One key without a name makes the whole script unwritable, rather than being dropped from its
    // line.
    const Script script = {{1, ScriptLine::KEY, {{'d', 0}, {0, 0x01}}, 0, {}}};
    EXPECT_FALSE(writeScript(script));
}

TEST(ScriptFormat, AWrittenScriptReadsBackAsTheSameCommands) {
    // Mixes what a reader must tolerate: a comment, a blank line, repeated spaces, a CRLF ending
    // and an option joined by an equals sign. None of it survives writing, which gives one plain
    // form.
    const std::string text =
        "# the title\n"
        "start --level=7  --time-of-day 3600.25\n"
        "idle\n"
        "\n"
        "key   Space\r\n"
        "ticks 40\n"
        "key d Up + #200 Escape\n"
        "screenshot play.png\n"
        "state play.json\n"
        "ticks 0\n";
    std::string error;
    const std::optional<Script> script = parseScript(text, error);
    ASSERT_TRUE(script) << error;
    const std::optional<std::string> written = writeScript(*script);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written,
              "start --level 7 --time-of-day 3600.25\n"
              "idle\n"
              "key Space\n"
              "ticks 40\n"
              "key d Up + #200 Escape\n"
              "screenshot play.png\n"
              "state play.json\n"
              "ticks 0\n");

    const std::optional<Script> again = parseScript(*written, error);
    ASSERT_TRUE(again) << error;
    // Asserted, because the loop indexes both scripts by the first one's size.
    ASSERT_EQ(again->size(), script->size());
    for (std::size_t i = 0; i < script->size(); ++i) {
        const ScriptLine& a = (*script)[i];
        const ScriptLine& b = (*again)[i];
        SCOPED_TRACE(testing::Message() << "command " << i);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.ticks, b.ticks);
        EXPECT_EQ(a.file, b.file);
        EXPECT_EQ(a.options, b.options);
        ASSERT_EQ(a.keys.size(), b.keys.size());
        for (std::size_t k = 0; k < a.keys.size(); ++k) EXPECT_TRUE(sameKey(a.keys[k], b.keys[k]));
    }
    // An empty script is written as empty text, which is not the empty optional of a failure.
    EXPECT_EQ(writeScript({}), "");
}

TEST(ScriptFormat, AStartLineTakesOnlyTheOptionsThatDecideTheGame) {
    std::string error;
    const std::optional<Script> script =
        parseScript("# a recording\nstart --time-of-day 10 --level 4 --right hunter\nidle\n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->front().kind, ScriptLine::START);
    RunSettings settings;
    ASSERT_TRUE(applyRunOptions(script->front().options, settings, error)) << error;
    EXPECT_EQ(settings.startTime, 10 * TIMER_HZ);
    EXPECT_EQ(settings.firstLevel, 4);
    // Only --right was given, so the left player must keep the default.
    EXPECT_EQ(settings.players[0], PlayerKind::HUMAN);
    EXPECT_EQ(settings.players[1], PlayerKind::HUNTER);

    // Messages are compared whole. In the long option 32 bytes are quoted before the dots: two
    // dashes, the escape byte, three more characters and 26 of the x's. The escape byte counts as
    // one, though it prints as four.
    const struct {
        std::string text;
        std::string message;
    } bad[] = {
        {"idle\nstart --level 2\n", "line 2: start must come before every other command"},
        {"start --level 2\nstart --level 3\n", "line 2: start must come before every other command"},
        {"start --tones t.txt\n",
         "line 1: start takes the options that decide the game (--time-of-day, --level, --left, --right), "
         "not --tones"},
        {"start --help\n",
         "line 1: start takes the options that decide the game (--time-of-day, --level, --left, --right), "
         "not --help"},
        {"start level 3\n", "line 1: start takes options only, not 'level'"},
        {"start --level 0\n", "line 1: --level needs a whole number from 1 to 99"},
        {"start --time-of-day 86400\n", "line 1: --time-of-day needs seconds from 0 up to 86400"},
        {"start --speed 3\n", "line 1: unknown option '--speed'"},
        {"start --\x1b]0;" + std::string(4000, 'x') + "\n",
         "line 1: unknown option '--\\x1b]0;" + std::string(26, 'x') + "...'"},
        {"start --level\n", "line 1: --level needs a value"},
        {"start --left robot\n", "line 1: --left takes human, wanderer, grazer, eater, hunter or master"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        // Option values are checked during parsing, so a level of 0 fails here and not only when
        // the options are applied.
        EXPECT_FALSE(parseScript(c.text, error));
        EXPECT_EQ(error, c.message);
    }
}

TEST(ScriptFormat, ATimeOfDayValueStartsTheClockAtTheVeryCycle) {
    // The fixed seed gives the same moments on each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    // The edges come first: the start of the day, both sides of the first full second, and the
    // last cycle before midnight.
    std::vector<HostTime> moments = {0, 1, TIMER_HZ - 1, TIMER_HZ, DAY_CYCLES - 1};
    for (int i = 0; i < 100000; ++i) moments.push_back(static_cast<HostTime>(random() % DAY_CYCLES));
    for (HostTime moment : moments) {
        RunSettings settings;
        std::string error;
        // The moment passes through text and back. If timeOfDayValue wrote too few decimals, the
        // parsed value would land on a neighbouring cycle and the clock would start off by one.
        const std::vector<GivenOption> given = {{&TIME_OF_DAY_OPTION, timeOfDayValue(moment)}};
        ASSERT_TRUE(applyRunOptions(given, settings, error)) << given[0].second << ": " << error;
        // ASSERT ends the test at the first wrong moment instead of reporting up to 100005 of
        // them.
        ASSERT_EQ(settings.startTime, moment) << given[0].second;
    }
}

}  // namespace
