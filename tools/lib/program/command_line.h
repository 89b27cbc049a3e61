#pragma once

#include <functional>
#include <string>
#include <vector>

// The command line of a program around the flare: options by name, each with its values, and
// operands, in any order.
struct Option {
    const char* name;
    int values;  // the words after the name that belong to it: 0, 1 or 2
    // Takes the values; false, with `error` saying what was wrong, when they are no good. An
    // empty error means the reader has already said so itself.
    std::function<bool(const std::vector<std::string>& values, std::string& error)> read;
    // The help's entry: its left column ("--frames N"), and what the option does. An option
    // without a text is one the project's own tests use, and the help does not list it.
    std::string shown;
    std::string help;
    std::string valueNames;  // the help's names of its values, "N" or "FIRST LAST"
};

// `option` with its entry in the help: `values` names its values ("N"), `alsoAs` the operand
// that does the same ("DLL" for "DLL, --dll DLL").
Option Described(Option option, const std::string& values, std::string help, const char* alsoAs = nullptr);
// The entries of the options that have one, then --help's: each "  LEFT  text", the text
// wrapped under itself at the help's width, below LEFT when that is wide.
std::string OptionsHelp(const std::vector<Option>& options);

// An option without a value, which sets `field`.
Option FlagOption(const char* name, bool& field);
// An option with one value, read by `read`.
Option ValueOption(const char* name, std::function<bool(const std::string& value, std::string& error)> read);
// An option whose value is kept as it is.
Option TextOption(const char* name, std::string& field);

enum class CommandLine { kRun, kHelpShown, kMistake };

// Reads `arguments`: `--help` (or `-h`, `/?`) anywhere writes `help` to standard output; every
// word that starts with `-` must be one of `options`, followed by its values; every other word is
// an operand, up to `mostOperands` of them. A mistake is one message naming the word, such as
// "unknown option --bogus", "--out takes OUT: the DLL to write" (what the help says of the value
// that is missing) or "unexpected argument extra".
CommandLine ReadCommandLine(const std::vector<std::string>& arguments, const std::vector<Option>& options,
                            const char* help, std::string& error, std::vector<std::string>& operands,
                            size_t mostOperands);

// What a program does after reading its command line: -1 to run on; otherwise the status to
// end with, 0 after --help, 2 after a mistake, which it says on standard error as
// "PROGRAM: what was wrong (see --help)".
int StatusAfter(CommandLine read, const char* program, const std::string& error);
// Says a mistake on the command line as StatusAfter does; the status to end with.
int SayMistake(const char* program, const std::string& what);

// The text as a whole number from `low` to `high`, every character a digit.
bool ReadWholeNumber(const std::string& text, int low, int high, int& value);

// A file name that ends in `ending` (".dll"), in any case.
bool HasEnding(const std::string& name, const char* ending);
