#include "iges_lines.h"

#include <algorithm>

std::string_view IgesLineReader::Peek() {
    if (peeked_)
        return line_;
    if (pos_ >= bytes_.size())
        return {};
    std::size_t end = pos_;
    while (end < bytes_.size() && bytes_[end] != '\n' && bytes_[end] != '\r')
        ++end;
    const std::size_t dataEnd = end;
    while (end < bytes_.size() && bytes_[end] == '\r')
        ++end;
    if (end < bytes_.size() && bytes_[end] == '\n')
        ++end;
    next_ = end;
    line_.assign(kColumns, ' ');
    std::size_t n = std::min(dataEnd - pos_, kColumns);
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(bytes_[pos_ + i]);
        line_[i] = c < 32 ? ' ' : static_cast<char>(c);
    }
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
}
