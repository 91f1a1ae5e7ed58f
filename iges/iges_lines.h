#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace iges {

// Splits the bytes of an IGES file into its 80-column records. Lines may end in LF, CRLF, CR CR LF
// or a lone CR; shorter lines are padded with blanks and longer ones cut, so every record a caller
// sees has exactly 80 columns, the section letter in column 73. Bytes that begin with a whole record
// and no line end are one stream of records, read 80 columns at a time.
class IgesLineReader {
public:
    static constexpr std::size_t kColumns = 80;

    explicit IgesLineReader(std::string_view bytes);

    // The next record without taking it; empty at the end of the data.
    std::string_view Peek();
    // Takes the record that Peek showed.
    void Take();
    bool AtEnd() { return Peek().empty(); }
    // Bytes taken so far, for progress.
    std::size_t Offset() const { return pos_; }
    std::size_t Size() const { return bytes_.size(); }
    // Records taken so far.
    std::size_t Taken() const { return taken_; }

private:
    void Copy(std::string_view text, std::size_t at);
    std::string_view PeekRecord();

    std::string_view bytes_;
    std::size_t pos_ = 0;
    std::size_t next_ = 0; // where the peeked record ends, 0 while nothing is peeked
    bool peeked_ = false;
    bool unterminated_ = false; // one stream of 80-column records
    std::size_t taken_ = 0;
    std::string line_ = std::string(kColumns, ' ');
};

// The number in a fixed-width field of a record as "%ld" reads it (blanks, a sign, digits, anything
// after them ignored); nothing when the field holds none. Fields are at most 8 columns wide.
inline std::optional<int32_t> FieldNumber(std::string_view field) {
    std::size_t i = 0;
    const std::size_t n = field.size();
    while (i < n && field[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (field[i] == '+' || field[i] == '-'))
        negative = field[i++] == '-';
    const std::size_t first = i;
    int64_t value = 0;
    for (; i < n && i - first < 10 && field[i] >= '0' && field[i] <= '9'; ++i)
        value = value * 10 + (field[i] - '0');
    if (i == first || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(negative ? -value : value);
}

// Section letter of an 80-column record.
inline char SectionLetter(std::string_view line) {
    return line.size() > 72 ? line[72] : '\0';
}

} // namespace iges
