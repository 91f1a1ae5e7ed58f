#include "iges_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace iges {

namespace {

bool IsSectionTail(std::string_view tail) {
    if (std::string_view("SGDPT").find(tail[0]) == std::string_view::npos)
        return false;
    bool digit = false;
    for (char c : tail.substr(1)) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != ' ')
            return false;
    }
    return digit;
}

// Whether any byte is below 32, eight bytes at a time: a byte below 32 borrows into its top bit when
// 32 is taken from it, and only bytes below 128 have a clear top bit to begin with.
bool HasControlCharacter(std::string_view text) {
    constexpr std::uint64_t kBlanks = 0x2020202020202020;
    constexpr std::uint64_t kTopBits = 0x8080808080808080;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if ((word - kBlanks) & ~word & kTopBits)
            return true;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) < 32)
            return true;
    return false;
}

// A first record of 80 columns with a section tail and no line end after it.
bool IsRecordStream(std::string_view bytes) {
    constexpr std::size_t kColumns = IgesLineReader::kColumns;
    if (bytes.size() <= kColumns ||
        bytes.substr(0, kColumns + 1).find_first_of("\r\n") != std::string_view::npos)
        return false;
    const std::string_view tail = bytes.substr(kColumns - 8, 8);
    return (tail[0] == 'S' || tail[0] == 'G') && IsSectionTail(tail);
}

} // namespace

IgesLineReader::IgesLineReader(std::string_view bytes)
    : bytes_(bytes), unterminated_(IsRecordStream(bytes)) {}

std::string_view IgesLineReader::PeekRecord() {
    // Line ends after the stream (a last newline) are passed over.
    while (pos_ < bytes_.size() && (bytes_[pos_] == '\r' || bytes_[pos_] == '\n'))
        ++pos_;
    if (pos_ >= bytes_.size())
        return {};
    const std::string_view raw = bytes_.substr(pos_, kColumns);
    if (raw.size() != kColumns)
        std::fill(line_.begin(), line_.end(), ' ');
    Copy(raw, 0);
    next_ = pos_ + raw.size();
    peeked_ = true;
    return line_;
}

// Control characters become blanks.
void IgesLineReader::Copy(std::string_view text, std::size_t at) {
    char* out = line_.data() + at;
    text.copy(out, text.size());
    if (!HasControlCharacter(text))
        return;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (static_cast<unsigned char>(out[i]) < 32)
            out[i] = ' ';
}

std::string_view IgesLineReader::Peek() {
    if (peeked_)
        return line_;
    if (unterminated_)
        return PeekRecord();
    if (pos_ >= bytes_.size())
        return {};
    const char* begin = bytes_.data() + pos_;
    const void* lf = std::memchr(begin, '\n', bytes_.size() - pos_);
    std::size_t end =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - bytes_.data()) : bytes_.size();
    if (const void* cr = std::memchr(begin, '\r', end - pos_))
        end = static_cast<std::size_t>(static_cast<const char*>(cr) - bytes_.data());
    const std::size_t dataEnd = end;
    while (end < bytes_.size() && bytes_[end] == '\r')
        ++end;
    if (end < bytes_.size() && bytes_[end] == '\n')
        ++end;
    next_ = end;
    std::string_view raw = bytes_.substr(pos_, dataEnd - pos_);
    // A full-width line overwrites every column; any other leaves blanks where it has no text.
    if (raw.size() != kColumns)
        std::fill(line_.begin(), line_.end(), ' ');
    // A line that is not 80 columns wide is laid out again by its last eight characters, when they
    // are a section letter and a sequence number: some writers drop or add a blank in the data.
    std::string_view trimmed = raw.size() == kColumns ? raw : raw.substr(0, raw.find_last_not_of(' ') + 1);
    if (trimmed.size() != kColumns && trimmed.size() >= 8 &&
        IsSectionTail(trimmed.substr(trimmed.size() - 8))) {
        // P lines keep their back pointer (the 8 columns before the letter) with the tail.
        const std::size_t tail = trimmed[trimmed.size() - 8] == 'P' && trimmed.size() >= 16 ? 16 : 8;
        std::string_view data = trimmed.substr(0, std::min(trimmed.size() - tail, kColumns - tail));
        Copy(data, 0);
        Copy(trimmed.substr(trimmed.size() - tail), kColumns - tail);
    } else
        Copy(raw.substr(0, std::min(raw.size(), kColumns)), 0);
    peeked_ = true;
    return line_;
}

void IgesLineReader::Take() {
    if (!peeked_)
        Peek();
    if (!peeked_)
        return;
    pos_ = next_;
    peeked_ = false;
    ++taken_;
}

} // namespace iges
