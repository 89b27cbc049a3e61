/*
 * Reads a program's arguments against a list of options and builds the help text from the same
 * list. ReadCommandLine finds the option a word names and hands the words after it to that
 * option's read function, which stores them; other words become operands. StatusAfter then turns
 * the outcome into an exit status, or -1 to go on. Options from FlagOption and TextOption write
 * through references to the caller's fields, which must therefore outlive them.
 */
#include "tools/lib/program/command_line.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "tools/lib/files/standard_output.h"
#include "tools/lib/files/standard_text.h"
#include "tools/lib/program/exit_status.h"

namespace {

// The help's width, and where an option's text starts.
constexpr size_t kHelpWidth = 79;
constexpr size_t kTextColumn = 22;

// `text` wrapped into lines of kHelpWidth, each after kTextColumn spaces but the first, which
// goes on from `line`.
std::string Wrapped(std::string line, const std::string& text) {
    std::string lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        // A line this short holds only padding, so its first word takes no space before it and is
        // placed even if too long. With 22 columns of padding in 79, a word of up to 57 characters
        // fits.
        const bool fresh = line.size() <= kTextColumn;
        if (!fresh && line.size() + 1 + word.size() > kHelpWidth) {
            lines += line + "\n";
            line = std::string(kTextColumn, ' ');
        }
        if (line.size() > kTextColumn) line += ' ';
        line += word;
    }
    return lines + line + "\n";
}

bool IsHelp(const std::string& word) { return word == "--help" || word == "-h" || word == "/?"; }

// A word meant as an option: "-" alone is a name, as is a Windows path such as "/tmp/x".
bool LooksLikeOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

}  // namespace

Option FlagOption(const char* name, bool& field) {
    // Nothing here sets the field to false, so the caller must give it its starting value.
    return {name,
            0,
            [&field](const std::vector<std::string>&, std::string&) {
                field = true;
                return true;
            },
            "",
            "",
            ""};
}

Option ValueOption(const char* name, std::function<bool(const std::string& value, std::string& error)> read) {
    // values[0] exists because ReadCommandLine checks that one word is left before it calls read.
    return {
        name, 1,  [read](const std::vector<std::string>& values, std::string& error) { return read(values[0], error); },
        "",   "", ""};
}

Option Described(Option option, const std::string& values, std::string help, const char* alsoAs) {
    // For the name "--out", values "FILE" and alsoAs "-o" this shows "-o, --out FILE". alsoAs
    // changes the shown text alone: ReadCommandLine matches by name, so the other spelling needs
    // an option of its own.
    option.shown =
        (alsoAs != nullptr ? std::string(alsoAs) + ", " : "") + option.name + (values.empty() ? "" : " " + values);
    option.help = std::move(help);
    option.valueNames = values;
    return option;
}

std::string OptionsHelp(const std::vector<Option>& options) {
    std::string help;
    auto entry = [&help](const std::string& shown, const std::string& text) {
        std::string line = "  " + shown;
        // Keeps at least two spaces before the text: 18 shown characters make 20 with the indent
        // and still fit, while 19 push the text to the next line.
        if (line.size() + 2 > kTextColumn) {
            help += line + "\n";
            line.clear();
        }
        line.resize(kTextColumn, ' ');
        help += Wrapped(line, text);
    };
    for (const Option& option : options) {
        // An option without help text is left out of the list, though ReadCommandLine still
        // accepts it.
        if (!option.help.empty()) entry(option.shown, option.help);
    }
    entry("--help, -h, /?", "this text");
    return help;
}

Option TextOption(const char* name, std::string& field) {
    return ValueOption(name, [&field](const std::string& value, std::string&) {
        field = value;
        return true;
    });
}

CommandLine ReadCommandLine(const std::vector<std::string>& arguments, const std::vector<Option>& options,
                            const char* help, std::string& error, std::vector<std::string>& operands,
                            size_t mostOperands) {
    // Help is looked for in all the words first, so it wins over any mistake and no option has
    // been read yet. It also counts where it stands as an option's value.
    for (const std::string& word : arguments) {
        if (IsHelp(word)) {
            WriteText(stdout, help, std::strlen(help));
            return CommandLine::kHelpShown;
        }
    }
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        const Option* option = nullptr;
        for (const Option& candidate : options) {
            // The search goes on after a match, so of two options with the same name the later one
            // is used.
            if (word == candidate.name) option = &candidate;
        }
        if (option == nullptr && LooksLikeOption(word)) {
            error = "unknown option " + word;
            return CommandLine::kMistake;
        }
        if (option == nullptr) {
            // Words already in `operands` count towards the limit, so the list must not start out
            // longer than mostOperands.
            if (operands.size() == mostOperands) {
                error = "unexpected argument " + word;
                return CommandLine::kMistake;
            }
            operands.push_back(word);
            continue;
        }
        const size_t count = static_cast<size_t>(option->values);
        // i is below the size, so this unsigned subtraction cannot wrap: with 3 arguments and i =
        // 1, one word is left.
        if (arguments.size() - i - 1 < count) {
            error = word + (!option->valueNames.empty() ? " takes " + option->valueNames + ": " + option->help
                            : count == 1                ? " takes a value"
                                                        : " takes " + std::to_string(count) + " values");
            return CommandLine::kMistake;
        }
        const std::vector<std::string> values(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                              arguments.begin() + static_cast<std::ptrdiff_t>(i + 1 + count));
        // Steps over the values, so they are not taken for options even when they start with a
        // dash.
        i += count;
        // Options read before a mistake have already stored their values.
        if (!option->read(values, error)) return CommandLine::kMistake;
    }
    return CommandLine::kRun;
}

int StatusAfter(CommandLine read, const char* program, const std::string& error) {
    switch (read) {
        case CommandLine::kRun: return -1;
        // Help counts as done only if standard output was really written.
        case CommandLine::kHelpShown: return StandardOutputWritten(program) ? kStatusDone : kStatusUsageOrAccess;
        case CommandLine::kMistake: break;
    }
    // An empty error gives the same status without a message.
    return error.empty() ? kStatusUsageOrAccess : SayMistake(program, error);
}

int SayMistake(const char* program, const std::string& what) {
    PrintText(stderr, "%s: %s (see --help)\n", program, what.c_str());
    return kStatusUsageOrAccess;
}

bool ReadWholeNumber(const std::string& text, int low, int high, int& value) {
    // Nine digits at most, so the largest number, 999999999, fits an int and the conversion cannot
    // overflow. Signs and spaces are refused, leading zeros are allowed, and `value` is left alone
    // on failure.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    int number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    if (number < low || number > high) {
        return false;
    }
    value = number;
    return true;
}

bool HasEnding(const std::string& name, const char* ending) {
    const size_t length = std::strlen(ending);
    if (name.size() < length) return false;
    for (size_t i = 0; i < length; ++i) {
        const char c = name[name.size() - length + i];
        // Only the name is lowered, so `ending` must be given in lower case: "A.PNG" matches
        // ".png", but no name matches ".PNG".
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != ending[i]) return false;
    }
    return true;
}
