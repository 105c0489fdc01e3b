/*
 * Writes one table of options as help text, roff entries and Markdown rows, and splits command
 * lines against the same table. The three writers walk the table in its own order, so that order
 * is what readers see. parseCommandLine checks names and whether a value is there, but not the
 * value's rule: valueFault does that, and wholeNumberOf and choiceOf then convert what it passed.
 * The parsed result points at the table's specs, which must outlive it, but holds its own copies
 * of the words.
 */
#include "options/option_table.h"

#include "options/excerpt.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::size_t HELP_WIDTH = 80;
// The indent and at least two blanks come out of these 24 columns, so name and value together have
// room for 20 characters.
constexpr std::size_t SUMMARY_COLUMN = 24;

std::string nameAndValue(const OptionSpec& option) {
    std::string text(option.name);
    if (!option.value.empty()) text.append(" ").append(option.value);
    return text;
}

// Words of the summary laid into lines that start at the summary column.
void appendWrapped(std::string& out, std::string_view summary, std::size_t column) {
    // The caller has already filled the first line up to the column; only later lines are indented
    // here. Lengths count bytes, not characters.
    std::size_t lineLength = column;
    bool firstWord = true;
    while (!summary.empty()) {
        const std::size_t end = std::min(summary.find(' '), summary.size());
        const std::string_view word = summary.substr(0, end);
        // Drops the word and the space after it. The last word has no space, and removing more
        // than is left would be undefined, hence the cap.
        summary.remove_prefix(std::min(end + 1, summary.size()));
        // With 75 columns used, a word of 4 ends at 80 and stays, one of 5 moves down. A line's
        // first word is never moved, so a word too long for the width overruns its line rather
        // than leaving an empty one.
        if (!firstWord && lineLength + 1 + word.size() > HELP_WIDTH) {
            out.append("\n").append(column, ' ');
            lineLength = column;
            firstWord = true;
        }
        if (!firstWord) {
            out += ' ';
            ++lineLength;
        }
        out.append(word);
        lineLength += word.size();
        firstWord = false;
    }
    out += '\n';
}

// Roff treats a leading dot or quote as a request and a backslash as an escape.
std::string roffText(std::string_view text) {
    std::string out;
    for (char c : text) {
        // The backslashes added here are not read again, as the loop walks the input and not the
        // output.
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    // Neither character is changed by the loop, so the escaped text can be tested. The \& prints
    // nothing but keeps the dot or quote from coming first.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// Only the exact name matches, with no abbreviations; of two options with one name the first wins.
const OptionSpec* findOption(const ProgramSpec& program, std::string_view name) {
    for (const OptionSpec* option : program.options)
        if (option->name == name) return option;
    return nullptr;
}

}  // namespace

std::string wrappedText(std::string_view text) {
    std::string out;
    appendWrapped(out, text, 0);
    return out;
}

std::string helpText(const ProgramSpec& program) {
    std::string out = "usage: ";
    out.append(program.name).append(" [OPTION]...");
    if (!program.operands.empty()) out.append(" ").append(program.operands);
    out += '\n';
    for (const OptionSpec* option : program.options) {
        std::string line = "  " + nameAndValue(*option);
        // "  --left KIND" has 13 characters and is padded by 11; "  --time-of-day SECONDS" has 23,
        // too many to leave two blanks, so its summary starts on the next line.
        if (line.size() + 2 > SUMMARY_COLUMN) {
            out.append(line).append("\n").append(SUMMARY_COLUMN, ' ');
        } else {
            out.append(line).append(SUMMARY_COLUMN - line.size(), ' ');
        }
        appendWrapped(out, option->summary, SUMMARY_COLUMN);
        // Counts the choice summaries, not the choices: an option without them lists nothing here,
        // and one with them needs at least as many choices, since the index is not checked.
        for (std::size_t i = 0; i < option->rule.choiceSummaries.size(); ++i) {
            std::string named(SUMMARY_COLUMN + 2, ' ');
            named.append(option->rule.choices[i]).append(": ");
            out.append(named);
            // Further lines align under the text after the colon: for a choice of four letters
            // that is column 26 + 4 + 2 = 32.
            appendWrapped(out, option->rule.choiceSummaries[i], named.size());
        }
    }
    out.append(program.helpFooter);
    return out;
}

std::string roffOptions(const ProgramSpec& program) {
    std::string out;
    for (const OptionSpec* option : program.options) {
        // .TP takes the next line as the entry's tag, so name and value must share one line and
        // the summary begin another.
        out.append(".TP\n\\fB").append(roffText(option->name)).append("\\fR");
        if (!option->value.empty()) out.append(" \\fI").append(roffText(option->value)).append("\\fR");
        out.append("\n").append(roffText(option->summary)).append("\n");
        for (std::size_t i = 0; i < option->rule.choiceSummaries.size(); ++i)
            out.append(".br\n\\fB")
                .append(roffText(option->rule.choices[i]))
                .append("\\fR: ")
                .append(roffText(option->rule.choiceSummaries[i]))
                .append("\n");
    }
    return out;
}

std::string markdownOptions(const ProgramSpec& program) {
    std::string out = "| Option | |\n|---|---|\n";
    for (const OptionSpec* option : program.options) {
        std::string summary(option->summary);
        // skip
        for (std::size_t i = 0; i < option->rule.choiceSummaries.size(); ++i)
            summary.append("<br>`").append(option->rule.choices[i]).append("`: ").append(option->rule.choiceSummaries[i]);
        // Done after the choices are added, so that bars in their texts are replaced too.
        std::replace(summary.begin(), summary.end(), '|', '/');
        // A bar in a table cell ends the cell, even in code, unless escaped.
        std::string name;
        for (char c : nameAndValue(*option)) name.append(c == '|' ? "\\|" : std::string(1, c));
        out.append("| `").append(name).append("` | ").append(summary).append(" |\n");
    }
    return out;
}

std::optional<CommandLine> parseCommandLine(const ProgramSpec& program, std::span<char* const> arguments,
                                            std::string& error) {
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view word = arguments[i];
        // A lone "-" and an empty word count as operands, and operands may stand between options.
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            line.operands.emplace_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = word.find('=');
        // Without an equals sign this is the whole word. Only the first one splits, so
        // "--tones=a=b" gives the value "a=b".
        const std::string_view name = word.substr(0, equals);
        const OptionSpec* option = findOption(program, name);
        if (!option) {
            error = "unknown option " + quotedExcerpt(name);
            return std::nullopt;
        }
        if (option->value.empty()) {
            // Even "--help=" with nothing after the sign is refused.
            if (equals != std::string_view::npos) {
                error = std::string(name) + " takes no value";
                return std::nullopt;
            }
            line.given.emplace_back(option, "");
        } else if (equals != std::string_view::npos) {
            line.given.emplace_back(option, std::string(word.substr(equals + 1)));
        } else if (i + 1 < arguments.size()) {
            // The next word is the value whatever it looks like, a leading dash or "--" included;
            // the increment keeps it from being read again as an option.
            line.given.emplace_back(option, std::string(arguments[++i]));
        } else {
            error = std::string(name) + " needs a value";
            return std::nullopt;
        }
        // Each path to this point has just added an entry, so back() is this option's. It catches
        // both "--tones=" and an empty next word.
        if (option->value == FILE_VALUE && line.given.back().second.empty()) {
            error = std::string(name) + " needs a file name";
            return std::nullopt;
        }
    }
    return line;
}

std::optional<long> wholeNumberIn(std::string_view text, long low, long high) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // from_chars skips no blanks and takes no plus sign, and reports overflow in ec; comparing
    // stop with end turns away "12x".
    if (text.empty() || ec != std::errc{} || stop != end || value < low || value > high) return std::nullopt;
    return value;
}

std::string wordList(std::span<const std::string_view> words) {
    std::string list;
    for (std::size_t i = 0; i < words.size(); ++i)
        list.append(i == 0 ? "" : i + 1 < words.size() ? ", " : " or ").append(words[i]);
    return list;
}

// The text is worded to follow the option's name.
std::optional<std::string> valueFault(const OptionSpec& option, std::string_view value) {
    const ValueRule& rule = option.rule;
    switch (rule.kind) {
    case ValueRule::ANY: break;
    case ValueRule::WHOLE_NUMBER:
        if (!wholeNumberIn(value, rule.low, rule.high))
            return "needs a whole number from " + std::to_string(rule.low) + " to " + std::to_string(rule.high);
        break;
    case ValueRule::CHOICE:
        if (std::find(rule.choices.begin(), rule.choices.end(), value) == rule.choices.end())
            return "takes " + wordList(rule.choices);
        break;
    }
    return std::nullopt;
}

long wholeNumberOf(const OptionSpec& option, std::string_view value) {
    // Text that is no number in range gives the low bound rather than an error.
    return wholeNumberIn(value, option.rule.low, option.rule.high).value_or(option.rule.low);
}

std::size_t choiceOf(const OptionSpec& option, std::string_view value) {
    const auto& choices = option.rule.choices;
    // A word not among the choices gives their count, one past the last valid index.
    return static_cast<std::size_t>(std::find(choices.begin(), choices.end(), value) - choices.begin());
}
