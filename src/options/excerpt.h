// How every message quotes what the program was given (an option, a script's
// word, a setting): never more than a short excerpt, never a raw control byte.
#pragma once

#include <string>
#include <string_view>

// At most the word's first 32 bytes, in quotes, control bytes written as \xNN.
std::string quotedExcerpt(std::string_view word);
