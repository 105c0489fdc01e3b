#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "containers/signed_index_array.h"
#include "flow/banner_screens.h"
#include "platform/music.h"
#include "platform/text.h"
#include "runner_output.h"
#include "test_support.h"

namespace {

constexpr char DARK_SHADE = '\xB2';
constexpr char LIGHT_SHADE = '\xB0';
constexpr int16_t TEXT_ROWS = 30;
constexpr int16_t TEXT_COLUMNS = 80;

// Whether a text cell shows the glyph in the colour, pixel for pixel: the
// glyph is printed over the cell and must change nothing. The cell and the
// text colour are put back afterwards.
bool cellShows(int16_t row, int16_t column, char glyph, int16_t colour) {
    const int x0 = 8 * (column - 1), y0 = 16 * (row - 1);
    uint8_t before[16][8];
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) before[y][x] = static_cast<uint8_t>(at(x0 + x, y0 + y));
    const int16_t colourBefore = textColor();
    setTextColor(colour);
    locate(row, column);
    printText(std::string_view(&glyph, 1), NO_LINE_END);
    bool same = true;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            same = same && at(x0 + x, y0 + y) == before[y][x];
            setPixel(static_cast<int16_t>(x0 + x), static_cast<int16_t>(y0 + y), before[y][x]);
        }
    }
    setTextColor(colourBefore);
    return same;
}

// The colour of a cell's first lit pixel, 0 for an empty cell.
int16_t cellColour(int16_t row, int16_t column) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            if (int16_t c = at(8 * (column - 1) + x, 16 * (row - 1) + y)) return c;
    return 0;
}

// The whole screen read back as banner rows: for each text row, "X" where a
// cell shows the dark shade, "+" the light shade, blank elsewhere, trailing
// blanks dropped; and the colours those cells are drawn in.
using ScreenRows = SignedIndexArray<std::string, TEXT_ROWS>;

struct ShadesSeen {
    ScreenRows rows;
    SignedIndexArray<std::set<int16_t>, TEXT_ROWS> colours;
};

ShadesSeen shadesOnScreen() {
    ShadesSeen seen{};
    for (int16_t row = 1; row <= TEXT_ROWS; ++row) {
        std::string& line = seen.rows[row - 1];
        for (int16_t column = 1; column <= TEXT_COLUMNS; ++column) {
            const int16_t colour = cellColour(row, column);
            char seenAs = ' ';
            if (colour != 0 && cellShows(row, column, DARK_SHADE, colour)) seenAs = 'X';
            if (colour != 0 && cellShows(row, column, LIGHT_SHADE, colour)) seenAs = '+';
            line += seenAs;
            if (seenAs != ' ') seen.colours[row - 1].insert(colour);
        }
        line.erase(line.find_last_not_of(' ') + 1);
    }
    return seen;
}

// What shadesOnScreen must read for a banner from the top row: its rows from
// column 12 on, every other row empty.
ScreenRows bannerRows(const BannerBlock& block, int16_t topRow) {
    ScreenRows rows{};
    for (int r = 0; r < BANNER_ROWS; ++r)
        if (!block[r].empty()) rows[topRow - 1 + r] = std::string(11, ' ') + std::string(block[r]);
    return rows;
}

std::vector<Tone> tonesOf(std::string_view music) {
    MusicSettings settings;
    Tune tune;
    parseMusic(music, settings, tune);
    return {tune.tones.begin(), tune.tones.begin() + tune.count};
}

bool sameTones(const std::vector<Tone>& a, const std::vector<Tone>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Tone& x, const Tone& y) {
        return x.frequencyHz == y.frequencyHz && x.soundingSeconds == y.soundingSeconds &&
               x.silentSeconds == y.silentSeconds;
    });
}

double ticksOf(std::string_view music) {
    double seconds = 0;
    for (const Tone& tone : tonesOf(music)) seconds += tone.soundingSeconds + tone.silentSeconds;
    return seconds * TIMER_HZ / TICK_CYCLES;
}

TEST(BannerBlocks, EveryRunOfBlocksEndsInOneShadowAndTheRowsFitTheScreen) {
    struct Case {
        const char* name;
        const BannerBlock& block;
        std::size_t widest;
    } cases[] = {{"title", TITLE_BLOCK, 58}, {"game over", GAME_OVER_BLOCK, 59}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.block[8].empty());
        for (int r = 0; r < BANNER_ROWS; ++r) {
            const std::string_view row = c.block[r];
            EXPECT_LE(row.size(), c.widest) << "row " << r + 1;
            EXPECT_EQ(row.find_first_not_of(" X+"), std::string_view::npos) << "row " << r + 1;
            for (std::size_t i = 0; i < row.size(); ++i) {
                const char before = i > 0 ? row[i - 1] : ' ';
                const char after = i + 1 < row.size() ? row[i + 1] : ' ';
                if (row[i] == 'X') {
                    EXPECT_NE(after, ' ') << "row " << r + 1 << " column " << i + 1;
                }
                if (row[i] == '+') {
                    EXPECT_EQ(before, 'X') << "row " << r + 1 << " column " << i + 1;
                }
            }
            // Each word is eight rows of letters; only the row between them is empty.
            if (r != 8) {
                EXPECT_FALSE(row.empty()) << "row " << r + 1;
            }
        }
    }
    EXPECT_EQ(BANNER_CREDIT_LINE.size(), 76u);
}

class BannerScreens : public HeadlessTest {
protected:
    // The screen for the game as it stands, ended by a Space once it waits.
    void showScreen(int16_t quitState, int16_t level, int32_t leftScore, int32_t rightScore) {
        startRun("idle\nkey Space\n");
        game.quitState = quitState;
        game.level = level;
        game.players[LEFT_PLAYER].score = leftScore;
        game.players[RIGHT_PLAYER].score = rightScore;
        showBannerScreen();
    }
};

TEST_F(BannerScreens, EachBannerStandsInItsRowsInOneColourARowWithTheCreditLineAndTuneBelow) {
    struct Case {
        const char* name;
        int16_t quitState;
        const BannerBlock& block;
        int16_t topRow;
    } cases[] = {{"title", QUIT_STATE_PLAYING, TITLE_BLOCK, 1}, {"game over", QUIT_STATE_OVER, GAME_OVER_BLOCK, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showScreen(c.quitState, 3, 10, 20);
        const ShadesSeen seen = shadesOnScreen();
        EXPECT_EQ(seen.rows, bannerRows(c.block, c.topRow));
        for (int16_t row = c.topRow; row < c.topRow + BANNER_ROWS; ++row) {
            const auto& colours = seen.colours[row - 1];
            if (colours.empty()) continue;
            EXPECT_EQ(colours.size(), 1u) << "row " << row;
            EXPECT_GE(*colours.begin(), 1);
            EXPECT_LE(*colours.begin(), 15);
            const auto& next = seen.colours[row];
            if (!next.empty()) {
                EXPECT_NE(colours, next) << "rows " << row << " and " << row + 1;
            }
        }
        EXPECT_TRUE(showsText(30, 3, BANNER_CREDIT_LINE, 8));
        EXPECT_EQ(textColor(), 15);
        EXPECT_TRUE(sameTones(hostUnderTest().tonesBegun(), tonesOf(c.block[BANNER_TUNE])));
        // The key that ended the screen is still there for the game to read.
        EXPECT_EQ(keysQueued(), 1);
        EXPECT_EQ(readKey(), " ");
    }
}

TEST_F(BannerScreens, TheTitleShowsTheKeyChartUnderTheBanner) {
    showScreen(QUIT_STATE_PLAYING, 1, 0, 0);
    struct Text {
        int16_t row, column;
        const char* text;
        int16_t colour;
    } texts[] = {
        {19, 15, "Left player:", 15}, {19, 54, "Right player:", 15}, {21, 18, "Bite", 7},
        {21, 37, "Slower", 7},        {21, 58, "Bite", 7},           {23, 20, "W", 15},
        {23, 40, "-", 15},            {23, 60, "^", 15},             {27, 12, "Turn  Turn  Turn", 7},
        // The blanks between the caps' letters hold the caps' sides.
        {25, 14, "A", 15},            {25, 20, "S", 15},             {25, 26, "D", 15},
        {25, 54, "<", 15},            {25, 60, "v", 15},             {25, 66, ">", 15},
        {25, 40, "+", 15},
        {27, 38, "Faster", 7},        {27, 52, "Turn  Turn  Turn", 7}, {28, 13, "Left  Back  Right", 7},
        {28, 53, "Left  Back  Right", 7},
    };
    for (const Text& t : texts) EXPECT_TRUE(showsText(t.row, t.column, t.text, t.colour)) << t.text;
    // Each cap and the pace keys' frame: light grey, with white one pixel up
    // and to the left of it.
    struct Pixel {
        int16_t x, y, colour;
    } pixels[] = {
        {228, 408, 7}, {83, 375, 15},  {180, 344, 7},  {131, 343, 15},  // left player's caps
        {548, 408, 7}, {403, 375, 15}, {500, 344, 7},  {451, 343, 15},  // right player's caps
        {340, 408, 7}, {291, 343, 15}, {320, 376, 7},  {320, 375, 15},  // pace keys and their divide
    };
    for (const Pixel& p : pixels) EXPECT_EQ(getPixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
}

TEST_F(BannerScreens, TheGameOverScreenShowsTheLevelOfTheEndAndBothScoresInSixPlaces) {
    // The level has already moved on past the one the game ended in.
    showScreen(QUIT_STATE_OVER, 8, 123, 40000);
    EXPECT_TRUE(showsText(24, 35, " IN LEVEL 7 ", 15));
    EXPECT_TRUE(showsText(26, 10, " Left player:    123 ", 15));
    EXPECT_TRUE(showsText(26, 50, " Right player:  40000 ", 15));
}

TEST_F(BannerScreens, AfterTheLastLevelTheClosingScreenIsTheTitleWithItsTune) {
    showScreen(QUIT_STATE_PLAYING, MAX_LEVEL + 1, 300000, 299000);
    EXPECT_EQ(shadesOnScreen().rows, bannerRows(TITLE_BLOCK, 1));
    EXPECT_TRUE(showsText(19, 15, "Left player:", 15));
    EXPECT_FALSE(showsText(24, 35, " IN LEVEL", 15));
    EXPECT_TRUE(sameTones(hostUnderTest().tonesBegun(), tonesOf(TITLE_TUNE)));
}

struct BannerTooSlow {};

// The banner as the game lets the clock run on: then the row it waits with is
// fully drawn.
struct BannerLook {
    int64_t tick;
    int16_t colour;
    std::vector<std::string> rows;
};

// Each text row of the banner, read as banner cells only where lit.
std::vector<std::string> rowsWithAnything() {
    std::vector<std::string> rows;
    for (int16_t row = 1; row <= BANNER_ROWS; ++row) {
        bool lit = false;
        for (int x = 0; x < 640 && !lit; ++x)
            for (int y = 16 * (row - 1); y < 16 * row && !lit; ++y) lit = at(x, y) != 0;
        rows.push_back(lit ? "lit" : "");
    }
    return rows;
}

TEST_F(BannerScreens, TheBannerBuildsUpOneRowAClockTickInChangingColoursAlsoAcrossMidnight) {
    struct Case {
        const char* name;
        HostTime start;
    } cases[] = {
        {"at ten in the morning", 36000 * TIMER_HZ},
        {"from the day's last tick", (TICKS_PER_DAY - 1) * TICK_CYCLES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startRun("", c.start);
        std::vector<BannerLook> looks;
        WatchingHost watcher(hostUnderTest());
        watcher.beforeSleep = [&] {
            // A row that waits on for a day must fail the test, not stall it.
            if (hostUnderTest().ticksSinceStart() > 2 * BANNER_ROWS) throw BannerTooSlow{};
            looks.push_back({hostUnderTest().ticksSinceStart(), textColor(), rowsWithAnything()});
        };
        useHost(watcher);
        bool tooSlow = false;
        try {
            drawBanner(TITLE_BLOCK, 1);
        } catch (const BannerTooSlow&) {
            tooSlow = true;
        }
        useHost(hostUnderTest());
        ASSERT_FALSE(tooSlow) << "a row waited on long after its tick";
        EXPECT_EQ(hostUnderTest().ticksSinceStart(), BANNER_ROWS);

        // Row r (from 0) is drawn in tick r, and only rows up to it are there.
        SignedIndexArray<int16_t, BANNER_ROWS> colourInTick{};
        for (const BannerLook& look : looks) {
            ASSERT_GE(look.tick, 0);
            ASSERT_LT(look.tick, BANNER_ROWS);
            std::vector<std::string> expected;
            for (int r = 0; r < BANNER_ROWS; ++r)
                expected.push_back(r <= look.tick && !TITLE_BLOCK[r].empty() ? "lit" : "");
            EXPECT_EQ(look.rows, expected) << "in tick " << look.tick;
            colourInTick[look.tick] = look.colour;
        }
        for (int r = 0; r < BANNER_ROWS; ++r) {
            EXPECT_GE(colourInTick[r], 1) << "row " << r + 1;
            EXPECT_LE(colourInTick[r], 15) << "row " << r + 1;
            if (r > 0) {
                EXPECT_NE(colourInTick[r], colourInTick[r - 1]) << "rows " << r << " and " << r + 1;
            }
        }
        // Each row's cells are in the colour that was drawn for it.
        const ShadesSeen seen = shadesOnScreen();
        for (int r = 0; r < BANNER_ROWS; ++r) {
            if (!TITLE_BLOCK[r].empty()) {
                EXPECT_EQ(seen.colours[r], std::set<int16_t>{colourInTick[r]}) << "row " << r + 1;
            }
        }
    }
}

TEST(BannerRunner, ATitleBegunInTheDaysLastTickEndsPromptlyAfterMidnight) {
    // The day's last tick begins at 86399.96 s and is cut short by midnight.
    const RunnerResult run = runRunner("--time-of-day 86399.97", "idle\nstate title.json\n");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const nlohmann::json state = readState(scratchDir() / "title.json");
    EXPECT_LE(state.at("tick").get<int>(), BANNER_ROWS + std::ceil(ticksOf(TITLE_TUNE)) + 1);
    EXPECT_LT(state.at("clock").get<double>(), 10);
}

TEST(BannerRunner, TheKeyThatEndsTheTitleIsACommandInTheFirstTurnOfLevelOne) {
    // w ends the title; the slower keys typed with it keep the second turn of
    // play well away, so the bite stays pending when the state is written.
    const RunnerResult run = runRunner(
        "", "idle\nkey w - - - - - - - - - - - - - - - - - - - -\nidle\nkey Space\nticks 40\nstate play.json\n");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const nlohmann::json state = readState(scratchDir() / "play.json");
    EXPECT_EQ(state.at("level"), 1);
    EXPECT_EQ(state.at("stepDelay"), INITIAL_STEP_DELAY + 20);
    EXPECT_EQ(state.at("players").at(LEFT_PLAYER).at("command"), CMD_BITE);
    EXPECT_EQ(state.at("keysQueued"), 0);
}

}  // namespace
