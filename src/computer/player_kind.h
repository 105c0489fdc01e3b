// Who plays a side: a person at the keyboard or one of the computer players,
// each a stronger opponent than the one before.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class PlayerKind { HUMAN, WANDERER, EATER, HUNTER };

// "human", "wanderer", "eater", "hunter".
std::string_view playerKindName(PlayerKind kind);
std::optional<PlayerKind> playerKindNamed(std::string_view name);

// Every name in order, as "human, wanderer, eater or hunter".
std::string playerKindNames();
