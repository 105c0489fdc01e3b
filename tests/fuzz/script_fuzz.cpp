// Fuzzes the runner's script reader with any bytes: it either names the line
// of the first fault or gives commands in line order, which the script writer
// writes back as text that reads as the same commands.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "script/script.h"

namespace {

bool sameCommand(const ScriptLine& a, const ScriptLine& b) {
    if (a.kind != b.kind || a.ticks != b.ticks || a.file != b.file || a.keys.size() != b.keys.size()) return false;
    for (std::size_t i = 0; i < a.keys.size(); ++i)
        if (a.keys[i].code != b.keys[i].code || a.keys[i].scan != b.keys[i].scan) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = parseScript(text, error);
    if (!script) {
        require(error.rfind("line ", 0) == 0, "a fault names its line");
        return 0;
    }
    int previous = 0;
    for (const ScriptLine& line : *script) {
        require(line.number > previous, "commands come in line order");
        previous = line.number;
        require(line.kind != ScriptLine::KEY || !line.keys.empty(), "a key line types a key");
        require(line.ticks >= 0, "ticks are not negative");
    }
    const auto written = writeScript(*script);
    require(written.has_value(), "every key read can be written");
    const auto reread = parseScript(*written, error);
    require(reread.has_value(), "a written script reads back");
    require(reread->size() == script->size(), "a written script has as many commands");
    for (std::size_t i = 0; i < script->size(); ++i)
        require(sameCommand((*script)[i], (*reread)[i]), "a written script reads back as the same commands");
    return 0;
}
