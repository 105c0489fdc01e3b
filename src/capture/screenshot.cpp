#include "capture/screenshot.h"

#include <optional>

#include <zlib.h>

#include "files/output_file.h"
#include "platform/host/screen_pixels.h"
#include "platform/palette.h"

namespace {

void putBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

const Bytef* bytesOf(const char* data) { return reinterpret_cast<const Bytef*>(data); }

// A chunk: its length, type and body, then the CRC of type and body.
void putChunk(std::string& out, const char* type, const std::string& body) {
    putBigEndian(out, static_cast<uint32_t>(body.size()));
    out.append(type, 4);
    out += body;
    const uLong crc = crc32(crc32(0L, bytesOf(type), 4), bytesOf(body.data()), static_cast<uInt>(body.size()));
    putBigEndian(out, static_cast<uint32_t>(crc));
}

// The raw rows as a zlib stream, at zlib's default level: half the time of its
// best for a file about a quarter larger. Nothing if zlib fails.
std::optional<std::string> deflated(const std::string& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string z(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(z.data()), &size, bytesOf(raw.data()), static_cast<uLong>(raw.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return std::nullopt;
    z.resize(size);
    return z;
}

}  // namespace

std::optional<std::string> encodePng(const unsigned char* pixels, int width, int height,
                                     std::optional<uint8_t> transparent) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x03\x00\x00\x00", 5);  // 8-bit indexed colour
    putChunk(png, "IHDR", header);
    std::string palette;
    for (const Rgb& c : defaultPalette()) {
        palette.push_back(static_cast<char>(c.r));
        palette.push_back(static_cast<char>(c.g));
        palette.push_back(static_cast<char>(c.b));
    }
    putChunk(png, "PLTE", palette);
    if (transparent) {
        // Opacity for the palette's entries up to the transparent one; the rest stay opaque.
        std::string opacity(*transparent + 1u, '\xFF');
        opacity.back() = 0;
        putChunk(png, "tRNS", opacity);
    }
    const auto rowLength = static_cast<std::size_t>(width), rows = static_cast<std::size_t>(height);
    std::string raw;
    raw.reserve(rows * (rowLength + 1));
    for (std::size_t y = 0; y < rows; ++y) {
        raw.push_back(0);  // no filter
        raw.append(reinterpret_cast<const char*>(pixels + y * rowLength), rowLength);
    }
    const std::optional<std::string> deflatedRows = deflated(raw);
    if (!deflatedRows) return std::nullopt;
    putChunk(png, "IDAT", *deflatedRows);
    putChunk(png, "IEND", "");
    return png;
}

bool writeScreenshot(const std::string& path, std::string& error) {
    const Screen& s = screen();
    const std::optional<std::string> png = encodePng(s.pixels.data(), s.width, s.height);
    if (!png) {
        error = "cannot write " + path + ": the picture cannot be compressed";
        return false;
    }
    return writeWholeFile(path, *png, error);
}
