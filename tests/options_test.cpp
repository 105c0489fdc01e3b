/*
 * Checks the command line parser, the number and excerpt helpers, and the help and documentation
 * texts made from the program tables. The parser tests go through a local parse, which flattens
 * the result into plain strings that can be compared whole. The documentation tests read the
 * checked-in files under SOURCE_DIR and compare the text between two markers with freshly made
 * tables, so an option or key changed in code alone fails here.
 */
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "options/desktop_options.h"
#include "options/excerpt.h"
#include "options/key_tables.h"
#include "options/runner_options.h"

namespace {

// What one parse came to. After a refusal only error is filled; given and operands stay empty.
struct Outcome {
    std::string error;
    std::vector<std::string> given;  // "name=value" in order
    std::vector<std::string> operands;
};

// The words are taken by value because the parser gets pointers into them as writable char*, so
// they must outlive the call. The program's own name is not among them.
Outcome parse(std::vector<std::string> words) {
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    Outcome outcome;
    const auto line = parseCommandLine(runnerProgram(), arguments, outcome.error);
    if (!line) return outcome;
    for (const auto& [option, value] : line->given) outcome.given.push_back(std::string(option->name) + "=" + value);
    outcome.operands = line->operands;
    return outcome;
}

TEST(CommandLine, SplitsOptionsValuesAndOperands) {
    // Both ways of giving a value are covered, as the next word and after an equals sign. The bare
    // -- ends the options, so the second --level becomes an operand and needs no value; a lone -
    // is an operand too.
    const Outcome outcome = parse({"--level", "3", "a.script", "--tones=t.txt", "--", "--level", "-"});
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.given, (std::vector<std::string>{"--level=3", "--tones=t.txt"}));
    EXPECT_EQ(outcome.operands, (std::vector<std::string>{"a.script", "--level", "-"}));
}

TEST(CommandLine, NamesWhatIsWrong) {
    // In the long case 32 bytes of the word are kept: two dashes, the four bytes of the escape
    // sequence and 26 of the x's. The limit counts bytes before escaping, so the message itself
    // comes out longer. An empty value is refused in both spellings, even when another word
    // follows.
    const std::array<std::pair<std::vector<std::string>, std::string>, 8> cases{{
        {{"-x", "a.script"}, "unknown option '-x'"},
        {{"--levels", "2"}, "unknown option '--levels'"},
        // Quoted short, its control bytes escaped.
        {{"--\x1b[2J" + std::string(4000, 'x')}, "unknown option '--\\x1b[2J" + std::string(26, 'x') + "...'"},
        {{"a.script", "--level"}, "--level needs a value"},
        {{"--help=yes"}, "--help takes no value"},
        {{"--tones", ""}, "--tones needs a file name"},
        {{"--tones="}, "--tones needs a file name"},
        {{"--tones", "", "a.script"}, "--tones needs a file name"},
    }};
    for (const auto& [words, error] : cases) EXPECT_EQ(parse(words).error, error) << words[0];
}

TEST(CommandLine, ReadsWholeNumbersInTheirRangeOnly) {
    EXPECT_EQ(wholeNumberIn("1", 1, 99), 1);
    EXPECT_EQ(wholeNumberIn("99", 1, 99), 99);
    // 0 and 100 lie just outside the range; the last word is too large for 64 bits and must be
    // refused, not wrapped round. Signs, spaces, exponents and trailing letters are refused even
    // where the digits alone would fit.
    for (const char* bad : {"", "0", "100", "-1", "+5", "5x", " 5", "1e2", "99999999999999999999"})
        EXPECT_FALSE(wholeNumberIn(bad, 1, 99)) << bad;
}

TEST(HelpText, ListsEveryOptionWithinEightyColumns) {
    for (const ProgramSpec* program : {&desktopProgram(), &runnerProgram()}) {
        const std::string help = helpText(*program);
        for (const OptionSpec* option : program->options)
            EXPECT_NE(help.find("  " + std::string(option->name)), std::string::npos) << option->name;
        std::istringstream lines(help);
        for (std::string line; std::getline(lines, line);) {
            // Count characters, not the bytes of a UTF-8 sign such as ×.
            std::size_t characters = 0;
            // Bytes after the first of a UTF-8 character have 10 as their top bits and are not
            // counted: × is C3 97, so C3 adds one and 97 nothing.
            for (const char c : line) characters += (c & 0xC0) != 0x80;
            EXPECT_LE(characters, 80u) << line;
        }
    }
}

// The option tables in the docs are made from the programs' tables; a change
// to an option shows here until tools/update-option-tables.sh has run.
TEST(OptionDocs, TheReadmeAndTheRunnerGuideShowTheProgramsOptions) {
    const std::pair<const char*, const ProgramSpec*> docs[] = {
        {"README.md", &desktopProgram()},
        {"docs/headless-runner.md", &runnerProgram()},
    };
    for (const auto& [file, program] : docs) {
        // A file that cannot be opened leaves the text empty, and the search for the opening
        // marker then fails with the file's name.
        std::ifstream in(std::string(SOURCE_DIR) + "/" + file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string begin =
            "<!-- options of " + std::string(program->name) + ", made by tools/update-option-tables.sh -->\n";
        const std::size_t from = text.str().find(begin);
        ASSERT_NE(from, std::string::npos) << file;
        const std::size_t tableStart = from + begin.size();
        // The search starts at the table, so an end marker belonging to an earlier table is not
        // taken.
        const std::size_t tableEnd = text.str().find("<!-- end of options -->", tableStart);
        ASSERT_NE(tableEnd, std::string::npos) << file;
        EXPECT_EQ(text.str().substr(tableStart, tableEnd - tableStart), markdownOptions(*program)) << file;
    }
}

// The README's key table is made from the players' command table, as the
// manual's is at build time.
TEST(OptionDocs, TheReadmeShowsThePlayersKeys) {
    std::ifstream in(std::string(SOURCE_DIR) + "/README.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string begin = "<!-- keys, made by tools/update-option-tables.sh -->\n";
    const std::size_t from = text.str().find(begin);
    ASSERT_NE(from, std::string::npos);
    const std::size_t tableStart = from + begin.size();
    const std::size_t tableEnd = text.str().find("<!-- end of keys -->", tableStart);
    ASSERT_NE(tableEnd, std::string::npos);
    EXPECT_EQ(text.str().substr(tableStart, tableEnd - tableStart), markdownKeys());
    const std::string roff = roffKeys();
    // rfind with position 0 can match only at the start, so this tests a prefix. Tabs separate the
    // columns.
    EXPECT_EQ(roff.rfind(".TS\nl l l.\n\tleft player\tright player\nturn right\td\tRight arrow\n", 0), 0u) << roff;
    EXPECT_NE(roff.find("\nbite\tw\tUp arrow\n.TE\n"), std::string::npos) << roff;
}

TEST(OptionDocs, RoffEscapesDashesAndMarksNamesAndValues) {
    const std::string roff = roffOptions(runnerProgram());
    EXPECT_NE(roff.find(".TP\n\\fB\\-\\-level\\fR \\fIN\\fR\n"), std::string::npos) << roff;
}

// A word quoted in a message shows what it holds and cannot move the
// terminal: every control byte, DEL too, is written as \xNN; what is longer
// than 32 bytes is cut short.
TEST(Excerpt, QuotesAWordShortWithItsControlBytesEscaped) {
    // The string that starts with a zero byte needs its length given, or it would end before its
    // first character. The last two rows sit on either side of the limit: 32 bytes stay whole, 33
    // lose one and gain the dots.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "'plain'"},
        {"", "''"},
        {" ~!", "' ~!'"},
        {"a\x7f", "'a\\x7f'"},
        {std::string("\0\x01\x1f", 3), "'\\x00\\x01\\x1f'"},
        {"\x1b[2J", "'\\x1b[2J'"},
        {"\xc3\xa9t\xc3\xa9", "'\xc3\xa9t\xc3\xa9'"},
        {std::string(32, 'w'), "'" + std::string(32, 'w') + "'"},
        {std::string(33, 'w'), "'" + std::string(32, 'w') + "...'"},
    };
    for (const auto& [word, quoted] : cases) EXPECT_EQ(quotedExcerpt(word), quoted) << word;
}

}  // namespace
