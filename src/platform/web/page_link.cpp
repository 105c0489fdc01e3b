/*
 * Joins the C++ host to the page's script: short JavaScript bodies call Module.page, and the
 * functions below them turn spans, strings and flags into the pointers and numbers those bodies
 * take. Events are pulled one per call from the page's queue, their words packed into one text and
 * their numbers into three doubles.
 */
#include "platform/web/page_link.h"

#include <emscripten.h>

#include <vector>

// Each call goes to Module.page, the page's side of the link, set by the page
// when it starts the game.

EM_JS(int, page_next_event, (char* text, int size, double* numbers), {
    const e = Module.page.events.shift();
    if (!e) return 0;
    const words = [e.kind, e.code || "", e.key || ""].join("\n");
    stringToUTF8(words, text, size);
    HEAPF64[numbers >> 3] = e.number || 0;
    HEAPF64[(numbers >> 3) + 1] = e.value || 0;
    HEAPF64[(numbers >> 3) + 2] = (e.repeat ? 1 : 0) + (e.numLock ? 2 : 0) + (e.command ? 4 : 0);
    return 1;
});

// The C++ call stack is suspended until the page's promise settles, which lets the browser run
// meanwhile.
EM_ASYNC_JS(void, page_wait, (double milliseconds), {
    await Module.page.wait(milliseconds);
});

// The page gets a view of the program's memory, not a copy, so it shows these pixels only until
// the buffer is written again.
EM_JS(void, page_show, (const uint8_t* rgba, int width, int height), {
    Module.page.show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

// Shifting a byte address by 3 gives its index among doubles. Array.from copies them, as the
// caller's vector is gone once soundOnPage returns.
EM_JS(void, page_sound, (const double* tones, int count, int volume), {
    Module.page.sound(Array.from(HEAPF64.subarray(tones >> 3, (tones >> 3) + 3 * count)), volume);
});

EM_JS(void, page_hold_sound, (int held), {
    Module.page.holdSound(held !== 0);
});

EM_JS(void, page_tell, (const char* what, const char* text), {
    Module.page.told(UTF8ToString(what), UTF8ToString(text));
});

bool nextPageEvent(PageEvent& event) {
    // Longer words are cut to fit, the closing zero included.
    static char text[512];
    double numbers[3];
    if (!page_next_event(text, sizeof text, numbers)) return false;
    const std::string words = text;
    // "keydown\nKeyD\nd" has its newlines at 7 and 12, so the code is the 4 characters from 8. The
    // key comes last and takes all that remains.
    const auto first = words.find('\n'), second = words.find('\n', first + 1);
    event.kind = words.substr(0, first);
    event.code = words.substr(first + 1, second - first - 1);
    event.key = words.substr(second + 1);
    event.number = static_cast<int>(numbers[0]);
    event.value = numbers[1];
    // The bits add up: 5 means a repeat with a command key held.
    const int flags = static_cast<int>(numbers[2]);
    event.repeat = flags & 1;
    event.numLock = flags & 2;
    event.command = flags & 4;
    return true;
}

void waitForPage(double milliseconds) { page_wait(milliseconds); }

void showOnPage(std::span<const uint8_t> rgba, int width, int height) { page_show(rgba.data(), width, height); }

void soundOnPage(std::span<const Tone> tones, int volume) {
    std::vector<double> numbers;
    numbers.reserve(tones.size() * 3);
    for (const Tone& tone : tones) numbers.insert(numbers.end(), {tone.frequencyHz, tone.soundingSeconds, tone.silentSeconds});
    page_sound(numbers.data(), static_cast<int>(tones.size()), volume);
}

void holdPageSound(bool held) { page_hold_sound(held ? 1 : 0); }

void tellPage(const char* what, const std::string& text) { page_tell(what, text.c_str()); }
