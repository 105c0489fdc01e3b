// With computer players on both sides no one need be at the keyboard: the
// screens that wait for a key (the title, each maze screen, game over) end by
// themselves a few seconds into the wait, a computer player typing Space,
// which no command reads. Any key typed before then still ends them at once.
#pragma once

#include <cstdint>

#include "computer/player_kind.h"

// About three seconds.
constexpr int64_t UNATTENDED_WAIT_TICKS = 55;

// Sets the waits for who plays: they end by themselves only when neither side
// is human.
void endWaitsWithoutHumans(PlayerKind left, PlayerKind right);
