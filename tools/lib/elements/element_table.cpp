#include "tools/lib/elements/element_table.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <system_error>

#include "tools/lib/files/file_names.h"
#include "tools/lib/files/input_file.h"
#include "tools/lib/files/standard_text.h"
#include "tools/lib/files/text_encoding.h"

namespace {

constexpr const char* kColumnNames[kElementTableColumns] = {"texture", "axis-position", "relative-size",
                                                            "red",     "green",         "blue"};

const std::string kExactRows = "the table has exactly " + std::to_string(kElementTableRows) + " rows";

// "texture axis-position relative-size red green blue"
std::string ColumnList() {
    std::string list;
    for (const char* name : kColumnNames) list += std::string(list.empty() ? "" : " ") + name;
    return list;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [+-]digits[.digits][e[+-]digits], or with the digits only after the point: what a C++
// decimal floating literal holds, without its suffix.
bool IsDecimal(const std::string& text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i) ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        size_t exponentDigits = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == text.size();
}

// An exponent this large puts any decimal a table file can hold beyond the float range, or
// below it, however many digits come before it.
constexpr long long kExponentSaturation = 1000000000;

// The power of ten of a decimal's first non-zero digit, its exponent saturating: below 0 for a
// number under 1. Tells a decimal too small for a float from one too large.
long long LeadingPower(const std::string& text) {
    const size_t e = text.find_first_of("eE");
    const std::string significand = text.substr(0, e);
    long long exponent = 0;
    if (e != std::string::npos) {
        size_t i = e + 1;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        for (; i < text.size(); ++i) {
            if (exponent < kExponentSaturation) exponent = exponent * 10 + (text[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    const size_t point = significand.find('.');
    const size_t integerEnd = point == std::string::npos ? significand.size() : point;
    const size_t first = significand.find_first_of("123456789");
    if (first == std::string::npos) return 0;
    const long long place = first < integerEnd ? static_cast<long long>(integerEnd - first) - 1
                                               : -static_cast<long long>(first - integerEnd);
    return place + exponent;
}

enum class Decimal { kRead, kNotDecimal, kBeyondFloat };

// A decimal as the float its literal gives. One too small for the smallest float gives zero of
// its sign, as its literal does; one too large for the largest is beyond the float range.
Decimal ParseDecimal(const std::string& text, float& value) {
    if (!IsDecimal(text)) return Decimal::kNotDecimal;
    const bool negative = text[0] == '-';
    const std::string unsigned_ = text[0] == '+' || text[0] == '-' ? text.substr(1) : text;
    float magnitude = 0.0f;
    const auto result = std::from_chars(unsigned_.data(), unsigned_.data() + unsigned_.size(), magnitude);
    if (result.ec == std::errc::result_out_of_range && LeadingPower(unsigned_) < 0) {
        magnitude = 0.0f;
    } else if (result.ec == std::errc::result_out_of_range || !std::isfinite(magnitude)) {
        return Decimal::kBeyondFloat;
    } else if (result.ec != std::errc() || result.ptr != unsigned_.data() + unsigned_.size()) {
        return Decimal::kNotDecimal;
    }
    value = negative ? -magnitude : magnitude;
    return Decimal::kRead;
}

bool ParseTexture(const std::string& text, int32_t& value) {
    if (text.empty() || text.size() > 1 || !IsDigit(text[0])) return false;
    value = text[0] - '0';
    return value <= kLastTextureIndex;
}

// The fields of one line, its comment and line end dropped.
std::vector<std::string> Fields(std::string line) {
    const size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
    std::vector<std::string> fields;
    std::string field;
    for (char c : line + ' ') {
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!field.empty()) fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    return fields;
}

// `text` with its one comma made a point, as a decimal comma is written in many countries; empty
// when it has none or more than one. A table means the same to every reader, so it keeps the
// point.
std::string WithDecimalPoint(const std::string& text) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) return "";
    std::string pointed = text;
    pointed[comma] = '.';
    return pointed;
}

// One row's faults, each as "what is wrong".
std::vector<std::string> ParseRow(const std::vector<std::string>& fields, ElementRow& row) {
    std::vector<std::string> faults;
    if (fields.size() != kElementTableColumns) {
        faults.push_back(std::to_string(fields.size()) + (fields.size() == 1 ? " column" : " columns") +
                         " where a row has " + std::to_string(kElementTableColumns) + ": " + ColumnList());
        return faults;
    }
    if (!ParseTexture(fields[0], row.textureIndex)) {
        faults.push_back("texture \"" + fields[0] + "\" is not an integer from 0 to " +
                         std::to_string(kLastTextureIndex));
    }
    float* const values[] = {&row.axisPosition, &row.relativeSize, &row.red, &row.green, &row.blue};
    for (int i = 1; i < kElementTableColumns; ++i) {
        const std::string quoted = std::string(kColumnNames[i]) + " \"" + fields[i] + "\"";
        float& value = *values[i - 1];
        const Decimal read = ParseDecimal(fields[i], value);
        const std::string pointed = WithDecimalPoint(fields[i]);
        float ignored = 0.0f;
        if (read == Decimal::kNotDecimal && !pointed.empty() &&
            ParseDecimal(pointed, ignored) != Decimal::kNotDecimal) {
            faults.push_back(quoted + ": write it with a decimal point, " + pointed);
        } else if (read == Decimal::kNotDecimal) {
            faults.push_back(quoted + " is not a decimal number");
        } else if (read == Decimal::kBeyondFloat) {
            faults.push_back(quoted + " is beyond the range of a float, about 3.4e38");
        } else if (i == 2 && value < 0.0f) {
            faults.push_back(quoted + " is negative");
        } else if (i >= 3 && (value < 0.0f || value > kLargestChannel)) {
            faults.push_back(quoted + " is outside 0 to " + std::to_string(static_cast<int>(kLargestChannel)));
        }
    }
    return faults;
}

// "LINE:COLUMN: what is wrong" for a file that is no text a table can be read from: UTF-16 or
// UTF-32, or one with a NUL byte; empty for any other.
std::string EncodingProblem(const std::string& file) {
    const std::string wide = WideTextProblem(file);
    if (!wide.empty()) return "1: " + wide + "; save it as UTF-8 or ANSI";
    const size_t nul = file.find('\0');
    if (nul == std::string::npos) return "";
    const size_t lineStart = file.rfind('\n', nul);
    const size_t line = static_cast<size_t>(std::count(file.begin(), file.begin() + static_cast<long>(nul), '\n')) + 1;
    const size_t column = nul - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
    return std::to_string(line) + ":" + std::to_string(column) +
           ": a NUL byte, which no text holds; save the file as UTF-8 or ANSI text";
}

}  // namespace

bool ParseElementTable(const std::string& file, const std::string& fileName, ElementTable& table,
                       std::vector<std::string>& errors) {
    const std::string problem = EncodingProblem(file);
    if (!problem.empty()) {
        errors.push_back(fileName + ":" + problem);
        return false;
    }
    const std::string text = WithoutUtf8Mark(file);
    const size_t errorsBefore = errors.size();
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    int rows = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        const std::vector<std::string> fields = Fields(line);
        if (fields.empty()) continue;
        const std::string where = fileName + ":" + std::to_string(lineNumber) + ": ";
        ++rows;
        if (rows > kElementTableRows) {
            if (rows == kElementTableRows + 1) {
                errors.push_back(where + "row " + std::to_string(rows) + ", but " + kExactRows);
            }
            continue;
        }
        ElementRow row = {};
        for (const std::string& fault : ParseRow(fields, row)) errors.push_back(where + fault);
        table.rows[rows - 1] = row;
    }
    if (rows < kElementTableRows) {
        errors.push_back(fileName + ":" + std::to_string(lineNumber > 0 ? lineNumber : 1) + ": " +
                         std::to_string(rows) + (rows == 1 ? " row" : " rows") + ", but " + kExactRows);
    }
    return errors.size() == errorsBefore;
}

bool ReadElementTable(const std::string& path, ElementTable& table, std::vector<std::string>& errors) {
    std::string text, problem;
    const std::string shown = ShownName(path);
    if (!ReadWholeFile(path, text, static_cast<size_t>(kLargestFile), problem)) {
        errors.push_back(shown + ": " + problem);
        return false;
    }
    if (text.size() > static_cast<size_t>(kLargestFile)) {
        errors.push_back(shown + ": over 1 MiB, too large for an element table");
        return false;
    }
    return ParseElementTable(text, shown, table, errors);
}

int TableFaultsStatus(const std::string& path, const std::vector<std::string>& faults) {
    // A file that cannot be read is one fault naming the file alone, without a line.
    const std::string named = ShownName(path) + ": ";
    return faults.size() == 1 && faults[0].compare(0, named.size(), named) == 0 ? kStatusUsageOrAccess
                                                                                : kStatusBadContent;
}

bool ReadElementTableOrSay(const std::string& path, ElementTable& table, const char* program, int* status) {
    std::vector<std::string> faults;
    if (ReadElementTable(path, table, faults)) return true;
    if (status != nullptr) *status = TableFaultsStatus(path, faults);
    for (const std::string& fault : faults) PrintText(stderr, "%s: %s\n", program, fault.c_str());
    return false;
}
