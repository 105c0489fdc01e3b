// The pads' rules in their own terms, as every host tells them of its pads:
// which player takes which pad, what each button and stick push gives, the
// quit dialog's answers, and what losing a pad does.
#include "platform/pads/pad_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_keys.h"

namespace {

const GamePhase IN_PLAY{true, false};
const GamePhase IN_DIALOG{false, true};
const GamePhase ON_TITLE{false, false};

// The keys an input gives, and <pause> where it asks for a pause.
std::string text(const PadInput& input) { return keysText(input.keys) + (input.pause ? "<pause>" : ""); }

// The news as "1:0" (pad 1 to the left player), "2:-" (to no one), "1:off".
std::string newsText(const PadInput& input) {
    std::string out;
    for (const PadNews& n : input.news)
        out += (out.empty() ? "" : " ") + std::to_string(n.number) + ":" +
               (n.unplugged ? "off" : n.player < 0 ? "-" : std::to_string(n.player));
    return out;
}

}  // namespace

TEST(PadRules, EachButtonGivesItsPlayersKeyAndTheQuitDialogOnlyItsAnswers) {
    PadRules rules;
    rules.attach(10);
    rules.attach(20);
    rules.attach(30);  // no one's
    const std::string ESC(1, static_cast<char>(ESCAPE_KEY.code));
    const auto arrow = [](KeyPress k) { return keysText(std::vector<KeyPress>{k}); };
    struct Case {
        PadButton button;
        std::string left, right, no_ones, leftInDialog, no_onesInDialog;
    } const cases[] = {
        {PadButton::DPAD_RIGHT, "d", arrow(RIGHT), " ", "", ""},
        {PadButton::DPAD_LEFT, "a", arrow(LEFT), " ", "", ""},
        {PadButton::DPAD_DOWN, "s", arrow(DOWN), " ", "", ""},
        {PadButton::DPAD_UP, "w", arrow(UP), " ", "", ""},
        {PadButton::SOUTH, "w", arrow(UP), " ", "", ""},
        {PadButton::LEFT_SHOULDER, "-", "-", "-", "", ""},
        {PadButton::RIGHT_SHOULDER, "+", "+", "+", "", ""},
        // A pad of no one's cannot ask to quit, nor answer.
        {PadButton::START, ESC, ESC, " ", ESC, ""},
        {PadButton::EAST, " ", " ", " ", ESC, ""},
        {PadButton::NORTH, " ", " ", " ", "y", ""},
        {PadButton::OTHER, " ", " ", " ", "", ""},
        {PadButton::BACK, "<pause>", "<pause>", "<pause>", "<pause>", "<pause>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        EXPECT_EQ(text(rules.press(10, c.button, IN_PLAY)), c.left);
        EXPECT_EQ(text(rules.press(20, c.button, IN_PLAY)), c.right);
        EXPECT_EQ(text(rules.press(30, c.button, IN_PLAY)), c.no_ones);
        EXPECT_EQ(text(rules.press(10, c.button, IN_DIALOG)), c.leftInDialog);
        EXPECT_EQ(text(rules.press(30, c.button, IN_DIALOG)), c.no_onesInDialog);
    }
    EXPECT_EQ(text(rules.press(99, PadButton::BACK, IN_PLAY)), "") << "a pad never attached";
}

TEST(PadRules, TheStickGivesOneCommandAPushBeyondHalfWay) {
    PadRules rules;
    rules.attach(1);
    struct Step {
        PadAxis axis;
        double position;
        std::string keys;
    } const steps[] = {
        {PadAxis::X, 0.49, ""}, {PadAxis::X, 0.5, "d"},  {PadAxis::X, 1.0, ""},   {PadAxis::X, 0.3, ""},
        {PadAxis::X, 0.9, ""},  {PadAxis::X, 0.25, ""}, {PadAxis::X, 0.6, "d"},  {PadAxis::X, -0.6, "a"},
        {PadAxis::X, 0.0, ""},  {PadAxis::Y, -0.5, "w"}, {PadAxis::Y, 0.0, ""},   {PadAxis::Y, 0.7, "s"},
    };
    for (const Step& s : steps) EXPECT_EQ(text(rules.move(1, s.axis, s.position, IN_PLAY)), s.keys) << s.position;
    // The quit dialog takes no push, but the stick's place is kept.
    EXPECT_EQ(text(rules.move(1, PadAxis::Y, 0.0, IN_DIALOG)), "");
    EXPECT_EQ(text(rules.move(1, PadAxis::Y, 0.8, IN_DIALOG)), "");
    EXPECT_EQ(text(rules.move(1, PadAxis::Y, 0.9, IN_PLAY)), "");
}

TEST(PadRules, PadsGoToThePlayersInOrderAndAPlayersPadLostInPlayPauses) {
    PadRules rules;
    EXPECT_EQ(newsText(rules.attach(7)), "1:0");
    EXPECT_EQ(newsText(rules.attach(8)), "2:1");
    EXPECT_EQ(newsText(rules.attach(9)), "3:-");
    EXPECT_EQ(newsText(rules.attach(8)), "") << "a pad known already";
    EXPECT_TRUE(rules.anyHeld());
    // The left player's pad lost in play: a pause, and the free pad is his.
    const PadInput lost = rules.detach(7, IN_PLAY);
    EXPECT_TRUE(lost.pause);
    EXPECT_EQ(newsText(lost), "1:off 3:0");
    EXPECT_EQ(rules.playerOf(9), LEFT_PLAYER);
    // A pad no one holds, or one lost away from play, pauses nothing; the
    // next pad takes the smallest number free.
    EXPECT_EQ(newsText(rules.attach(5)), "1:-");
    EXPECT_FALSE(rules.detach(5, IN_PLAY).pause);
    EXPECT_FALSE(rules.detach(8, ON_TITLE).pause);
    EXPECT_EQ(rules.playerOf(8), -1);
    EXPECT_EQ(newsText(rules.detach(8, IN_PLAY)), "") << "a pad gone already";
}

TEST(PadRules, TheChoicesKeepAPlayerFromPadsOrGiveHimOneMake) {
    const PadMake mine{1, 2, 3}, other{4, 5, 6};
    PadChoices choices;
    choices[LEFT_PLAYER] = {PadChoice::NONE, {}};
    choices[RIGHT_PLAYER] = {PadChoice::OF_KIND, mine};
    PadRules rules(choices);
    EXPECT_EQ(newsText(rules.attach(1, other)), "1:-");
    EXPECT_EQ(newsText(rules.attach(2, mine)), "2:1");
    EXPECT_EQ(text(rules.press(1, PadButton::START, IN_PLAY)), " ");
    // A player who takes any pad leaves the one of its make to the one who names it.
    choices[LEFT_PLAYER] = {PadChoice::NEXT, {}};
    PadRules both(choices);
    both.attach(1, mine);
    EXPECT_EQ(both.playerOf(1), RIGHT_PLAYER);
    both.attach(2, other);
    EXPECT_EQ(both.playerOf(2), LEFT_PLAYER);
    both.choose(LEFT_PLAYER, {PadChoice::NONE, {}});
    both.detach(2, ON_TITLE);
    EXPECT_EQ(newsText(both.attach(3, other)), "2:-") << "a player kept from pads after the start";
}
