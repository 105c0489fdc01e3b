// Prints a program's options as the manual page's entries (roff), the
// README's table (markdown) or the --help text, from the programs' tables;
// or the players' keys as the manual's and the README's tables.
#include <cstdio>
#include <string_view>

#include "options/desktop_options.h"
#include "options/key_tables.h"
#include "options/runner_options.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "keys") {
        const std::string_view format = argv[2];
        if (format == "roff" || format == "markdown") {
            std::fputs((format == "roff" ? roffKeys() : markdownKeys()).c_str(), stdout);
            return 0;
        }
    }
    const std::string_view format = argc == 3 ? argv[1] : "";
    const std::string_view name = argc == 3 ? argv[2] : "";
    const ProgramSpec* program = name == desktopProgram().name  ? &desktopProgram()
                                 : name == runnerProgram().name ? &runnerProgram()
                                                                : nullptr;
    if (!program || (format != "roff" && format != "markdown" && format != "help")) {
        std::fputs("usage: vok-tirn-option-docs roff|markdown|help vok-tirn|vok-tirn-headless\n"
                   "       vok-tirn-option-docs keys roff|markdown\n",
                   stderr);
        return 2;
    }
    const std::string text = format == "roff"       ? roffOptions(*program)
                             : format == "markdown" ? markdownOptions(*program)
                                                    : helpText(*program);
    std::fputs(text.c_str(), stdout);
    return 0;
}
