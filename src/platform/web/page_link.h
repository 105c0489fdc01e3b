// The page around the game, as the web host reaches it: the canvas, the
// events the page has queued, waiting, and the speakers. The page's own
// script (page/vok-tirn.js) is the other side of each call.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/music.h"

// One event from the page: its kind ("keydown", "keyup", "hidden", "blur",
// "pad", "save" ...) and its words, as the page queued them.
struct PageEvent {
    std::string kind;
    std::string code;  // a key's KeyboardEvent.code; a pad's button or axis
    std::string key;   // a key's KeyboardEvent.key
    int number = 0;    // a pad's index
    double value = 0;  // an axis' position, -1 to 1; a button: 1 pressed, 0 released
    bool repeat = false;
    bool numLock = false;
    bool command = false;  // with Ctrl, Alt or a logo key held
};

// The next event the page has queued, if any.
bool nextPageEvent(PageEvent& event);

// Let wall time pass until an event arrives, or for at most the milliseconds
// (negative: until an event). Only here does the page get to run.
void waitForPage(double milliseconds);

// Shows the picture: RGBA pixels, width x height of them.
void showOnPage(std::span<const uint8_t> rgba, int width, int height);

// Sounds the tones from now on, square waves at the volume (0 to 100); the
// page plays them once a key has allowed it sound.
void soundOnPage(std::span<const Tone> tones, int volume);
// Holds the sound with the game's time, and lets it go on.
void holdPageSound(bool held);

// Tells the page something, with a text: "saved" with a recording,
// "state" with the game state, "ended" when the game is over ...
void tellPage(const char* what, const std::string& text);
