/*
 * Turns the files a run leaves behind into values a test can compare. A screenshot's bytes go
 * through chunksOf, which cuts them at the chunk bounds and checks each CRC; readScreenshot then
 * takes the size from the first chunk, collects palette and compressed data, and inflates them
 * into rows. Each failed check there returns an empty Picture, so a caller sees size 0.
 */
#include "runner_output.h"

#include <optional>
#include <string>

#include <zlib.h>

#include "test_support.h"

namespace {

// The caller must make sure four bytes exist at this place. The cast to uint8_t keeps bytes above
// 0x7F from sign-extending; 00 00 02 80 gives 640.
uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

struct Chunk {
    std::string type, body;
};

// The PNG's chunks in file order; nothing if the signature, a length or a CRC is wrong.
std::optional<std::vector<Chunk>> chunksOf(const std::string& png) {
    if (png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return std::nullopt;
    std::vector<Chunk> chunks;
    for (std::size_t at = 8; at < png.size();) {
        // The fixed parts take 12 bytes: length, type and CRC, four each. The loop condition keeps
        // at below the size, so this subtraction cannot wrap.
        if (png.size() - at < 12) return std::nullopt;
        const uint32_t length = bigEndian(png, at);
        if (png.size() - at - 12 < length) return std::nullopt;
        const auto* typeAndBody = reinterpret_cast<const Bytef*>(png.data() + at + 4);
        // The CRC covers the type and the body but not the length, hence length + 4 bytes.
        if (crc32(0L, typeAndBody, length + 4) != bigEndian(png, at + 8 + length)) return std::nullopt;
        chunks.push_back({png.substr(at + 4, 4), png.substr(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

}  // namespace

Picture readScreenshot(const std::filesystem::path& path) {
    const std::optional<std::vector<Chunk>> chunks = chunksOf(fileBytes(path));
    if (!chunks || chunks->empty() || chunks->front().type != "IHDR" || chunks->back().type != "IEND") return {};
    const std::string& header = chunks->front().body;
    // Bit depth 8, colour type 3 (indexed), no interlacing. The explicit 5 is needed because the
    // literal holds NUL bytes.
    if (header.size() != 13 || header.compare(8, 5, std::string("\x08\x03\x00\x00\x00", 5)) != 0) return {};
    Picture picture;
    picture.width = static_cast<int>(bigEndian(header, 0));
    picture.height = static_cast<int>(bigEndian(header, 4));
    std::string zlib;
    for (const Chunk& chunk : *chunks) {
        if (chunk.type == "PLTE") {
            for (std::size_t i = 0; i + 3 <= chunk.body.size(); i += 3)
                picture.palette.push_back({static_cast<uint8_t>(chunk.body[i]), static_cast<uint8_t>(chunk.body[i + 1]),
                                           static_cast<uint8_t>(chunk.body[i + 2])});
        } else if (chunk.type == "IDAT") {
            // The IDAT bodies are pieces of one zlib stream and can only be inflated once joined
            // in order.
            zlib += chunk.body;
        }
    }
    // Every row starts with a filter byte: 320 by 200 pixels inflate to 321 * 200 = 64200 bytes.
    const std::size_t stride = static_cast<std::size_t>(picture.width) + 1;
    std::string raw(stride * static_cast<std::size_t>(picture.height), '\0');
    // Goes in as the buffer's capacity and comes out as the bytes written, so data that falls
    // short is caught too.
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize, reinterpret_cast<const Bytef*>(zlib.data()),
                   static_cast<uLong>(zlib.size())) != Z_OK ||
        rawSize != raw.size())
        return {};
    for (std::size_t rowStart = 0; rowStart < raw.size(); rowStart += stride) {
        if (raw[rowStart] != 0) return {};  // the runner writes every row unfiltered
        picture.pixels.insert(picture.pixels.end(), raw.begin() + static_cast<std::ptrdiff_t>(rowStart + 1),
                              raw.begin() + static_cast<std::ptrdiff_t>(rowStart + stride));
    }
    return picture;
}

nlohmann::json readState(const std::filesystem::path& path) {
    return nlohmann::json::parse(fileBytes(path), nullptr, false);
}
