#include "flow/banner_screens.h"

#include <span>

#include "maze/game_state.h"
#include "platform/clock.h"
#include "platform/colours.h"
#include "platform/draw.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace {

constexpr std::string_view FULL_BLOCK_CELL = "\xB2";  // dark shade
constexpr std::string_view SHADOW_CELL = "\xB0";      // light shade
constexpr int16_t BANNER_FIRST_COLUMN = 12;

constexpr int16_t TITLE_BANNER_TOP = 1;
constexpr int16_t GAME_OVER_BANNER_TOP = 4;  // three rows lower, over the level and scores

struct PlacedText {
    int16_t row;
    int16_t column;
    std::string_view text;
};

// The key chart's caps and headings, in white.
constexpr PlacedText KEY_CAPS[] = {
    {19, 15, "Left player:"}, {19, 54, "Right player:"}, {23, 20, "W"}, {23, 40, "-"},
    {23, 60, "^"},           {25, 14, "A     S     D"}, {25, 40, "+"}, {25, 54, "<     v     >"},
};

// In light grey.
constexpr PlacedText PACE_LABELS[] = {{21, 37, "Slower"}, {27, 38, "Faster"}};

// In light grey, at the left player's columns; the right player's stand 40 further on.
constexpr PlacedText PLAYER_LABELS[] = {
    {21, 18, "Bite"}, {27, 12, "Turn  Turn  Turn"}, {28, 13, "Left  Back  Right"}};
constexpr int16_t PLAYER_LABEL_SHIFT = 40;

struct Outline {
    bool isLine;
    int16_t x1, y1, x2, y2;
};

// The frame of the "-" over the "+", between the two charts.
constexpr Outline PACE_FRAME[] = {{false, 292, 344, 340, 408}, {true, 292, 376, 340, 376}};

// The left player's caps: the row of three, and the middle one with the bite
// cap above it. The right player's stand 320 pixels further on.
constexpr Outline PLAYER_CAPS[] = {{false, 84, 376, 228, 408}, {false, 132, 344, 180, 408}};
constexpr int16_t PLAYER_CAPS_SHIFT = 320;

void printPlaced(std::span<const PlacedText> texts, int16_t columnShift) {
    for (const PlacedText& t : texts) {
        locate(t.row, static_cast<int16_t>(t.column + columnShift));
        printText(t.text, LINE_END);
    }
}

// Every outline in light grey first, then again in white one pixel up and to
// the left, which gives the caps their raised look.
void drawRaised(std::span<const Outline> outlines, int16_t xShift) {
    constexpr struct {
        int16_t colour;
        int16_t offset;
    } PASSES[] = {{LIGHT_GREY, 0}, {WHITE, -1}};
    for (const auto& pass : PASSES) {
        for (const Outline& o : outlines) {
            const auto x1 = static_cast<int16_t>(o.x1 + xShift + pass.offset);
            const auto x2 = static_cast<int16_t>(o.x2 + xShift + pass.offset);
            const auto y1 = static_cast<int16_t>(o.y1 + pass.offset);
            const auto y2 = static_cast<int16_t>(o.y2 + pass.offset);
            if (o.isLine) {
                drawLine(x1, y1, x2, y2, pass.colour);
            } else {
                drawBox(x1, y1, x2, y2, pass.colour);
            }
        }
    }
}

void drawGameOverLayout() {
    drawBanner(GAME_OVER_BLOCK, GAME_OVER_BANNER_TOP);
    setTextColor(WHITE);
    // The level has already moved on past the one in which the game ended.
    locate(24, 35);
    printText(" IN LEVEL", NO_LINE_END);
    printNumber(static_cast<int16_t>(game.level - 1), LINE_END);
    locate(26, 10);
    printUsing(" Left player: ###### ", {game.players[LEFT_PLAYER].score}, LINE_END);
    locate(26, 50);
    printUsing(" Right player: ###### ", {game.players[RIGHT_PLAYER].score}, LINE_END);
}

// The banner over a chart of the keys: for each player an upside-down T of
// four caps, and between the two charts the pace keys.
void drawTitleLayout() {
    drawBanner(TITLE_BLOCK, TITLE_BANNER_TOP);
    setTextColor(WHITE);
    printPlaced(KEY_CAPS, 0);
    setTextColor(LIGHT_GREY);
    printPlaced(PACE_LABELS, 0);
    drawRaised(PACE_FRAME, 0);
    for (int16_t i = 0; i < 2; ++i) {
        printPlaced(PLAYER_LABELS, static_cast<int16_t>(PLAYER_LABEL_SHIFT * i));
        drawRaised(PLAYER_CAPS, static_cast<int16_t>(PLAYER_CAPS_SHIFT * i));
    }
}

// 1 to 15, never the previous row's colour.
int16_t freshColour(int16_t previous) {
    int16_t colour;
    do {
        colour = static_cast<int16_t>(static_cast<int16_t>(randomUnit() * 15) + 1);
    } while (colour == previous);
    return colour;
}

// A row ends at the first clock tick after it was begun. The reading goes
// back to 0 at midnight, so a smaller reading ends the wait too: a row begun
// in the day's last tick must not wait for the same time of the next day.
void waitForNextTick(float start) {
    for (float now = clockSeconds(); !(now > start || now < start); now = clockSeconds()) {
    }
}

}  // namespace

void drawBanner(const BannerBlock& block, int16_t topRow) {
    int16_t colour = 0;  // the first row's colour need only differ from black
    for (int16_t r = 0; r < BANNER_ROWS; ++r) {
        const float start = clockSeconds();
        const std::string_view row = block[r];
        colour = freshColour(colour);
        setTextColor(colour);
        const auto textRow = static_cast<int16_t>(topRow + r);
        for (std::size_t i = 0; i < row.size(); ++i) {
            // A blank leaves its cell as it was.
            if (row[i] != 'X' && row[i] != '+') continue;
            locate(textRow, static_cast<int16_t>(BANNER_FIRST_COLUMN + i));
            printText(row[i] == 'X' ? FULL_BLOCK_CELL : SHADOW_CELL, NO_LINE_END);
        }
        waitForNextTick(start);
    }
}

void showBannerScreen() {
    clearScreen();
    const bool gameOver = game.quitState != QUIT_STATE_PLAYING;
    if (gameOver) {
        drawGameOverLayout();
    } else {
        drawTitleLayout();
    }
    // The bottom row ends without a line end, so the screen does not scroll.
    locate(30, 3);
    setTextColor(DARK_GREY);
    printText(BANNER_CREDIT_LINE, NO_LINE_END);
    setTextColor(WHITE);
    playMusic((gameOver ? GAME_OVER_BLOCK : TITLE_BLOCK)[BANNER_TUNE]);
    waitForKey();
}
