#include "tools/lib/elements/element_table.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/maths.h"
#include "tools/lib/seeded_random/seeded_random.h"

namespace {

// Sixteen good rows; a test adds the seventeenth, or changes one.
std::string SixteenRows() {
    std::string text;
    for (int i = 0; i < 16; ++i) text += "0 0.5 0.1 10 20 30\n";
    return text;
}

// Each decimal must give the float its C++ literal gives, bit for bit.
TEST(ElementTable, DecimalsGiveTheBitsOfTheirLiterals) {
    // The two long rows test rounding. 1.000000059604644775390625 is 1 + 2^-24, halfway between 1
    // and the next float, 1 + 2^-23, and the tie goes to the even one, 1. The row with a further
    // digit far behind must round up; a reader that went through double would lose that digit and
    // give 1.
    const struct {
        const char* text;
        float literal;
    } cases[] = {
        {"0.1", 0.1f},
        {"0.041", 0.041f},
        {"-1.31", -1.31f},
        {"1e-3", 1e-3f},
        {"255", 255.0f},
        {"-0", -0.0f},
        {"0.35", 0.35f},
        {".5", .5f},
        {"5.", 5.f},
        {"+2.5E+1", +2.5E+1f},
        {"1.00000005960464477539062500000000001", 1.00000005960464477539062500000000001f},  // just past a tie
        {"1.000000059604644775390625", 1.000000059604644775390625f},                        // a tie, to even
        {"3.4028235e38", 3.4028235e38f},
        {"1e-40", 1e-40f},                        // subnormal
        {"1e-99999999999999999999999999", 0.0f},  // an exponent beyond every integer type
    };
    for (const auto& c : cases) {
        ElementTable table;
        std::vector<std::string> errors;
        // The number goes into axis-position, the column that takes negative values and is not
        // held to 0 to 255.
        const std::string text = SixteenRows() + "2 " + c.text + " 0 0 0 0\n";
        ASSERT_TRUE(ParseElementTable(text, "t.txt", table, errors)) << c.text << ": " << errors.front();
        // Bits and not ==, which would accept 0 for -0.
        EXPECT_EQ(platform::FloatBits(table.rows[16].axisPosition), platform::FloatBits(c.literal)) << c.text;
        EXPECT_EQ(table.rows[16].textureIndex, 2);
    }
}

// Long runs of digits and exponents far outside the float range, once the digits are counted:
// each reads as the C library's correctly rounded strtof reads it, or is refused where strtof
// overflows. A reader that saturates the exponent too early reads some as 0 or refuses them.
TEST(ElementTable, LongAndExtremeDecimalsReadAsStrtofReadsThem) {
    // A fixed seed, so that a text that fails can be produced again.
    SeededRandom random(34);
    for (int i = 0; i < 400; ++i) {
        std::string text = random.Chance(50) ? "0." : "";
        // Mostly a short run of zeros, now and then one of many thousands.
        text += std::string(random.Below(4) == 0 ? random.Below(200000) : random.Below(60), '0');
        for (uint32_t d = 1 + random.Below(40); d > 0; --d) text += static_cast<char>('0' + random.Below(10));
        if (random.Chance(30)) text += std::string(random.Below(150000), random.Chance(50) ? '0' : '9');
        // An exponent that brings the first digit back near 1, give or take the float's range.
        const size_t first = text.find_first_of("123456789");
        // The power of ten of the first digit that is not 0. In "0.00123" that digit is at index
        // 4, giving -(4 - 1) = -3, for 1.23e-3. In "0012300" it is at index 2 of 7 characters,
        // giving 7 - 2 - 1 = 4, for 1.23e4. A text of zeros has no such digit and counts as 0.
        const long long place = first == std::string::npos         ? 0
                                : text[0] == '0' && text[1] == '.' ? -static_cast<long long>(first - 1)
                                                                   : static_cast<long long>(text.size() - first) - 1;
        // Taking place away leaves a value near 1, and the random -50 to 45 then spreads it from
        // below the smallest subnormal, about 1e-45, to above the largest float, about 3.4e38.
        // Some exponents also move by a billion either way, far beyond what the digits can
        // balance.
        const long long exponent =
            -place + random.Between(-50, 45) + (random.Chance(10) ? (random.Chance(50) ? 1 : -1) * 1000000000LL : 0);
        text += "e" + std::to_string(exponent);

        // strtof sets errno on a range error but does not clear it on success, so an old ERANGE
        // would be taken for a new one.
        errno = 0;
        const float expected = std::strtof(text.c_str(), nullptr);
        // ERANGE can also mean underflow, which must be read as a tiny value or 0 and not refused,
        // so the result has to be infinite as well.
        const bool overflows = errno == ERANGE && std::isinf(expected);
        ElementTable table;
        std::vector<std::string> errors;
        const bool read = ParseElementTable(SixteenRows() + "2 " + text + " 0 0 0 0\n", "t.txt", table, errors);
        // The text can run to hundreds of thousands of characters, so a message shows its start
        // and its length.
        const std::string shown = text.substr(0, 40) + "... (" + std::to_string(text.size()) + " characters)";
        // A mismatch can go either way: a number wrongly accepted leaves no error to print, hence
        // the check for empty.
        ASSERT_EQ(read, !overflows) << shown << (errors.empty() ? "" : ": " + errors.front());
        if (read) {
            EXPECT_EQ(platform::FloatBits(table.rows[16].axisPosition), platform::FloatBits(expected)) << shown;
        }
    }
}

TEST(ElementTable, CommentsBlankLinesTabsAndWindowsLineEnds) {
    std::string text = "# a table\n\n";
    // Tabs and runs of spaces both separate columns, a comment may follow a row, and the carriage
    // return before the line end is no part of it.
    for (int i = 0; i < 17; ++i) text += "\t1\t-0.25  0.125 255 0\t7.5  # row\r\n";
    // The last line has no line end, and neither it nor the blank line before it counts as a row.
    text += "   \n# the end";
    ElementTable table;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseElementTable(text, "t.txt", table, errors)) << errors.front();
    const ElementRow& row = table.rows[16];
    EXPECT_EQ(row.textureIndex, 1);
    // These values are exact in binary, so plain equality will do.
    EXPECT_EQ(row.axisPosition, -0.25f);
    EXPECT_EQ(row.relativeSize, 0.125f);
    EXPECT_EQ(row.red, 255.0f);
    EXPECT_EQ(row.green, 0.0f);
    EXPECT_EQ(row.blue, 7.5f);
}

// Each fault names the file and its line; the seventeenth row is on line 17.
TEST(ElementTable, RejectsWhatIsNoTableNamingTheLine) {
    // Several rows are forms that strtof or a C compiler would take, such as nan, inf, 0x1p3 and
    // 0.1f, but a table does not. A comma earns the advice to use a point only where changing it
    // gives a number: "0,35" does, while "0,3,5" and "0.3,5" are plainly not decimals.
    const struct {
        const char* row;
        const char* error;
    } cases[] = {
        {"4 0.5 0.1 10 20 30", "t.txt:17: texture \"4\" is not an integer from 0 to 3"},
        {"-1 0.5 0.1 10 20 30", "t.txt:17: texture \"-1\" is not an integer from 0 to 3"},
        {"1.0 0.5 0.1 10 20 30", "t.txt:17: texture \"1.0\" is not an integer from 0 to 3"},
        {"0 abc 0.1 10 20 30", "t.txt:17: axis-position \"abc\" is not a decimal number"},
        {"0 nan 0.1 10 20 30", "t.txt:17: axis-position \"nan\" is not a decimal number"},
        {"0 inf 0.1 10 20 30", "t.txt:17: axis-position \"inf\" is not a decimal number"},
        {"0 0x1p3 0.1 10 20 30", "t.txt:17: axis-position \"0x1p3\" is not a decimal number"},
        {"0 1e39 0.1 10 20 30", "t.txt:17: axis-position \"1e39\" is beyond the range of a float, about 3.4e38"},
        {"0 1e99999999999999999999999999 0.1 10 20 30",
         "t.txt:17: axis-position \"1e99999999999999999999999999\" is beyond the range of a float, about 3.4e38"},
        {"0 0.5 0.1f 10 20 30", "t.txt:17: relative-size \"0.1f\" is not a decimal number"},
        {"0 0.5 1e 10 20 30", "t.txt:17: relative-size \"1e\" is not a decimal number"},
        {"0 0.5 0,35 10 20 30", "t.txt:17: relative-size \"0,35\": write it with a decimal point, 0.35"},
        {"0 -0,5 0.1 10 20 30", "t.txt:17: axis-position \"-0,5\": write it with a decimal point, -0.5"},
        {"0 0.5 0,3,5 10 20 30", "t.txt:17: relative-size \"0,3,5\" is not a decimal number"},
        {"0 0.5 0.3,5 10 20 30", "t.txt:17: relative-size \"0.3,5\" is not a decimal number"},
        {"0 0.5 -0.1 10 20 30", "t.txt:17: relative-size \"-0.1\" is negative"},
        {"0 0.5 0.1 256 20 30", "t.txt:17: red \"256\" is outside 0 to 255"},
        {"0 0.5 0.1 10 -1 30", "t.txt:17: green \"-1\" is outside 0 to 255"},
        {"0 0.5 0.1 10 20 255.5", "t.txt:17: blue \"255.5\" is outside 0 to 255"},
        {"0 0.5 0.1 10 20",
         "t.txt:17: 5 columns where a row has 6: texture axis-position relative-size red green blue"},
        {"0 0.5 0.1 10 20 30 40",
         "t.txt:17: 7 columns where a row has 6: texture axis-position relative-size red green blue"},
    };
    for (const auto& c : cases) {
        ElementTable table;
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseElementTable(SixteenRows() + c.row + "\n", "t.txt", table, errors)) << c.row;
        // Stops here on a wrong count, since the next line reads errors[0].
        ASSERT_EQ(errors.size(), 1u) << c.row;
        EXPECT_EQ(errors[0], c.error);
    }
}

// What Windows editors write: UTF-8 with a byte-order mark and CRLF line ends are a table;
// UTF-16 and UTF-32 of either order, each named, and a NUL byte anywhere, are refused with the
// line and what to do.
TEST(ElementTable, TakesWhatWindowsEditorsWrite) {
    const std::string rows = SixteenRows() + "1 -0.25 0.125 255 0 7.5\n";
    std::string crlf;
    // Turns each line feed into a carriage return and a line feed, and copies other characters as
    // they are.
    for (char c : rows) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    auto utf16 = [&](bool little) {
        std::string wide = little ? "\xff\xfe" : "\xfe\xff";
        // The rows are ASCII, so each character becomes one 16-bit unit: its own byte and a zero
        // byte, in the order asked for.
        for (char c : rows) wide += little ? std::string{c, '\0'} : std::string{'\0', c};
        return wide;
    };
    auto utf32 = [&](bool little) {
        // The length 4 is needed because the marks contain NUL bytes, at which a plain C string
        // would end. The little-endian mark begins with the two bytes of the UTF-16 one, so a
        // reader must look for the longer mark first to name the right encoding.
        std::string wide = little ? std::string("\xff\xfe\0\0", 4) : std::string("\0\0\xfe\xff", 4);
        for (char c : rows) wide += little ? std::string{c, '\0', '\0', '\0'} : std::string{'\0', '\0', '\0', c};
        return wide;
    };
    std::string nul = rows;
    nul.insert(rows.find('\n', rows.find('\n') + 1) + 3, 1, '\0');  // line 3, column 3
    const struct {
        const char* what;
        std::string text;
        const char* error;  // empty: a good table
    } cases[] = {
        {"UTF-8 with a byte-order mark", "\xef\xbb\xbf" + rows, ""},
        {"CRLF line ends", crlf, ""},
        {"both", "\xef\xbb\xbf" + crlf, ""},
        {"UTF-16 little-endian", utf16(true),
         "t.txt:1: the file is UTF-16 text (little-endian); save it as UTF-8 or ANSI"},
        {"UTF-16 big-endian", utf16(false), "t.txt:1: the file is UTF-16 text (big-endian); save it as UTF-8 or ANSI"},
        {"UTF-32 little-endian", utf32(true),
         "t.txt:1: the file is UTF-32 text (little-endian); save it as UTF-8 or ANSI"},
        {"UTF-32 big-endian", utf32(false), "t.txt:1: the file is UTF-32 text (big-endian); save it as UTF-8 or ANSI"},
        {"a NUL byte", nul, "t.txt:3:3: a NUL byte, which no text holds; save the file as UTF-8 or ANSI text"},
    };
    for (const auto& c : cases) {
        ElementTable table;
        std::vector<std::string> errors;
        const bool read = ParseElementTable(c.text, "t.txt", table, errors);
        if (std::string(c.error).empty()) {
            ASSERT_TRUE(read) << c.what << ": " << errors.front();
            // Blue is the last column, directly before the carriage return in the CRLF texts, so
            // 7.5 shows that the return was not read into the number.
            EXPECT_EQ(table.rows[16].blue, 7.5f) << c.what;
            EXPECT_EQ(table.rows[0].axisPosition, 0.5f) << c.what;
        } else {
            EXPECT_FALSE(read) << c.what;
            EXPECT_EQ(errors, (std::vector<std::string>{c.error})) << c.what;
        }
    }
}

TEST(ElementTable, RejectsAnyCountButSeventeen) {
    ElementTable table;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseElementTable(SixteenRows() + "# end\n", "t.txt", table, errors));
    EXPECT_EQ(errors, (std::vector<std::string>{"t.txt:17: 16 rows, but the table has exactly 17 rows"}));
    // Emptied between calls, so that each comparison sees the errors of one call.
    errors.clear();
    const std::string eighteen = SixteenRows() + "0 0 0 0 0 0\n\n0 0 0 0 0 0\n0 0 0 0 0 0\n";
    EXPECT_FALSE(ParseElementTable(eighteen, "t.txt", table, errors));
    EXPECT_EQ(errors, (std::vector<std::string>{"t.txt:19: row 18, but the table has exactly 17 rows"}));
    errors.clear();
    EXPECT_FALSE(ParseElementTable("", "empty.txt", table, errors));
    EXPECT_EQ(errors, (std::vector<std::string>{"empty.txt:1: 0 rows, but the table has exactly 17 rows"}));
}

// Each file that is no table to read is one error saying what it is; a device is never read.
TEST(ElementTable, AFileThatCannotBeReadIsOneError) {
    // /dev/zero has no end, so a reader that did not check the kind of file first would go on
    // reading it.
    const struct {
        const char* path;
        const char* error;
    } cases[] = {
        {"/nonexistent/table.txt", "/nonexistent/table.txt: no such file"},
        {"/", "/: is a folder"},
        {"/dev/zero", "/dev/zero: is not a regular file (a FIFO, a device or a socket)"},
    };
    // A file this user may not read, unless the user may read anything.
    const std::string unreadable = ::testing::TempDir() + "/unreadable-table.txt";
    // The unnamed stream closes at the end of this statement, so the row is written before the
    // permissions go.
    std::ofstream(unreadable) << "0 0 0 0 0 0\n";
    std::filesystem::permissions(unreadable, std::filesystem::perms::none);
    // Opening the file is how the test finds out: root can open it whatever its permission bits
    // say, and then there is no refusal to check.
    if (std::FILE* file = std::fopen(unreadable.c_str(), "rb")) {
        std::fclose(file);
    } else {
        ElementTable table;
        std::vector<std::string> errors;
        EXPECT_FALSE(ReadElementTable(unreadable, table, errors));
        EXPECT_EQ(errors, (std::vector<std::string>{unreadable + ": cannot read it (permission denied)"}));
    }
    for (const auto& c : cases) {
        ElementTable table;
        std::vector<std::string> errors;
        EXPECT_FALSE(ReadElementTable(c.path, table, errors));
        EXPECT_EQ(errors, (std::vector<std::string>{c.error}));
    }
}

}  // namespace
