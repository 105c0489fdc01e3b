// Fuzzes the desktop game's settings file reader with any bytes, as a file:
// it either names the line of the first fault, or gives settings whose file,
// read again, gives the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "fuzz_check.h"
#include "settings/settings.h"

namespace {

// A file of the fuzzer's own, in a folder made for it and removed at exit.
struct ScratchFile {
    ScratchFile() {
        std::string made = "/tmp/vok-tirn-settings-fuzz.XXXXXX";
        require(mkdtemp(made.data()) != nullptr, "a scratch folder can be made");
        folder = made;
        path = folder + "/settings.ini";
    }
    ~ScratchFile() {
        std::remove(path.c_str());
        rmdir(folder.c_str());
    }
    std::string folder, path;
};

const std::string& scratchFile() {
    static const ScratchFile file;
    return file.path;
}

bool readText(const std::string& text, Settings& settings, std::string& error) {
    std::ofstream(scratchFile(), std::ios::binary | std::ios::trunc) << text;
    return readSettingsFile(scratchFile(), true, settings, error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Settings settings;
    std::string error;
    if (!readText(std::string(reinterpret_cast<const char*>(data), size), settings, error)) {
        require(error.rfind(scratchFile() + ":", 0) == 0, "a fault names the file and its line");
        return 0;
    }
    const std::string written = settingsText(settings);
    Settings again;
    require(readText(written, again, error), "the settings' own file reads back");
    require(settingsText(again) == written, "the settings' own file reads back as the same settings");
    return 0;
}
