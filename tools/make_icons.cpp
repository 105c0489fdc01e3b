// Draws the game's icon with the game's own drawing services on the headless
// host, and writes it as PNGs at the sizes the icon theme asks for, or as the
// window's icon in a C++ source for the desktop host.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "capture/screenshot.h"
#include "icon/icon_picture.h"
#include "icon/window_icon.h"
#include "platform/headless/headless_host.h"
#include "platform/palette.h"

namespace {

constexpr const char* USAGE =
    "usage: vok-tirn-icons png FOLDER SIZE...   writes FOLDER/icon-SIZE.png for each size\n"
    "       vok-tirn-icons window FILE          writes the window's icon as C++ source\n";

// Flushing before the state is read makes a write error that shows up only when the buffer empties
// count as a failure, as does a file that never opened.
bool writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out.flush());
}

std::string windowIconSource() {
    const IconPicture icon = drawIcon(WINDOW_ICON_SIZE);
    std::string source =
        "// Made by vok-tirn-icons from the game's icon; not to be edited.\n"
        "#include \"icon/window_icon.h\"\n\n"
        "const uint32_t WINDOW_ICON_ARGB[] = {";
    for (std::size_t i = 0; i < icon.pixels.size(); ++i) {
        const uint8_t index = icon.pixels[i];
        const Rgb c = defaultPalette()[index];
        // The clear index becomes 0, fully transparent whatever colour the palette holds there;
        // any other gets alpha 0xFF, so r 0x12, g 0x34, b 0x56 gives 0xFF123456.
        const uint32_t argb =
            index == ICON_CLEAR ? 0 : 0xFF000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
        // The longest word, a line break, four spaces, ten characters of number and a comma, takes
        // 17 bytes with its terminator.
        char word[24];
        std::snprintf(word, sizeof word, "%s0x%08X,", i % 8 ? " " : "\n    ", argb);
        source += word;
    }
    return source + "\n};\n";
}

// Stops at the first size that fails; PNGs already written for earlier sizes stay in the folder.
bool writePngs(const std::string& folder, int count, char** sizes) {
    for (int i = 0; i < count; ++i) {
        const int size = std::atoi(sizes[i]);
        if (size < SMALLEST_ICON || size > LARGEST_ICON) {
            std::fprintf(stderr, "vok-tirn-icons: no icon can be %s pixels square\n", sizes[i]);
            return false;
        }
        const IconPicture icon = drawIcon(size);
        const std::string path = folder + "/icon-" + std::to_string(size) + ".png";
        const std::optional<std::string> png = encodePng(icon.pixels.data(), size, size, ICON_CLEAR);
        if (!png || !writeFile(path, *png)) {
            std::fprintf(stderr, "vok-tirn-icons: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // With too few arguments the mode stays empty, matches neither name and ends in the usage
    // text.
    const std::string_view mode = argc > 2 ? argv[1] : "";
    if (!(mode == "png" && argc > 3) && !(mode == "window" && argc == 3)) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    // The host is set before either mode draws, and lives until main returns.
    HeadlessHost host;
    useHost(host);
    // Skips program, mode and folder: "png out 16 32" has argc 5, so two sizes from argv[3] on.
    if (mode == "png") return writePngs(argv[2], argc - 3, argv + 3) ? 0 : 1;
    if (!writeFile(argv[2], windowIconSource())) {
        std::fprintf(stderr, "vok-tirn-icons: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
