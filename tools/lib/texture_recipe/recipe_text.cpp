/*
 * Turns the text of a texture recipe into a TextureSet and back. Reading checks the whole text for
 * size and zero bytes, splits it into lines and words, and parses each texture's line into a
 * recipe that starts from its shape's defaults. Faults are collected with their line numbers
 * rather than stopping at the first bad line, and the caller's set changes only when there are
 * none. Writing replaces the texture lines of an earlier text in place and keeps its other lines,
 * comments and line endings. Words are Spans that point into the caller's text, and output goes
 * through TextOut into fixed buffers, so nothing here allocates.
 */
#include "tools/lib/texture_recipe/recipe_text.h"

namespace {

// Text written into a fixed buffer; `fits` is false once something did not.
struct TextOut {
    // Owned by the caller. Add writes no closing zero, so whoever needs one has to keep a byte
    // back from the capacity.
    char* at;
    size_t capacity;
    size_t length = 0;
    bool fits = true;

    void Add(const char* text, size_t count) {
        // A piece goes in whole or not at all, and after one refusal later pieces are refused too,
        // even short ones. What is in the buffer is thus a plain beginning of the text, without
        // gaps. The subtraction cannot wrap, because length never exceeds capacity.
        if (!fits || capacity - length < count) {
            fits = false;
            return;
        }
        for (size_t i = 0; i < count; ++i) at[length + i] = text[i];
        length += count;
    }
    void Add(const char* text) {
        size_t count = 0;
        while (text[count] != '\0') ++count;
        Add(text, count);
    }
    void AddWhole(int64_t value) {
        char digits[24];
        int count = 0;
        const bool negative = value < 0;
        // Negating as unsigned also works for the lowest int64_t, whose positive counterpart does
        // not fit the signed type.
        uint64_t rest = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        // Digits come out lowest first and are added in reverse below. The do loop makes 0 give
        // one digit.
        do {
            digits[count++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (negative) Add("-");
        while (count > 0) Add(&digits[--count], 1);
    }
    // A value in thousandths as the shortest decimal: 720 as 0.72, 5000 as 5.
    void AddThousandths(int32_t value) {
        const int64_t whole = value / kThousandths;
        int32_t fraction = value % kThousandths;
        // Division rounds toward zero, so -250 has the whole part 0, which carries no sign; it is
        // added here to give -0.25. For -1500 the whole part is -1 and AddWhole writes the sign.
        if (value < 0 && whole == 0) Add("-");
        AddWhole(whole);
        if (fraction == 0) return;
        if (fraction < 0) fraction = -fraction;
        char digits[4] = {'.', static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
                          static_cast<char>('0' + fraction % 10)};
        // Drops trailing zeros: 720 makes ".720" and leaves ".72", while 50 makes ".050" and
        // leaves ".05". The fraction is not 0 here, so the loop stops at a digit before it reaches
        // the point.
        size_t count = 4;
        while (digits[count - 1] == '0') --count;
        Add(digits, count);
    }
};

// A piece of someone else's text, without a closing zero; it is valid only as long as that text
// is.
struct Span {
    const char* at;
    size_t length;

    bool Is(const char* word) const {
        size_t i = 0;
        for (; i < length; ++i) {
            // A word shorter than the span fails here at its closing zero, so the loop does not
            // read past it. This relies on spans holding no zero bytes, which ReadTextureSet
            // refuses before it compares any.
            if (word[i] != at[i]) return false;
        }
        // Turns away a span that is only the beginning of the word, such as "siz" for "size".
        return word[i] == '\0';
    }
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The texture's number and shape count too, which leaves 22 words for settings.
constexpr int kMostTokens = 24;

struct Tokens {
    Span token[kMostTokens];
    int count = 0;
    bool tooMany = false;
};

// The line's words before any comment.
Tokens Split(Span line) {
    Tokens tokens;
    size_t i = 0;
    // A '#' ends the line even inside a word: "size=64#big" gives the word "size=64".
    while (i < line.length && line.at[i] != '#') {
        if (IsBlank(line.at[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < line.length && line.at[i] != '#' && !IsBlank(line.at[i])) ++i;
        // Set only when a 25th word is found, so a line of exactly 24 passes. The first 24 stay in
        // place.
        if (tokens.count == kMostTokens) {
            tokens.tooMany = true;
            break;
        }
        tokens.token[tokens.count++] = {line.at + start, i - start};
    }
    return tokens;
}

// A number's text as thousandths, or why it is not one.
const char* ReadThousandths(Span text, int32_t& value) {
    for (size_t i = 0; i < text.length; ++i) {
        // Looked for first, so that "0,5" gets this advice rather than the general "not a number".
        if (text.at[i] == ',') return "write a decimal point, not a comma";
    }
    size_t i = 0;
    const bool negative = text.length > 0 && text.at[0] == '-';
    if (negative) ++i;
    int64_t whole = 0;
    size_t digits = 0;
    for (; i < text.length && text.at[i] >= '0' && text.at[i] <= '9'; ++i, ++digits) {
        // Later digits are dropped once the number has eight, which keeps it from overflowing. By
        // then the value is already far beyond what the clamp below lets through, so the lost
        // digits change nothing.
        if (whole < 10000000) whole = whole * 10 + (text.at[i] - '0');
    }
    int64_t fraction = 0;
    size_t fractionDigits = 0;
    if (i < text.length && text.at[i] == '.') {
        for (++i; i < text.length && text.at[i] >= '0' && text.at[i] <= '9'; ++i, ++fractionDigits) {
            if (fractionDigits < 3) fraction = fraction * 10 + (text.at[i] - '0');
        }
    }
    // Digits on one side of the point are enough, so "5." and ".5" are read, while "-", "." and
    // "1e3" are refused.
    if (i != text.length || digits + fractionDigits == 0) return "not a number";
    if (fractionDigits > 3) return "more than three digits after the point";
    // Pads to three digits: "0.5" has read 5 and becomes 500, "0.05" has also read 5 but becomes
    // 50.
    for (size_t k = fractionDigits; k < 3; ++k) fraction *= 10;
    int64_t thousandths = whole * kThousandths + fraction;
    // Clamped rather than refused, which leaves it to the caller's range check to name the fault.
    // The negative of INT32_MAX still fits.
    if (thousandths > INT32_MAX) thousandths = INT32_MAX;
    value = static_cast<int32_t>(negative ? -thousandths : thousandths);
    return nullptr;
}

struct Reader {
    RecipeFaults& faults;
    int line = 0;

    // Starts a new fault on the current line and returns a writer for its text. The caller must
    // finish with End, for which one byte is held back.
    TextOut Fault() {
        // Counts faults beyond those kept as well, so `count` can exceed kMostRecipeFaults and
        // must not be used unchecked as a bound for `kept`. The text of the surplus goes into a
        // shared throwaway buffer.
        const int index = faults.count++;
        static char discarded[kRecipeFaultLength];
        if (index >= kMostRecipeFaults) return TextOut{discarded, sizeof discarded - 1};
        faults.kept[index].line = line;
        return TextOut{faults.kept[index].text, kRecipeFaultLength - 1};
    }
    static void End(TextOut& out) { out.at[out.length] = '\0'; }

    void Say(const char* what) {
        TextOut out = Fault();
        out.Add(what);
        End(out);
    }
    void SayAbout(Span token, const char* what) {
        TextOut out = Fault();
        out.Add("'");
        out.Add(token.at, token.length);
        out.Add("' ");
        out.Add(what);
        End(out);
    }
};

void AddShapeWords(TextOut& out) {
    for (int s = 0; s < kTextureShapeCount; ++s) {
        // Gives a list such as "a, b, c or d".
        out.Add(s == 0 ? "" : (s + 1 == kTextureShapeCount ? " or " : ", "));
        out.Add(RuleOfShape(static_cast<TextureShape>(s)).word);
    }
}

void AddSettingWords(TextOut& out, TextureShape shape) {
    out.Add("size");
    for (int i = 0; i < kTextureSettingCount; ++i) {
        if (!ShapeHasSetting(shape, i)) continue;
        out.Add(", ");
        out.Add(RuleOfSetting(i).word);
    }
}

bool FindShape(Span word, TextureShape& shape) {
    for (int s = 0; s < kTextureShapeCount; ++s) {
        if (word.Is(RuleOfShape(static_cast<TextureShape>(s)).word)) {
            shape = static_cast<TextureShape>(s);
            return true;
        }
    }
    return false;
}

int FindSetting(Span word) {
    for (int i = 0; i < kTextureSettingCount; ++i) {
        if (word.Is(RuleOfSetting(i).word)) return i;
    }
    return -1;
}

// One past the last index, so that size can share the `given` bits with the settings. It must not
// be used to index `settings` or passed to RuleOfSetting.
constexpr int kSizeSetting = kTextureSettingCount;

// One NAME=VALUE of a texture's line.
void ReadSetting(Reader& reader, Span token, TextureRecipe& recipe, uint32_t& given) {
    size_t equals = 0;
    while (equals < token.length && token.at[equals] != '=') ++equals;
    const Span name{token.at, equals};
    // Refuses "radius", "=0.5" and "radius=" alike. The first '=' is the one that splits, so a
    // second one ends up in the value and fails as a number.
    if (equals == token.length || equals == 0 || equals + 1 == token.length) {
        TextOut out = reader.Fault();
        out.Add("'");
        out.Add(token.at, token.length);
        out.Add("' is not a setting written NAME=VALUE, as radius=0.5");
        Reader::End(out);
        return;
    }
    const Span valueText{token.at + equals + 1, token.length - equals - 1};
    const int setting = name.Is("size") ? kSizeSetting : FindSetting(name);
    // A setting known to another shape is refused too, and the message lists those of this shape.
    if (setting < 0 || (setting != kSizeSetting && !ShapeHasSetting(recipe.shape, setting))) {
        TextOut out = reader.Fault();
        out.Add("'");
        out.Add(name.at, name.length);
        out.Add("' is not a setting of a ");
        out.Add(RuleOfShape(recipe.shape).word);
        out.Add(": ");
        AddSettingWords(out, recipe.shape);
        Reader::End(out);
        return;
    }
    if ((given & (1u << setting)) != 0) {
        reader.SayAbout(name, "is given twice");
        return;
    }
    // Marked before the value is read, so a second mention counts as a repeat even if the first
    // had a bad value.
    given |= 1u << setting;
    int32_t value = 0;
    const char* problem = ReadThousandths(valueText, value);
    if (problem == nullptr && setting == kSizeSetting) {
        // "64" arrives as 64000 and passes the remainder test; "64.5" arrives as 64500 and is
        // refused rather than rounded.
        if (value % kThousandths == 0 && IsTextureSize(value / kThousandths)) {
            recipe.size = value / kThousandths;
            return;
        }
        problem = "not a power of two from 32 to 1024";
    } else if (problem == nullptr) {
        problem = SettingFault(recipe.shape, setting, value);
        if (problem == nullptr) {
            recipe.settings[setting] = value;
            return;
        }
    }
    TextOut out = reader.Fault();
    out.Add(token.at, token.length);
    out.Add(": ");
    out.Add(problem);
    // Compares addresses, not text: the range is added only when SettingFault returned the
    // kOutsideRange constant itself.
    if (setting != kSizeSetting && problem == kOutsideRange) {
        out.Add(", ");
        out.AddThousandths(RuleOfSetting(setting).least);
        out.Add(" to ");
        out.AddThousandths(RuleOfSetting(setting).most);
    }
    Reader::End(out);
}

// The texture number a line's first word names, or -1.
int TextureNumber(Span word) {
    // Takes a single digit only, so "00" and "12" are not texture numbers.
    return word.length == 1 && word.at[0] >= '0' && word.at[0] < '0' + kRecipeTextures ? word.at[0] - '0' : -1;
}

// Calls `each(line, span, end)` for every line of the text; `end` is the line's end as it
// stands ("\n", "\r\n" or nothing).
template <typename Each>
void ForEachLine(const char* text, size_t length, Each each) {
    size_t start = 0;
    int number = 1;
    while (start < length) {
        size_t end = start;
        while (end < length && text[end] != '\n') ++end;
        size_t content = end;
        // Takes off a '\r' that ends the line, but not one in the middle, which Split treats as a
        // blank.
        if (content > start && text[content - 1] == '\r') --content;
        // Line and ending together cover every byte, so a writer that copies both reproduces the
        // text. "a\r\n" gives a line of 1 and an ending of 2; a last line without a newline has an
        // empty ending.
        const Span ending{text + content, (end < length ? end + 1 : end) - content};
        each(number, Span{text + start, content - start}, ending);
        start = end + 1;
        ++number;
    }
}

}  // namespace

// The position is the texture's number: 0 is the glow, 1 the ring, 2 the disc and 3 the star.
TextureSet BuiltInTextureSet() {
    return {{DefaultRecipe(TextureShape::kGlow), DefaultRecipe(TextureShape::kRing), DefaultRecipe(TextureShape::kDisc),
             DefaultRecipe(TextureShape::kStar)}};
}

bool ReadTextureSet(const char* text, size_t length, TextureSet& set, RecipeFaults& faults) {
    faults.count = 0;
    Reader reader{faults};
    // Filled in place of `set`, so that a text with faults leaves the caller's set as it was.
    TextureSet read = BuiltInTextureSet();
    // The line that gave each texture; 0 means none, as lines count from 1.
    int lineOf[kRecipeTextures] = {};
    int lastLine = 1;
    if (length > kLargestRecipeText) {
        reader.Say("over 64 KiB, too large for a texture recipe");  // line 0: the whole file
        return false;
    }
    reader.line = 1;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '\n') ++reader.line;
        if (text[i] == '\0') {
            reader.Say("a zero byte, which no text holds; save the file as UTF-8 or ANSI text");
            return false;
        }
    }
    // Skips a UTF-8 byte order mark, which would otherwise stick to the first word and hide a
    // texture number there.
    if (length >= 3 && text[0] == '\xef' && text[1] == '\xbb' && text[2] == '\xbf') {
        text += 3;
        length -= 3;
    }
    ForEachLine(text, length, [&](int number, Span line, Span) {
        reader.line = lastLine = number;
        const Tokens tokens = Split(line);
        if (tokens.count == 0) return;
        if (tokens.tooMany) {
            reader.Say("has too many words for a texture's line");
            return;
        }
        const int index = TextureNumber(tokens.token[0]);
        if (index < 0) {
            reader.SayAbout(tokens.token[0], "is not a texture's number, 0 to 3");
            return;
        }
        TextureShape shape = TextureShape::kGlow;
        // The count is tested first, because the second token is not set on a line of one word.
        if (tokens.count < 2 || !FindShape(tokens.token[1], shape)) {
            TextOut out = reader.Fault();
            if (tokens.count < 2) {
                out.Add("texture ");
                out.AddWhole(index);
                out.Add(" has no shape: ");
            } else {
                out.Add("'");
                out.Add(tokens.token[1].at, tokens.token[1].length);
                out.Add("' is not a shape: ");
            }
            AddShapeWords(out);
            Reader::End(out);
            return;
        }
        if (lineOf[index] != 0) {
            TextOut out = reader.Fault();
            out.Add("texture ");
            out.AddWhole(index);
            out.Add(" has a line already, line ");
            out.AddWhole(lineOf[index]);
            Reader::End(out);
            return;
        }
        // Only a line with a known shape counts. One refused above leaves its texture without a
        // line, which the check after the loop then reports as well.
        lineOf[index] = number;
        // Settings the line does not mention keep the defaults of its shape.
        TextureRecipe recipe = DefaultRecipe(shape);
        uint32_t given = 0;
        for (int t = 2; t < tokens.count; ++t) ReadSetting(reader, tokens.token[t], recipe, given);
        read.textures[index] = recipe;
    });
    reader.line = lastLine;
    for (int i = 0; i < kRecipeTextures; ++i) {
        if (lineOf[i] != 0) continue;
        TextOut out = reader.Fault();
        out.Add("texture ");
        out.AddWhole(i);
        out.Add(" has no line; a recipe gives all four, 0 to 3");
        Reader::End(out);
    }
    if (faults.count != 0) return false;
    set = read;
    return true;
}

// Returns the length written, without a closing zero, or 0 when the line did not fit; `out` may
// then hold part of it. Settings are written even where they equal the default.
size_t WriteRecipeLine(int index, const TextureRecipe& recipe, char* out, size_t capacity) {
    TextOut text{out, capacity};
    text.AddWhole(index);
    text.Add(" ");
    text.Add(RuleOfShape(recipe.shape).word);
    text.Add(" size=");
    text.AddWhole(recipe.size);
    for (int i = 0; i < kTextureSettingCount; ++i) {
        if (!ShapeHasSetting(recipe.shape, i)) continue;
        text.Add(" ");
        text.Add(RuleOfSetting(i).word);
        text.Add("=");
        text.AddThousandths(recipe.settings[i]);
    }
    return text.fits ? text.length : 0;
}

namespace {

constexpr char kNewRecipeHeading[] =
    "# The flare's four textures, one a line: the texture's number (lensflare0 to lensflare3),\n"
    "# its shape, then its size in texels and its settings. A texture is white on black, with\n"
    "# no alpha: the host adds it to the picture, so black shows nothing.\n";

bool AddLine(TextOut& out, int index, const TextureRecipe& recipe) {
    char line[512];
    const size_t length = WriteRecipeLine(index, recipe, line, sizeof line);
    out.Add(line, length);
    // False only when the line outgrew the local buffer; running out of room in `out` shows in
    // out.fits.
    return length != 0;
}

}  // namespace

// Writes the set into `out`, reusing the text in `kept` if there is one. `kept` is read while
// `out` is being filled, so the two must not overlap. A result of 0 means it did not fit, and
// `out` is then incomplete.
size_t WriteTextureSet(const TextureSet& set, const char* kept, size_t keptLength, char* out, size_t capacity) {
    TextOut text{out, capacity};
    bool written[kRecipeTextures] = {};
    if (kept == nullptr || keptLength == 0) text.Add(kNewRecipeHeading);
    if (kept != nullptr) {
        ForEachLine(kept, keptLength, [&](int, Span line, Span ending) {
            const Tokens tokens = Split(line);
            const int index = tokens.count > 0 ? TextureNumber(tokens.token[0]) : -1;
            // Comments, blank lines and a second line for the same texture are copied as they
            // stand; only a texture's first line is replaced.
            if (index < 0 || written[index]) {
                text.Add(line.at, line.length);
            } else {
                written[index] = true;
                text.fits &= AddLine(text, index, set.textures[index]);
                // The comment moves over to the new line, two spaces after the settings, whatever
                // gap it had before.
                size_t comment = 0;
                while (comment < line.length && line.at[comment] != '#') ++comment;
                if (comment < line.length) {
                    text.Add("  ");
                    text.Add(line.at + comment, line.length - comment);
                }
            }
            text.Add(ending.at, ending.length);
        });
        // Closes an unfinished last line, so that a texture added below starts on a line of its
        // own.
        if (keptLength > 0 && kept[keptLength - 1] != '\n') text.Add("\n");
    }
    for (int i = 0; i < kRecipeTextures; ++i) {
        if (written[i]) continue;
        text.fits &= AddLine(text, i, set.textures[i]);
        text.Add("\n");
    }
    return text.fits ? text.length : 0;
}
