/*
 * Copies the start of a word into quotes for a message, escaping control bytes and marking a cut
 * with dots before the closing quote.
 */
#include "options/excerpt.h"

#include <cstdio>

std::string quotedExcerpt(std::string_view word) {
    constexpr std::size_t EXCERPT_BYTES = 32;
    std::string quoted = "'";
    for (const char c : word.substr(0, EXCERPT_BYTES)) {
        // Where char is signed, bytes from 128 up would otherwise be negative and be escaped as
        // control bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + (word.size() > EXCERPT_BYTES ? "...'" : "'");
}
