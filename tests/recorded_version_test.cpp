// A recording names the version that made it; a replay of one with computer
// players made by another version says so.
#include <string>

#include "script/recorded_version.h"
#include "test_support.h"

namespace {

RunSettings playedBy(PlayerKind left, PlayerKind right) {
    RunSettings settings;
    settings.players = {left, right};
    return settings;
}

// The note needs two things at once: a header naming another version and at least one computer
// player. The last case has two computer players but no such header, so nothing is told.
TEST(RecordedVersion, AReplayByAnotherVersionWithComputerPlayersIsToldSo) {
    // Built with recordingHeader, so this text follows the current version by itself. The other
    // text has 0.0.1 written out and counts as foreign only while VOK_TIRN_VERSION is something
    // else.
    const std::string ours = recordingHeader("a game recorded on the desktop") + "\nstart --right hunter\nticks 5\n";
    const std::string theirs =
        "# vok-tirn 0.0.1, a game recorded on the desktop; vok-tirn-headless replays it\nticks 5\n";
    struct Case {
        const char* what;
        std::string text;
        RunSettings settings;
        bool told;
    } cases[] = {
        {"this version's recording", ours, playedBy(PlayerKind::HUMAN, PlayerKind::HUNTER), false},
        {"another version's, with a computer player", theirs, playedBy(PlayerKind::HUMAN, PlayerKind::HUNTER), true},
        {"another version's, two people", theirs, playedBy(PlayerKind::HUMAN, PlayerKind::HUMAN), false},
        {"a script of one's own", "# my checks\nticks 5\n", playedBy(PlayerKind::EATER, PlayerKind::MASTER), false},
    };
    // The players come from the settings passed in, which is how the same foreign text can expect
    // a note in one case and none in another.
    for (const Case& c : cases) {
        const std::optional<std::string> note = otherVersionNote(c.text, c.settings);
        EXPECT_EQ(note.has_value(), c.told) << c.what;
        if (note) {
            EXPECT_NE(note->find("0.0.1"), std::string::npos) << *note;
        }
    }
    const std::string header = recordingHeader("a game played on the page");
    EXPECT_TRUE(header.starts_with(std::string("# vok-tirn ") + VOK_TIRN_VERSION + ", a game played on the page;"))
        << header;
}

}  // namespace
