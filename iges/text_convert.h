#pragma once

// The translator's text is UTF-8; its parameter file carries UTF-16.

#include <string>
#include <string_view>

namespace iges {

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

} // namespace iges
