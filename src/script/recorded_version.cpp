/*
 * Writes a recording's first line and reads the version back from it. The version is what stands
 * between HEADER_START and the first comma, so the two functions must change together.
 */
#include "script/recorded_version.h"

namespace {

constexpr std::string_view HEADER_START = "# vok-tirn ";

}  // namespace

std::string recordingHeader(std::string_view playedHow) {
    return std::string(HEADER_START) + VOK_TIRN_VERSION + ", " + std::string(playedHow) + "; vok-tirn-headless replays it";
}

std::optional<std::string> otherVersionNote(std::string_view text, const RunSettings& settings) {
    const std::string_view firstLine = text.substr(0, text.find('\n'));
    if (!firstLine.starts_with(HEADER_START)) return std::nullopt;
    // "# vok-tirn 1.2, a game" gives "1.2". Without a comma the count comes out larger than the
    // line, and substr takes all that is left.
    const std::string_view version = firstLine.substr(HEADER_START.size(), firstLine.find(',') - HEADER_START.size());
    const bool computers = settings.players[0] != PlayerKind::HUMAN || settings.players[1] != PlayerKind::HUMAN;
    if (version == VOK_TIRN_VERSION || !computers) return std::nullopt;
    return "recorded by vok-tirn " + std::string(version) + ", whose computer players may have chosen otherwise than " +
           "those of this version, " + VOK_TIRN_VERSION + ": the replay may part from the game recorded";
}
