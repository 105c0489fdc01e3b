// The players' keys as the manual's and the README's tables show them, made
// from the players' command table.
#pragma once

#include <string>

// A roff table (tbl): a row for each command, a column for each player.
std::string roffKeys();

// The same as a markdown table.
std::string markdownKeys();
