#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Tokens of the ".grb" text format: words, numbers and quoted UTF-8 texts separated by blanks.

struct GrbToken {
    std::string text; // a quoted token holds its decoded UTF-8 bytes
    bool quoted = false;
};

// The shortest text that reads back as exactly the same double.
std::string formatGrbNumber(double value);
std::string quoteGrbText(const QString& text);

// Splits one line (without its line break); on failure returns nullopt and says why.
std::optional<std::vector<GrbToken>> splitGrbLine(std::string_view line, QString& problem);

// The whole token must be the number; non-finite values are refused.
std::optional<double> parseGrbNumber(std::string_view token);
std::optional<std::int64_t> parseGrbInteger(std::string_view token);
