/*
 * Converts between values and the tokens of one line of the text format. splitGrbLine walks the
 * line with a single position and lends it to readQuoted at an opening quote, so both advance the
 * same cursor. quoteGrbText is the reverse of readQuoted, and the two share one escape table and
 * one set of hex digits. The number parsers each judge a whole token.
 */
#include "kernel_api/drawing/grb_syntax.h"

#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>

// The shortest form of a double takes at most 24 characters, as in -1.7976931348623157e+308, so
// the buffer cannot run out. to_chars writes no terminator, hence the string ends at result.ptr.
std::string formatGrbNumber(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

struct Escape {
    char raw;
    char written;
};
constexpr Escape kEscapes[] = {{'"', '"'}, {'\\', '\\'}, {'\n', 'n'}, {'\r', 'r'}, {'\t', 't'}};

// Only capital letters match, so \x1F is read but \x1f is refused as an unknown escape.
std::optional<int> hexValue(char c) {
    for (int i = 0; i < 16; ++i)
        if (kHexDigits[i] == c)
            return i;
    return std::nullopt;
}

// Reads a quoted text starting after its opening quote; pos ends after the closing quote.
std::optional<std::string> readQuoted(std::string_view line, std::size_t& pos, QString& problem) {
    std::string bytes;
    while (pos < line.size()) {
        const char c = line[pos++];
        if (c == '"') {
            // The decoded string is dropped, as only the decoder's error state matters. It runs on
            // the unescaped bytes because an escape such as \xFF can bring in a byte that UTF-8
            // never uses.
            QStringDecoder decoder(QStringDecoder::Utf8);
            (void)QString(decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size()))));
            if (decoder.hasError()) {
                problem = QStringLiteral("a text is not valid UTF-8");
                return std::nullopt;
            }
            return bytes;
        }
        if (c != '\\') {
            bytes += c;
            continue;
        }
        // A backslash at the very end leaves the loop and is reported as a missing closing quote.
        if (pos >= line.size())
            break;
        const char e = line[pos++];
        const Escape* escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                            [e](const Escape& x) { return x.written == e; });
        if (escape != std::end(kEscapes)) {
            bytes += escape->raw;
            continue;
        }
        // Two digits must remain before they are looked at; \x1F gives 1 * 16 + 15 = 31. Anything
        // else falls through to the error below.
        if (e == 'x' && pos + 2 <= line.size()) {
            const auto high = hexValue(line[pos]);
            const auto low = hexValue(line[pos + 1]);
            if (high && low) {
                bytes += char(*high * 16 + *low);
                pos += 2;
                continue;
            }
        }
        problem = QStringLiteral("a text has an unknown escape");
        return std::nullopt;
    }
    problem = QStringLiteral("a text has no closing quote");
    return std::nullopt;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::string quoteGrbText(const QString& text) {
    std::string quoted = "\"";
    // Works on UTF-8 bytes. Those from 0x80 up are copied unchanged, which needs the unsigned cast
    // below: where char is signed they would compare as less than 0x20.
    for (char c : text.toStdString()) {
        const Escape* escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                            [c](const Escape& x) { return x.raw == c; });
        if (escape != std::end(kEscapes)) {
            quoted += '\\';
            quoted += escape->written;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            quoted += "\\x";
            quoted += kHexDigits[static_cast<unsigned char>(c) >> 4];
            quoted += kHexDigits[c & 0xF];
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

std::optional<std::vector<GrbToken>> splitGrbLine(std::string_view line, QString& problem) {
    std::vector<GrbToken> tokens;
    std::size_t pos = 0;
    while (true) {
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        // An empty or blank line gives an empty list, not a failure.
        if (pos == line.size())
            return tokens;
        if (line[pos] == '"') {
            ++pos;
            auto text = readQuoted(line, pos, problem);
            if (!text)
                return std::nullopt;
            tokens.push_back({std::move(*text), true});
            // Only a blank or the line's end may follow the closing quote, so "a"5 is refused.
            if (pos < line.size() && !isBlank(line[pos])) {
                problem = QStringLiteral("a text is followed by other characters");
                return std::nullopt;
            }
            continue;
        }
        const std::size_t start = pos;
        while (pos < line.size() && !isBlank(line[pos]))
            ++pos;
        tokens.push_back({std::string(line.substr(start, pos - start)), false});
    }
}

std::optional<double> parseGrbNumber(std::string_view token) {
    double value = 0;
    const auto end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, value);
    // from_chars stops at the first character that does not fit, so 1.5mm is caught by the end
    // check. It also accepts inf and nan, hence the last test.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> parseGrbInteger(std::string_view token) {
    std::int64_t value = 0;
    const auto end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}
