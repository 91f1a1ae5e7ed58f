#pragma once

#include <cstddef>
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

// Section letter of an 80-column record.
inline char SectionLetter(std::string_view line) {
    return line.size() > 72 ? line[72] : '\0';
}

} // namespace iges
