// Gamepads on SDL's virtual joysticks, with the dummy video driver: what each
// button and stick push gives, which player takes which pad, and what losing
// one does.
#include "platform/desktop/gamepads.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "test_keys.h"

namespace {

// The second flag is quitDialogOpen, the first says that play is running. On the title neither is
// set.
const GamePhase IN_PLAY{true, false};
const GamePhase IN_DIALOG{false, true};
const GamePhase ON_TITLE{false, false};


// Drives Gamepads through SDL's real event queue: a helper changes a virtual joystick, pump hands
// the resulting events to pads, and the keys come back as text to compare. The fixture keeps its
// own handle on each joystick, apart from whatever pads opens.
class GamepadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hint has to be set before SDL_Init, which picks the video driver.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    // SDL_Quit comes last, because closing pads and joysticks needs SDL still running. Joysticks
    // already unplugged have left the list, so none is closed twice.
    void TearDown() override {
        pads.close();
        for (SDL_Joystick* j : sticks) SDL_JoystickClose(j);
        SDL_Quit();
    }

    // A failed ASSERT leaves only this helper; the test that called it runs on.
    void open(PadChoices choices = {}, const std::vector<std::string>& mappings = {}) {
        std::string error;
        ASSERT_TRUE(pads.open(choices, mappings, error)) << error;
    }

    // Plugs in a virtual pad of the given make; returns its joystick.
    SDL_Joystick* plugIn(Uint16 product = 1) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // With as many axes and buttons as SDL's controller enums have, press and tilt can pass an
        // enum value as the raw joystick index.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // Vendor and product go into the GUID, so pads with the same product number share one GUID
        // and count as one make.
        desc.vendor_id = 0x1234;
        desc.product_id = product;
        desc.name = "Test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* stick = SDL_JoystickOpen(index);
        EXPECT_NE(stick, nullptr) << SDL_GetError();
        sticks.push_back(stick);
        // Lets pads see the arrival before the caller goes on. Any keys from it are dropped.
        pump(ON_TITLE);
        return stick;
    }

    std::string unplug(SDL_Joystick* stick, const GamePhase& phase) {
        // The instance ID must be read before the joystick is closed. It stays the same while
        // device indexes shift, so the loop uses it to find the index that the detach call wants.
        const SDL_JoystickID id = SDL_JoystickInstanceID(stick);
        std::erase(sticks, stick);
        SDL_JoystickClose(stick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        return pump(phase);
    }

    // The keys the events give, and <pause> where one asks for a pause.
    std::string pump(const GamePhase& phase) {
        std::string out;
        // Setting a virtual button or axis only stores the state; SDL turns it into events when it
        // updates its joysticks.
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            const PadInput got = pads.handle(event, phase);
            out += keysText(got.keys) + (got.pause ? "<pause>" : "");
        }
        return out;
    }

    std::string press(SDL_Joystick* stick, SDL_GameControllerButton button, const GamePhase& phase = IN_PLAY) {
        // Push and release each need a pump of their own: set together, they would leave no change
        // for SDL to report. The release's output is added too, so a key given on letting go would
        // fail the test.
        SDL_JoystickSetVirtualButton(stick, button, 1);
        const std::string got = pump(phase);
        SDL_JoystickSetVirtualButton(stick, button, 0);
        return got + pump(phase);
    }

    std::string tilt(SDL_Joystick* stick, SDL_GameControllerAxis axis, Sint16 value, const GamePhase& phase = IN_PLAY) {
        // The axis stays where it is put, so successive tilts in a test build on each other.
        SDL_JoystickSetVirtualAxis(stick, axis, value);
        return pump(phase);
    }

    // The player is 0 for left, 1 for right and -1 for a pad nobody has.
    int playerOf(SDL_Joystick* stick) const { return pads.playerOf(SDL_JoystickInstanceID(stick)); }

    Gamepads pads;
    std::vector<SDL_Joystick*> sticks;
};

}  // namespace

TEST_F(GamepadsTest, EachButtonGivesItsPlayersKey) {
    open();
    SDL_Joystick* left = plugIn();
    SDL_Joystick* right = plugIn();
    // A number in angle brackets is a scan code in decimal: <77> is 0x4D, the right arrow. The
    // left player's commands are letters and the right player's are arrows, while the shared keys
    // are the same for both.
    const struct {
        SDL_GameControllerButton button;
        const char* leftGives;
        const char* rightGives;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "d", "<77>"},   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "a", "<75>"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "s", "<80>"},    {SDL_CONTROLLER_BUTTON_DPAD_UP, "w", "<72>"},
        {SDL_CONTROLLER_BUTTON_A, "w", "<72>"},            {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "-", "-"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "+", "+"},   {SDL_CONTROLLER_BUTTON_START, "\x1b", "\x1b"},
        {SDL_CONTROLLER_BUTTON_BACK, "<pause>", "<pause>"},
        // The others only end the waiting screens.
        {SDL_CONTROLLER_BUTTON_B, " ", " "},               {SDL_CONTROLLER_BUTTON_Y, " ", " "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(press(left, c.button), c.leftGives) << SDL_GameControllerGetStringForButton(c.button);
        EXPECT_EQ(press(right, c.button), c.rightGives) << SDL_GameControllerGetStringForButton(c.button);
    }
}

TEST_F(GamepadsTest, InTheQuitDialogOnlyAPlayersNorthButtonQuits) {
    open();
    SDL_Joystick* left = plugIn();
    SDL_Joystick* right = plugIn();
    SDL_Joystick* spare = plugIn();
    // North and east change meaning with the phase: in play both give a space, here they answer
    // the dialog. Back pauses from any of the three pads.
    const struct {
        SDL_GameControllerButton button;
        const char* playersGive;  // either player's pad
        const char* spareGives;   // a pad of no one's: it neither asks nor answers
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_Y, "y", ""},
        {SDL_CONTROLLER_BUTTON_B, "\x1b", ""},
        {SDL_CONTROLLER_BUTTON_START, "\x1b", ""},
        // The buttons of play answer nothing: a bite pressed on never quits.
        {SDL_CONTROLLER_BUTTON_A, "", ""},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "", ""},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "", ""},
        {SDL_CONTROLLER_BUTTON_BACK, "<pause>", "<pause>"},
    };
    for (const auto& c : cases) {
        const char* name = SDL_GameControllerGetStringForButton(c.button);
        EXPECT_EQ(press(left, c.button, IN_DIALOG), c.playersGive) << name;
        EXPECT_EQ(press(right, c.button, IN_DIALOG), c.playersGive) << name;
        EXPECT_EQ(press(spare, c.button, IN_DIALOG), c.spareGives) << name;
    }
    EXPECT_EQ(tilt(left, SDL_CONTROLLER_AXIS_LEFTY, -30000, IN_DIALOG), "") << "nor does the stick";
    // The phase is left at its default, play, where a player's Start would give Escape.
    EXPECT_EQ(press(spare, SDL_CONTROLLER_BUTTON_START), " ") << "a pad of no one's cannot open the dialog";
}

TEST_F(GamepadsTest, TheStickGivesOneCommandAPushBeyondItsDeadZone) {
    open();
    SDL_Joystick* pad = plugIn();
    // The order of these calls matters, since each depends on whether the stick is already held
    // over. 12000 is too little to start a push, yet coming back to it does not end one; here the
    // return to 0 does.
    EXPECT_EQ(tilt(pad, SDL_CONTROLLER_AXIS_LEFTX, 12000), "") << "within the dead zone";
    EXPECT_EQ(tilt(pad, SDL_CONTROLLER_AXIS_LEFTX, 30000), "d");
    EXPECT_EQ(tilt(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767), "") << "held: no repeat";
    EXPECT_EQ(tilt(pad, SDL_CONTROLLER_AXIS_LEFTX, 12000), "") << "trembling back: still held";
    EXPECT_EQ(tilt(pad, SDL_CONTROLLER_AXIS_LEFTX, 25000), "");
    EXPECT_EQ(tilt(pad, SDL_CONTROLLER_AXIS_LEFTX, 0), "");
    EXPECT_EQ(tilt(pad, SDL_CONTROLLER_AXIS_LEFTX, 30000), "d") << "a second push";
    // Crossing straight to the other side counts as a new push, without a stop at the centre.
    EXPECT_EQ(tilt(pad, SDL_CONTROLLER_AXIS_LEFTX, -30000), "a") << "flicked across";
    EXPECT_EQ(tilt(pad, SDL_CONTROLLER_AXIS_LEFTX, 0), "");
    // SDL's vertical axis is negative upwards.
    EXPECT_EQ(tilt(pad, SDL_CONTROLLER_AXIS_LEFTY, -30000), "w") << "up bites";
    EXPECT_EQ(tilt(pad, SDL_CONTROLLER_AXIS_LEFTY, 0), "");
    EXPECT_EQ(tilt(pad, SDL_CONTROLLER_AXIS_LEFTY, 30000), "s");
    EXPECT_EQ(tilt(pad, SDL_CONTROLLER_AXIS_RIGHTX, 30000), "") << "only the left stick steers";
}

TEST_F(GamepadsTest, PadsGoToThePlayersInOrderAndALostOnePausesPlay) {
    open();
    SDL_Joystick* first = plugIn();
    SDL_Joystick* second = plugIn();
    SDL_Joystick* third = plugIn();
    EXPECT_EQ(playerOf(first), 0);
    EXPECT_EQ(playerOf(second), 1);
    EXPECT_EQ(playerOf(third), -1);
    EXPECT_EQ(press(third, SDL_CONTROLLER_BUTTON_DPAD_UP), " ") << "a pad of no one's steers no one";
    EXPECT_EQ(press(third, SDL_CONTROLLER_BUTTON_START), " ") << "nor asks to quit";

    // The free place is filled by the spare pad alone; moving the second pad across would swap a
    // player's controls in the middle of a game.
    EXPECT_EQ(unplug(first, IN_PLAY), "<pause>");
    EXPECT_EQ(playerOf(second), 1) << "the right player keeps his pad";
    EXPECT_EQ(playerOf(third), 0) << "the spare pad goes to the left player";
    EXPECT_EQ(unplug(third, IN_DIALOG), "") << "the dialog holds the game already";
    EXPECT_EQ(unplug(second, ON_TITLE), "") << "nothing to hold outside play";
    EXPECT_EQ(playerOf(plugIn()), 0);
    // The inner call plugs the pad in first. The left place was taken by the line before, so this
    // one becomes the right player's and losing it in play pauses.
    EXPECT_EQ(unplug(plugIn(), IN_PLAY), "<pause>") << "the right player's new pad";
}

// One player's pad pulled out while the other holds his bite down and presses
// it again and again: the game pauses, and nothing that follows quits it.
TEST_F(GamepadsTest, APadUnpluggedWhileTheOtherBitesNeverQuitsTheGame) {
    open();
    SDL_Joystick* left = plugIn();
    SDL_Joystick* right = plugIn();
    // Set directly, not through press, so that the button is still down when the other pad goes.
    SDL_JoystickSetVirtualButton(right, SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_EQ(pump(IN_PLAY), "<72>");
    // The held bite must not be given again along with the pause.
    EXPECT_EQ(unplug(left, IN_PLAY), "<pause>");
    SDL_JoystickSetVirtualButton(right, SDL_CONTROLLER_BUTTON_A, 0);
    EXPECT_EQ(pump(IN_PLAY), "");
    // The phases alternate to show that the same button bites in play and stays silent in the
    // dialog, however often it is pressed.
    for (const GamePhase& phase : {IN_PLAY, IN_DIALOG, IN_PLAY, IN_DIALOG})
        EXPECT_EQ(press(right, SDL_CONTROLLER_BUTTON_A, phase), phase.quitDialogOpen ? "" : "<72>");
}

// With both sides played by the computer no player takes a pad: a pad can end
// the waiting screens, never open or answer the quit dialog.
TEST_F(GamepadsTest, WithNoPlayerToTakeThemPadsCannotQuit) {
    PadChoices choices;
    choices[0].kind = choices[1].kind = PadChoice::NONE;
    open(choices);
    SDL_Joystick* pad = plugIn();
    EXPECT_EQ(playerOf(pad), -1);
    // The pad is plugged in, yet it does not count as held because no player has it.
    EXPECT_FALSE(pads.anyHeld());
    EXPECT_EQ(press(pad, SDL_CONTROLLER_BUTTON_START), " ");
    EXPECT_EQ(press(pad, SDL_CONTROLLER_BUTTON_Y, IN_DIALOG), "");
    EXPECT_EQ(press(pad, SDL_CONTROLLER_BUTTON_B, IN_DIALOG), "");
}

TEST_F(GamepadsTest, TheNewsTellsWhomEachPadDrivesAndItsGuid) {
    open();
    SDL_Joystick* first = plugIn();
    // A GUID is written as 32 hex digits, plus the terminating zero.
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(first), guid, sizeof guid);
    // One line serves for every pad in this test, as they all have the default product number.
    const std::string guidLine = "  GUID " + std::string(guid);
    EXPECT_EQ(pads.takeNews(), (std::vector<std::string>{"PAD 1: LEFT PLAYER", guidLine}));
    EXPECT_TRUE(pads.takeNews().empty()) << "told once";
    SDL_Joystick* second = plugIn();
    plugIn();
    EXPECT_EQ(pads.takeNews(),
              (std::vector<std::string>{"PAD 2: RIGHT PLAYER", guidLine, "PAD 3: NO PLAYER", guidLine}));
    EXPECT_TRUE(pads.anyHeld());
    unplug(first, IN_PLAY);
    // The spare pad changes hands without its GUID being told again.
    EXPECT_EQ(pads.takeNews(), (std::vector<std::string>{"PAD 1: UNPLUGGED", "PAD 3: LEFT PLAYER"}));
    plugIn();
    // The pad's number and its player are separate: pad 1 is a spare here, because pads 3 and 2
    // already have the players.
    EXPECT_EQ(pads.takeNews(), (std::vector<std::string>{"PAD 1: NO PLAYER", guidLine})) << "the first number free";
    unplug(second, ON_TITLE);
    EXPECT_EQ(pads.takeNews(), (std::vector<std::string>{"PAD 2: UNPLUGGED", "PAD 1: RIGHT PLAYER"}));
}

TEST_F(GamepadsTest, TheSettingsChooseAPadByItsMakeOrNone) {
    PadChoices choices;
    choices[0].kind = PadChoice::NONE;
    // Plugged in only to learn the GUID of this make, and gone again before the choices take
    // effect.
    SDL_Joystick* probe = plugIn(7);
    choices[1] = {PadChoice::OF_KIND, padMakeOf(SDL_JoystickGetGUID(probe))};
    unplug(probe, ON_TITLE);
    open(choices);
    // The wrong make arrives first, so order of arrival cannot be what gives the right player his
    // pad.
    SDL_Joystick* other = plugIn(1);
    SDL_Joystick* chosen = plugIn(7);
    EXPECT_EQ(playerOf(other), -1) << "the left player takes no pad, the right one only his make";
    EXPECT_EQ(playerOf(chosen), 1);
    EXPECT_EQ(press(chosen, SDL_CONTROLLER_BUTTON_A), "<72>");
}

TEST_F(GamepadsTest, AMappingsFileIsAddedToSDLsOwn) {
    // A pad of this make with its first two buttons the other way round.
    SDL_Joystick* probe = plugIn();
    // A line of SDL's mapping format starts with the GUID of the pad it is for, so that has to be
    // known before the file is written.
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(probe), guid, sizeof guid);
    unplug(probe, ON_TITLE);
    const ScratchFolder scratch;
    const std::string file = scratch / "mappings.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before open
    // reads it. In a:b1 the south button reads joystick button 1, and the platform field limits
    // the line to Linux.
    std::ofstream(file) << guid << ",Swapped pad,a:b1,b:b0,start:b6,platform:Linux,\n";
    open({}, {"", file});
    SDL_Joystick* pad = plugIn();
    // Joystick button 1 is now the south button: the left player's bite.
    SDL_JoystickSetVirtualButton(pad, 1, 1);
    // Under the plain mapping button 1 is the east button, which would give a space in play.
    EXPECT_EQ(pump(IN_PLAY), "w");
    SDL_JoystickSetVirtualButton(pad, 1, 0);
    pump(IN_PLAY);

}

TEST_F(GamepadsTest, AMappingsFileThatCannotBeReadIsToldAndNeverWaitedOn) {
    const ScratchFolder scratch;
    const std::string pipe = scratch / "pipe";
    // Opening a pipe that has no writer would normally block the reader, and /dev/zero has no end,
    // so the kind of file must be checked before any reading.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {"/no/such/mappings.txt", "cannot read the gamepad mappings /no/such/mappings.txt: No such file or directory"},
        {pipe, "cannot read the gamepad mappings " + pipe + ": not a regular file"},
        {"/dev/zero", "cannot read the gamepad mappings /dev/zero: not a regular file"},
    };
    for (const auto& [file, message] : cases) {
        std::string error;
        // A fresh object for each case keeps one failed open from affecting the next.
        Gamepads other;
        EXPECT_FALSE(other.open({}, {file}, error)) << file;
        EXPECT_EQ(error, message);
    }
}
