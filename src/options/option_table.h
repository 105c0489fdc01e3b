// A program's command-line options as data: the one source of its --help
// text, the OPTIONS section of its manual page and the README's option table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What an option's value may be: the one check of it, for the command line,
// a script's start line and the settings file alike.
struct ValueRule {
    enum Kind { ANY, WHOLE_NUMBER, CHOICE };
    Kind kind = ANY;
    long low = 0, high = 0;                          // WHOLE_NUMBER: from low to high
    std::span<const std::string_view> choices = {};  // CHOICE: one of these words
    // CHOICE: a line on what each choice means, in the same order, listed
    // after the option's summary; none: the summary says it all.
    std::span<const std::string_view> choiceSummaries = {};
};

struct OptionSpec {
    std::string_view name;     // "--scale"
    std::string_view value;    // what it takes, as "N" or FILE_VALUE; empty for a switch
    std::string_view summary;  // one sentence, for --help, the manual and the README
    ValueRule rule = {};
};

// The value of an option that names a file, which may not be empty.
inline constexpr std::string_view FILE_VALUE = "FILE";

// Nothing when the option takes the value; else what it needs, as "needs a
// whole number from 1 to 16" or "takes auto, gpu or software".
std::optional<std::string> valueFault(const OptionSpec& option, std::string_view value);

// A value that valueFault passed: the whole number, or the choice's place
// among the option's choices.
long wholeNumberOf(const OptionSpec& option, std::string_view value);
std::size_t choiceOf(const OptionSpec& option, std::string_view value);

// Words as a list: "a, b or c".
std::string wordList(std::span<const std::string_view> words);

struct ProgramSpec {
    std::string_view name;      // "vok-tirn"
    std::string_view operands;  // after the options in the synopsis, as "SCRIPT"; may be empty
    std::span<const OptionSpec* const> options;
    std::string_view helpFooter;  // printed after the options by --help
};

// --help and --version, which every program takes.
inline constexpr OptionSpec HELP_OPTION{"--help", "", "show this help and exit"};
inline constexpr OptionSpec VERSION_OPTION{"--version", "", "show the version and exit"};

// The usage text: a synopsis, the options each with its summary wrapped to 80
// columns and its choices one a line, then the footer.
std::string helpText(const ProgramSpec& program);

// Text laid into lines of at most 80 columns, as --help lays it.
std::string wrappedText(std::string_view text);

// The manual's option entries (.TP paragraphs) and the README's table rows.
std::string roffOptions(const ProgramSpec& program);
std::string markdownOptions(const ProgramSpec& program);

// A command line split into the options given, in order, with their values,
// and the other words. "--name VALUE" and "--name=VALUE" are the same; "--"
// ends the options.
using GivenOption = std::pair<const OptionSpec*, std::string>;

struct CommandLine {
    std::vector<GivenOption> given;
    std::vector<std::string> operands;
};

// The parsed command line, or nothing with what is wrong in error ("unknown
// option '-x'", "--scale needs a value", "--record needs a file name").
std::optional<CommandLine> parseCommandLine(const ProgramSpec& program, std::span<char* const> arguments,
                                            std::string& error);

// A whole number in [low, high] written in decimal with nothing around it.
std::optional<long> wholeNumberIn(std::string_view text, long low, long high);
