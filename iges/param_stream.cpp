/*
 * Writes and reads IGES parameter records, with one text buffer and one position serving both. A
 * writer starts with Reset, adds parameters and calls EndRecord, after which WriteLines cuts the
 * text into P lines. A reader loads a first line and takes parameters in file order; when that
 * line is used up, the next one of the same record replaces it. Once a record has ended or failed,
 * further reads return defaults, so a caller can read on and look at the failure text afterwards.
 */
#include "param_stream.h"

#include "iges_lines.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace iges {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsNumberStart(char c) {
    return IsDigit(c) || c == '+' || c == '-';
}
bool IsDelimiter(char c) {
    return c == ',' || c == ';';
}

// Where a real number's text stands after a character: sign, integer digits, "." and fraction,
// exponent letter, exponent sign and digits, trailing blanks; Malformed when the character cannot
// come there.
enum class RealPart : std::uint8_t { Sign, Integer, Fraction, ExponentSign, Exponent, Blanks, Malformed };

// The order is the column order of kNextRealParts, so both change together. Delimiter stays last
// because it has no column.
enum class CharClass : std::uint8_t { Digit, Sign, Dot, Exponent, Blank, Other, Delimiter };
constexpr int kPartClasses = 6; // the classes a real's text can hold; a delimiter ends it

// Built at compile time, so classifying a character is one array read. Bytes not named here are
// Other.
constexpr std::array<CharClass, 256> kCharClasses = [] {
    std::array<CharClass, 256> classes{};
    classes.fill(CharClass::Other);
    for (char c = '0'; c <= '9'; ++c)
        classes[static_cast<unsigned char>(c)] = CharClass::Digit;
    for (unsigned char c : {'+', '-'})
        classes[c] = CharClass::Sign;
    classes['.'] = CharClass::Dot;
    for (unsigned char c : {'D', 'd', 'E', 'e'})
        classes[c] = CharClass::Exponent;
    classes[' '] = CharClass::Blank;
    for (unsigned char c : {',', ';'})
        classes[c] = CharClass::Delimiter;
    return classes;
}();

// By part and class: digit, sign, ".", exponent letter, blank, anything else.
constexpr RealPart kNextRealParts[][kPartClasses] = {
    {RealPart::Integer, RealPart::Integer, RealPart::Fraction, RealPart::Malformed, RealPart::Blanks,
     RealPart::Malformed}, // Sign
    {RealPart::Integer, RealPart::Malformed, RealPart::Fraction, RealPart::ExponentSign, RealPart::Blanks,
     RealPart::Malformed}, // Integer
    {RealPart::Fraction, RealPart::Malformed, RealPart::Malformed, RealPart::ExponentSign, RealPart::Blanks,
     RealPart::Malformed}, // Fraction
    {RealPart::Exponent, RealPart::Exponent, RealPart::Malformed, RealPart::Malformed, RealPart::Blanks,
     RealPart::Malformed}, // ExponentSign
    {RealPart::Exponent, RealPart::Malformed, RealPart::Malformed, RealPart::Malformed, RealPart::Blanks,
     RealPart::Malformed}, // Exponent
    {RealPart::Malformed, RealPart::Malformed, RealPart::Malformed, RealPart::Malformed, RealPart::Blanks,
     RealPart::Malformed}, // Blanks
};

CharClass ClassOf(char c) {
    // Plain char may be signed; without the cast a byte above 127 could give a negative index.
    return kCharClasses[static_cast<unsigned char>(c)];
}

struct PlainReal {
    double value;
    std::size_t length; // characters before the delimiter
};

// Most reals are plain: [sign] digits [. digits] [exponent letter [sign] digits], right before their
// delimiter in the loaded line, with few enough digits and a small enough power of ten that the
// mantissa and the power are exact doubles. Then one multiplication or division gives the correctly
// rounded value, the one from_chars gives; any other text is left to the full reading.
std::optional<PlainReal> ReadPlainReal(std::string_view text) {
    // Nineteen digits stay below 2^64, so an accepted mantissa has not wrapped. A longer run may
    // wrap, but its digit count rejects it.
    constexpr int kMaxDigits = 19;
    constexpr int kMaxExponentDigits = 3;
    constexpr std::uint64_t kExactMantissa = std::uint64_t{1} << 53;
    static constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int kMaxPower = static_cast<int>(std::size(kExactPowers)) - 1;
    std::size_t i = 0;
    // The end of the text counts as Other, not as a delimiter: a number reaching it may go on in
    // the next line and needs the full reading.
    const auto at = [&text, &i] { return i < text.size() ? ClassOf(text[i]) : CharClass::Other; };
    // Steps over a sign, if there is one, and tells whether it was a minus.
    const auto sign = [&text, &i, &at] { return at() == CharClass::Sign && text[i++] == '-'; };
    const bool negative = sign();
    std::uint64_t mantissa = 0;
    int digits = 0;
    int power = 0;
    // With scale 1 each fraction digit lowers the power by one: "1.25" gives mantissa 125 and
    // power -2.
    const auto takeDigits = [&](int scale) {
        for (; at() == CharClass::Digit; ++i, power -= scale)
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
    };
    std::size_t first = i;
    takeDigits(0);
    if (at() == CharClass::Dot) {
        ++i;
        // The point lies between first and i and would count as a digit; -1 makes up for it.
        // "12.5" spans four characters but has three digits.
        digits = -1;
        takeDigits(1);
    }
    digits += static_cast<int>(i - first);
    if (digits <= 0 || digits > kMaxDigits)
        return std::nullopt;
    if (at() == CharClass::Exponent) {
        ++i;
        const bool negativeExponent = sign();
        first = i;
        int exponent = 0;
        // Digits past the third are stepped over but not added, so exponent cannot overflow; the
        // check below then rejects the text.
        for (; at() == CharClass::Digit; ++i)
            if (i - first < kMaxExponentDigits)
                exponent = exponent * 10 + (text[i] - '0');
        if (i == first || i - first > kMaxExponentDigits)
            return std::nullopt;
        power += negativeExponent ? -exponent : exponent;
    }
    if (at() != CharClass::Delimiter || mantissa > kExactMantissa || power < -kMaxPower || power > kMaxPower)
        return std::nullopt;
    double value = static_cast<double>(mantissa);
    // For "1.25e3" the power is -2 + 3 = 1, giving 125 * 10 = 1250. Negative powers divide,
    // because 0.1 and its like are not exact doubles.
    value = power < 0 ? value / kExactPowers[-power] : value * kExactPowers[power];
    return PlainReal{negative ? -value : value, i};
}

// Columns 66-72 of a P line: the DE back pointer; 0 when they hold no number.
int32_t BackPointer(std::string_view line) {
    // The line needs at least 65 characters, or substr throws. from_chars accepts no leading
    // blanks, so those before a right-justified number are removed first.
    std::string_view field = line.substr(65, 7);
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    int32_t de = 0;
    std::from_chars(field.data(), field.data() + field.size(), de);
    return de;
}

// Owns the one shared stream; empty until EnsureParamStream makes it.
std::unique_ptr<ParamStream>& TheStream() {
    static std::unique_ptr<ParamStream> stream;
    return stream;
}

// The data of a P line: columns 1-64, and column 65 when a writer put a delimiter there.
std::string_view PData(std::string_view line) {
    // line[64] is read without a check, so callers must pass at least 65 characters.
    return line.substr(0, line[64] == ' ' ? 64 : 65);
}

} // namespace

// Null before the first EnsureParamStream and after DeleteParamStream.
ParamStream* GetParamStream() {
    return TheStream().get();
}

ParamStream& EnsureParamStream() {
    if (!TheStream())
        TheStream() = std::make_unique<ParamStream>();
    return *TheStream();
}

// Pointers and references handed out earlier dangle after this.
void DeleteParamStream() {
    TheStream().reset();
}

// --- writing ---

void ParamStream::Reset() {
    // The P line counter is left alone, so line numbers run on from one record to the next.
    record_.clear();
    pos_ = 0;
    firstWritten_ = false;
    endOfRecord_ = false;
}

// The flag decides about the comma, not the record's length, because an empty first parameter
// leaves the record empty: an empty string followed by 5 must give ",5".
void ParamStream::BeginParameter() {
    if (firstWritten_)
        record_ += ',';
    firstWritten_ = true;
}

void ParamStream::WriteInt(int32_t value) {
    BeginParameter();
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    record_.append(buf, end);
}

void ParamStream::WritePointer(int32_t de) {
    WriteInt(de);
}

void ParamStream::WriteReal(double value) {
    BeginParameter();
    // A value that is not finite has no IGES form; zero keeps the file readable.
    if (!std::isfinite(value))
        value = 0.0;
    char buf[40];
    // Ten decimals make eleven significant digits, so a value read back can differ in its last
    // places. to_chars ignores the locale, so the decimal point stays a point.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 10);
    // The exponent always has three digits: 1.5000000000e+000.
    std::string_view text(buf, end - buf);
    std::size_t e = text.find('e');
    // Copies up to and including the exponent's sign; the digits after it are filled to three
    // below, "00" becoming "000".
    record_.append(text.substr(0, e + 2));
    std::string_view digits = text.substr(e + 2);
    record_.append(digits.size() < 3 ? 3 - digits.size() : 0, '0');
    record_.append(digits);
}

void ParamStream::WriteString(std::string_view text) {
    BeginParameter();
    // An empty string is an empty parameter (the default): readers reject "0H".
    if (text.empty())
        return;
    // The count is in bytes: "bolt" becomes 4Hbolt. Delimiters in the text need no escape, as the
    // count covers them.
    record_ += std::to_string(text.size());
    record_ += 'H';
    record_.append(text);
}

void ParamStream::WriteLogical(int32_t value) {
    BeginParameter();
    // Only the low 16 bits decide: 0x10000 is written as 0.
    record_ += (value & 0xFFFF) != 0 ? '1' : '0';
}

void ParamStream::EndRecord() {
    // WriteLines stops at this mark, so it must follow the last parameter and precede WriteLines.
    record_ += ';';
}

// Breaks each line after the last delimiter that fits, so a parameter that fits on a line with its
// delimiter stays whole. The scan counts through Hollerith strings, where a comma or semicolon is
// only text. With a null out nothing is written, but the lines are still counted and the P line
// counter still moves on.
int ParamStream::WriteLines(int32_t de, std::string* out) {
    const std::size_t size = record_.size();
    std::size_t start = 0;
    int lines = 0;
    // Hollerith state, kept across a forced cut inside a long string.
    std::size_t stringLeft = 0;
    // True while the current parameter has held nothing but digits: only then does an H open a
    // string. In "5Ha,b;c" the five characters after the H are passed over.
    bool countOnly = true;
    std::size_t count = 0;
    bool hasCount = false;
    bool ended = false;
    while (start < size && !ended) {
        const std::size_t limit = std::min(size, start + kLineData);
        std::size_t breakAt = std::string::npos;
        std::size_t i = start;
        for (; i < limit; ++i) {
            const char c = record_[i];
            if (stringLeft > 0) {
                --stringLeft;
                continue;
            }
            if (c == ',' || c == ';') {
                breakAt = i;
                countOnly = true;
                count = 0;
                hasCount = false;
                if (c == ';') {
                    ended = true;
                    break;
                }
            } else if (IsDigit(c) && countOnly) {
                count = count * 10 + static_cast<std::size_t>(c - '0');
                hasCount = true;
            } else if (c == 'H' && countOnly && hasCount) {
                stringLeft = count;
                countOnly = false;
            } else {
                countOnly = false;
            }
        }
        std::size_t end;
        if (ended)
            end = breakAt + 1;
        else if (i == size)
            end = size;
        else if (breakAt != std::string::npos) {
            // What was scanned past the break belongs to the next line and is scanned again there,
            // so the state goes back to the start of a parameter.
            end = breakAt + 1;
            stringLeft = 0;
            countOnly = true;
            count = 0;
            hasCount = false;
        } else if (stringLeft > 0) {
            // A string longer than a line runs on through column 64 into the next line.
            end = limit + 1;
            // The extra character belongs to the string but was not counted in the loop. It
            // exists, because a scan that reached the record's end was handled above.
            --stringLeft;
        } else
            end = limit;
        ++pLineCounter_;
        ++lines;
        if (out) {
            out->append(record_, start, end - start);
            out->append(kPData - (end - start), ' ');
            char tail[24];
            // Pointer and line number are right-justified in seven columns each, the layout
            // BackPointer reads.
            const int n = std::snprintf(tail, sizeof tail, " %7ldP%7ld\r\n", static_cast<long>(de),
                                        static_cast<long>(pLineCounter_));
            out->append(tail, static_cast<std::size_t>(n));
        }
        start = end;
    }
    return lines;
}

// --- reading ---

void ParamStream::LoadLine(std::string_view data, int32_t de) {
    // The text is copied, so the caller's view may end afterwards. It replaces the line loaded
    // before.
    record_.assign(data);
    pos_ = 0;
    lineDe_ = de;
}

int32_t ParamStream::ReadParameterLine(std::string_view line) {
    // Short lines are filled with blanks, because PData and BackPointer read fixed columns. A line
    // of another section is loaded too, with -1 as its DE.
    char columns[IgesLineReader::kColumns];
    std::memset(columns, ' ', sizeof columns);
    line.copy(columns, sizeof columns);
    const std::string_view padded(columns, sizeof columns);
    const bool pLine = SectionLetter(padded) == 'P';
    LoadLine(pLine ? PData(padded) : padded.substr(0, kPData), pLine ? BackPointer(padded) : -1);
    endOfRecord_ = false;
    failure_.clear();
    return lineDe_;
}

int32_t ParamStream::ReadGlobalLine(std::string_view line) {
    // Cuts or fills the line to its data columns, so the section letter and number behind them are
    // not read as data. The DE of -1 makes LoadContinuation look for G lines.
    std::string padded(line.substr(0, std::min<std::size_t>(line.size(), kGlobalData)));
    padded.resize(kGlobalData, ' ');
    LoadLine(padded, -1);
    endOfRecord_ = false;
    failure_.clear();
    return -1;
}

void ParamStream::Rewind() {
    // Goes back to the start of the loaded line only; lines before it are not brought back, and a
    // failure text stays.
    pos_ = 0;
    endOfRecord_ = false;
}

// Continuation lines belong to the record being read: P lines with the same back pointer, or
// further Global lines. Any other line stays in the file for the reader.
bool ParamStream::LoadContinuation() {
    if (!file_)
        return false;
    std::string_view line = file_->Peek();
    if (line.empty())
        return false;
    const char letter = SectionLetter(line);
    if (lineDe_ >= 0) {
        if (letter != 'P' || BackPointer(line) != lineDe_)
            return false;
        LoadLine(PData(line), lineDe_);
    } else {
        if (letter != 'G')
            return false;
        LoadLine(line.substr(0, kGlobalData), -1);
    }
    // Taken only after the text has been copied, because line is just a view.
    file_->Take();
    return true;
}

std::size_t ParamStream::RemainingCharacters() const {
    // This is an upper bound for the record, as the rest of the file is counted whole.
    const std::size_t inText = pos_ < record_.size() ? record_.size() - pos_ : 0;
    return inText + (file_ ? file_->Size() - file_->Offset() : 0);
}

void ParamStream::Fail(std::string text) {
    // The first failure is kept, as later ones may only follow from it. Marking the record as
    // ended stops further reads.
    if (failure_.empty())
        failure_ = std::move(text);
    endOfRecord_ = true;
}

bool ParamStream::LoadForRead() {
    if (endOfRecord_)
        return false;
    // A loop, because a continuation line may bring no characters. Asking for more after the
    // semicolon is no failure; running out of lines before it is.
    while (pos_ >= record_.size()) {
        if (!LoadContinuation()) {
            Fail(lineDe_ >= 0 ? "the parameter record of entity " + std::to_string(lineDe_) + " has no end"
                              : "the Global section has no end");
            return false;
        }
    }
    return true;
}

// The DE is checked only when a new line has to be loaded; text left in the current line is
// accepted as it is. An expected DE of 0 accepts any entity.
bool ParamStream::ExpectedLine(int32_t expectedDe) {
    if (endOfRecord_)
        return false;
    if (pos_ < record_.size())
        return true;
    return Available() && (expectedDe == 0 || lineDe_ == expectedDe);
}

void ParamStream::SkipBlanks() {
    while (Available() && Current() == ' ')
        ++pos_;
}

// Skips what is left of a malformed parameter, so that the next read starts at the next one.
void ParamStream::SkipParameter() {
    while (Available()) {
        const char c = Current();
        ++pos_;
        if (c == ',')
            return;
        if (c == ';') {
            endOfRecord_ = true;
            return;
        }
    }
}

// Empty, missing and malformed parameters give 0. A number too long or out of range, or a record
// without an end, also sets the failure text.
int32_t ParamStream::ReadInteger(int32_t expectedDe) {
    if (!ExpectedLine(expectedDe))
        return 0;
    SkipBlanks();
    if (!Available())
        return 0;
    char c = Current();
    if (c == ',' || c == ';') {
        ++pos_;
        endOfRecord_ = c == ';';
        return 0;
    }
    if (!IsNumberStart(c)) {
        SkipParameter();
        return 0;
    }
    std::string token;
    while (Available()) {
        c = Current();
        // An H ends the number too: "5Hhello" gives 5 and leaves the position at the string's
        // text.
        if (c == ',' || c == 'H' || c == 'h' || c == ';') {
            ++pos_;
            endOfRecord_ = c == ';';
            break;
        }
        // Blanks may stand only between the number and its delimiter: "12 ," gives 12, but "1 2,"
        // gives 0.
        if (c == ' ') {
            SkipBlanks();
            if (Available() && IsDelimiter(Current())) {
                endOfRecord_ = Current() == ';';
                ++pos_;
                break;
            }
            SkipParameter();
            return 0;
        }
        if (!IsDigit(c) && !(token.empty() && (c == '+' || c == '-'))) {
            // "12.0" where an integer is expected: the integer part counts.
            SkipParameter();
            break;
        }
        if (token.size() >= kMaxIntToken) {
            Fail("an integer of more than " + std::to_string(kMaxIntToken) + " characters");
            return 0;
        }
        token += c;
        ++pos_;
    }
    std::string_view digits = token;
    // from_chars accepts a minus but no plus.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // 2147483648 is one too many for int32_t and fails, whereas a lone sign has no digits and just
    // gives 0.
    if (ec == std::errc::result_out_of_range) {
        Fail("the integer " + token + " is out of range");
        return 0;
    }
    return ec == std::errc() ? value : 0;
}

int32_t ParamStream::ReadInt(int32_t expectedDe) {
    return ReadInteger(expectedDe);
}

int32_t ParamStream::ReadPointer(int32_t expectedDe) {
    return ReadInteger(expectedDe);
}

// Tries ReadPlainReal first and walks the state table for what it declines, such as a number split
// between lines, blanks before the delimiter or too many digits. Empty and malformed parameters
// give 0.0.
double ParamStream::ReadReal(int32_t expectedDe) {
    if (!ExpectedLine(expectedDe))
        return 0.0;
    SkipBlanks();
    if (!Available())
        return 0.0;
    char c = Current();
    if (IsDelimiter(c)) {
        ++pos_;
        endOfRecord_ = c == ';';
        return 0.0;
    }
    if (!IsNumberStart(c) && c != '.') {
        SkipParameter();
        return 0.0;
    }
    if (const auto plain = ReadPlainReal(std::string_view(record_).substr(pos_))) {
        // length is the index of the delimiter, which ReadPlainReal has already seen in this line,
        // so Current stands on it without a further check.
        pos_ += plain->length;
        endOfRecord_ = Current() == ';';
        ++pos_;
        return plain->value;
    }
    RealPart part = RealPart::Sign;
    // Real tokens are longer than a short string holds; keep them on the stack.
    char token[kMaxRealToken];
    std::size_t length = 0;
    bool ended = false;
    while (!ended && Available()) {
        // The loaded text is walked directly; at its end Available() loads the record's next line.
        const char* data = record_.data();
        const std::size_t size = record_.size();
        // The walk uses a local position. It must be written back to pos_ before SkipParameter or
        // Available, which go on from there.
        std::size_t pos = pos_;
        for (; pos < size; ++pos) {
            const char ch = data[pos];
            const CharClass charClass = ClassOf(ch);
            if (charClass == CharClass::Delimiter) {
                endOfRecord_ = ch == ';';
                ended = true;
                ++pos;
                break;
            }
            // Delimiters were handled above, so the class is a valid column. "1.5 2" goes through
            // Integer, Fraction, Fraction and Blanks to Malformed.
            part = kNextRealParts[static_cast<int>(part)][static_cast<int>(charClass)];
            if (part == RealPart::Malformed) {
                pos_ = pos;
                SkipParameter();
                return 0.0;
            }
            if (charClass == CharClass::Blank)
                continue;
            if (length >= kMaxRealToken) {
                pos_ = pos;
                Fail("a real number of more than " + std::to_string(kMaxRealToken) + " characters");
                return 0.0;
            }
            // ExponentSign is the part right after the exponent letter, so the D of "1.5D3"
            // becomes the e that from_chars knows.
            token[length++] = part == RealPart::ExponentSign ? 'e' : ch;
        }
        pos_ = pos;
    }
    std::string_view text(token, length);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "1e400" is beyond a double and fails the record; a token without digits, such as "+", only
    // gives 0.0.
    if (ec == std::errc::result_out_of_range) {
        Fail("the real number " + std::string(token, length) + " is out of range");
        return 0.0;
    }
    return ec == std::errc() ? value : 0.0;
}

// No value means that the record had ended or failed; an empty parameter gives an empty string.
// "3Habc" gives "abc", and text without a count, such as "PART1", is taken up to the delimiter.
std::optional<std::string> ParamStream::ReadString() {
    if (!ExpectedLine(0))
        return std::nullopt;
    SkipBlanks();
    if (!Available())
        return std::nullopt;
    char c = Current();
    if (IsDelimiter(c)) {
        ++pos_;
        endOfRecord_ = c == ';';
        return std::string();
    }
    std::string text;
    std::size_t count = 0;
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        text += c;
        ++pos_;
    }
    while (Available() && IsDigit(Current())) {
        if (text.size() >= kMaxIntToken) {
            Fail("a string length of more than " + std::to_string(kMaxIntToken) + " characters");
            return std::nullopt;
        }
        count = count * 10 + static_cast<std::size_t>(Current() - '0');
        // The digits are kept as text as well, because without an H behind them they are part of a
        // plain text: "12AB" comes back whole.
        text += Current();
        ++pos_;
    }
    if (Available() && (Current() == 'H' || Current() == 'h') && (text.empty() || IsDigit(text.back()))) {
        ++pos_;
        if (negative) {
            Fail("a string of negative length");
            return std::nullopt;
        }
        text.clear();
        while (text.size() < count) {
            if (!Available()) {
                Fail("a string runs past the end of its record");
                return std::nullopt;
            }
            // Takes what the loaded line still holds, then Available brings the next. The text
            // grows only by characters present, so an excessive count ends in a failure, not in
            // one huge allocation.
            const std::size_t n = std::min(count - text.size(), record_.size() - pos_);
            text.append(record_, pos_, n);
            pos_ += n;
        }
        SkipBlanks();
        // The count wins over what follows: "3Habcd," gives "abc" and the "d" is dropped.
        if (Available() && !IsDelimiter(Current())) {
            SkipParameter();
            return text;
        }
    } else {
        // Not a Hollerith string: the text up to the delimiter.
        while (Available() && !IsDelimiter(Current())) {
            // Blanks before the delimiter stay in the text.
            text += Current();
            ++pos_;
        }
    }
    if (Available()) {
        endOfRecord_ = Current() == ';';
        ++pos_;
    }
    return text;
}

// Returns 1 once the record's semicolon is passed, 0 when the record had already ended or has
// none. Strings are stepped over by their count: in "4Ha;bc,7;" only the second semicolon ends the
// record.
int ParamStream::SkipToRecordEnd(int32_t expectedDe) {
    if (!ExpectedLine(expectedDe))
        return 0;
    while (Available()) {
        char c = Current();
        if (c == ' ' || c == ',') {
            ++pos_;
            continue;
        }
        if (c == ';') {
            ++pos_;
            endOfRecord_ = true;
            return 1;
        }
        std::size_t count = 0;
        std::size_t digits = 0;
        // These digits may be a string's count or the start of a number; the character after them
        // decides.
        while (Available() && IsDigit(Current()) && digits < kMaxIntToken) {
            count = count * 10 + static_cast<std::size_t>(Current() - '0');
            ++digits;
            ++pos_;
        }
        if (digits > 0 && Available() && (Current() == 'H' || Current() == 'h')) {
            ++pos_;
            while (count > 0 && Available()) {
                // A string can run over several lines, so each turn skips at most what the loaded
                // one holds.
                const std::size_t n = std::min(count, record_.size() - pos_);
                pos_ += n;
                count -= n;
            }
            continue;
        }
        // Skips the rest of a number or plain text; the delimiter is left for the outer loop,
        // which must see a semicolon.
        while (Available() && !IsDelimiter(Current()))
            ++pos_;
    }
    return 0;
}

} // namespace iges
