// Who plays a side: a person at the keyboard or one of the computer players,
// each a stronger opponent than the one before.
#pragma once

#include <array>
#include <optional>
#include <string_view>

enum class PlayerKind { HUMAN, WANDERER, GRAZER, EATER, HUNTER, MASTER };

// Every kind's name, in the kinds' order: the choices of --left and --right.
inline constexpr std::array<std::string_view, 6> PLAYER_KIND_NAMES{"human", "wanderer", "grazer",
                                                                   "eater", "hunter",   "master"};

// A line on how each kind plays, in the same order, for --help and the manual.
inline constexpr std::array<std::string_view, 6> PLAYER_KIND_SUMMARIES{
    "a person at the keyboard (the default)",
    "roams to where it has not been, minding its corridor view and not the ball map, slow to react, and now "
    "and then goes the wrong way",
    "goes for the balls it has seen on its ball map and down its corridor, and for the other two steps away or "
    "with every ball beyond him",
    "heads for the nearest ball by the shortest way it knows, keeping the maze near its start in mind, and "
    "walks up to bite the other two steps away",
    "keeps the whole maze in mind and watches the other player: hunts him down from four steps, bites, keeps "
    "out of the way he faces, flees him coming at it",
    "plays as the hunter, reacting at once and hunting him from six steps; where it cannot tell the way he "
    "faces, it fears each way he may face alike, and it never steps beside him where he could turn and bite it "
    "first",
};

// "human", "wanderer", "grazer", "eater", "hunter", "master".
std::string_view playerKindName(PlayerKind kind);
std::optional<PlayerKind> playerKindNamed(std::string_view name);
