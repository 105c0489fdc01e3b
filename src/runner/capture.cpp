/*
 * Writes two snapshots of the running game: the screen as a palette PNG and the game state as
 * JSON. Each is built whole in memory from the live screen and game objects, so it shows the
 * moment of the call, and is then handed to writeWhole. The PNG is put together by hand, with
 * putChunk framing every part after the signature and zlibStored wrapping the pixel rows without
 * compressing them.
 */
#include "runner/capture.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>

#include "maze/game_state.h"
#include "platform/host/key_queue.h"
#include "platform/host/screen_pixels.h"
#include "platform/palette.h"

namespace {

// Table-driven CRC-32, lowest bit first, over the bytes from the given place to the end, so that a
// caller can sum the tail of a string it is still building.
uint32_t crc32(const std::string& data, std::size_t from) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // The register starts as all ones and is inverted at the end, as PNG demands; without either,
    // readers reject the chunk.
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < data.size(); ++i)
        c = table[(c ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Most significant byte first, the order PNG and the zlib trailer use: 0x01020304 goes out as 01
// 02 03 04.
void putBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void putChunk(std::string& out, const char* type, const std::string& body) {
    putBigEndian(out, static_cast<uint32_t>(body.size()));
    // Taken after the length is written, because a chunk's CRC covers its type and body but not
    // its length.
    const std::size_t typeStart = out.size();
    out.append(type, 4);
    out += body;
    putBigEndian(out, crc32(out, typeStart));
}

// A zlib stream of stored (uncompressed) deflate blocks: simple and exact.
std::string zlibStored(const std::string& raw) {
    std::string z = "\x78\x01";
    std::size_t pos = 0;
    // The body runs at least once, so empty input still gets the one final block that a deflate
    // stream must have.
    do {
        // A stored block's length has 16 bits. 70000 bytes become a block of 65535 with the last
        // flag 0, then one of 4465 with the flag 1.
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<char>(n & 0xFF));
        z.push_back(static_cast<char>(n >> 8));
        // The length is repeated with its bits inverted, low byte first as before: n = 5 gives 05
        // 00 FA FF.
        z.push_back(static_cast<char>(~n & 0xFF));
        z.push_back(static_cast<char>((~n >> 8) & 0xFF));
        z.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the raw bytes, not of the blocks; reducing at each step keeps both sums far from
    // overflow.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(z, (b << 16) | a);
    return z;
}

// Write through a temporary file, so a failed write leaves nothing half-written.
bool writeWhole(const std::string& path, const std::string& content) {
    const std::string temporary = path + ".part";
    {
        // The stream lives only in this block, so the file is closed before it is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

const char* modeName(ScreenMode mode) {
    switch (mode) {
    case MODE_HIRES: return "hires";
    case MODE_LORES: return "lores";
    case MODE_TEXT: break;
    }
    return "text";
}

}  // namespace

// The pixels are palette indices, one byte each, row after row with no padding between rows.
std::string encodePng(const unsigned char* pixels, int width, int height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    // The length is given because the bytes hold NULs; without it the string would end after the
    // second byte.
    header += std::string("\x08\x03\x00\x00\x00", 5);  // 8-bit indexed colour
    putChunk(png, "IHDR", header);
    std::string palette;
    for (const Rgb& c : defaultPalette()) {
        palette.push_back(static_cast<char>(c.r));
        palette.push_back(static_cast<char>(c.g));
        palette.push_back(static_cast<char>(c.b));
    }
    putChunk(png, "PLTE", palette);
    std::string raw;
    // Each row takes one byte more than its width, for the filter byte in front: a 4 by 2 image
    // needs 2 * 5 = 10 bytes.
    raw.reserve(static_cast<std::size_t>(height) * (width + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        raw.append(reinterpret_cast<const char*>(pixels + y * width), width);
    }
    putChunk(png, "IDAT", zlibStored(raw));
    putChunk(png, "IEND", "");
    return png;
}

bool writeScreenshot(const std::string& path) {
    const Screen& s = screen();
    return writeWhole(path, encodePng(s.pixels.data(), s.width, s.height));
}

std::string stateJson(HostTime now, int64_t ticks) {
    std::string j = "{\n";
    // The value goes in as it stands, so text must bring its own quotes. Every field ends in a
    // comma, which is why keysQueued is written by hand as the last one.
    auto field = [&](const char* name, const std::string& value) {
        j += "  \"" + std::string(name) + "\": " + value + ",\n";
    };
    field("mode", std::string("\"") + modeName(screen().mode) + "\"");
    field("tick", std::to_string(ticks));
    char clock[32];
    // Nine significant digits are enough to tell any two floats apart.
    std::snprintf(clock, sizeof clock, "%.9g", static_cast<double>(clockSecondsAt(now)));
    field("clock", clock);
    field("level", std::to_string(game.level));
    field("quitState", std::to_string(game.quitState));
    field("stepDelay", std::to_string(game.stepDelay));
    field("currentPlayer", std::to_string(game.currentPlayer));
    field("ballsLeft", std::to_string(game.ballsLeft));
    std::string players = "[";
    for (std::size_t i = 0; i < game.players.size(); ++i) {
        const PlayerState& p = game.players[i];
        players += (i ? ", " : "") + std::string("{\"x\": ") + std::to_string(p.x) +
                   ", \"y\": " + std::to_string(p.y) + ", \"heading\": " + std::to_string(p.heading) +
                   ", \"command\": " + std::to_string(p.command) + ", \"lives\": " + std::to_string(p.lives) +
                   ", \"score\": " + std::to_string(p.score) + "}";
    }
    field("players", players + "]");
    // The highest index written, not a count: level 3 gives rows and columns 0 to 3. The clamp
    // keeps the loops within the maze whatever the level holds.
    const int last = std::clamp<int>(game.level, 0, MAZE_SIZE - 1);
    std::string maze = "[";
    for (int y = 0; y <= last; ++y) {
        maze += y ? ",\n    [" : "\n    [";
        // The game indexes its maze by x first, but the rows here run along x, so a reader of the
        // JSON finds a cell at maze[y][x].
        for (int x = 0; x <= last; ++x) maze += (x ? "," : "") + std::to_string(game.maze[x][y]);
        maze += "]";
    }
    field("maze", maze + "\n  ]");
    j += "  \"keysQueued\": " + std::to_string(keysQueued()) + "\n}\n";
    return j;
}

bool writeStateJson(const std::string& path, HostTime now, int64_t ticks) {
    return writeWhole(path, stateJson(now, ticks));
}
