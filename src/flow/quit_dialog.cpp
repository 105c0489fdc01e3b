#include "flow/quit_dialog.h"

#include <string>

#include "flow/play_loop.h"
#include "maze/game_state.h"
#include "platform/colours.h"
#include "platform/draw.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace {

constexpr int16_t BOX_LEFT = 235, BOX_TOP = 199, BOX_RIGHT = 403, BOX_BOTTOM = 279;

// The whole key string counts: an extended key is two characters and never
// an answer, whatever its scan code.
bool isYes(const std::string& key) { return key == "y" || key == "Y" || key == std::string(1, ENTER_KEY.code); }
bool isNo(const std::string& key) { return key == "n" || key == "N" || key == std::string(1, ESCAPE_KEY.code); }

}  // namespace

void askQuit() {
    playMusic(QUIT_TUNE);
    fillBox(BOX_LEFT, BOX_TOP, BOX_RIGHT, BOX_BOTTOM, BLACK);
    // Each edge of the frame is two pixels wide: light red, with red one pixel
    // below it or to its right.
    drawBox(237, 201, 402, 278, RED);
    drawBox(236, 200, 401, 277, LIGHT_RED);
    locate(14, 36);
    printText("Quit maze?", LINE_END);
    locate(16, 33);
    printText("Yes = Y or Enter", LINE_END);
    locate(17, 33);
    printText("No = N or Escape", LINE_END);
    // Every other key, and an empty queue, leave the question open.
    do {
        game.quitState = QUIT_STATE_ASKING;
        const std::string key = readKey();
        if (isYes(key)) game.quitState = QUIT_STATE_OVER;
        if (isNo(key)) game.quitState = QUIT_STATE_PLAYING;
    } while (game.quitState == QUIT_STATE_ASKING);
    fillBox(BOX_LEFT, BOX_TOP, BOX_RIGHT, BOX_BOTTOM, DARK_GREY);
    // The box lies inside the two corridor views, which cover it again whole.
    redrawBothViews();
}
