#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace iges::testing {

// Writes the fields of a parameter file as the caller does: little-endian, strings as a byte count
// and UTF-16LE.
class ParamFileBuilder {
public:
    template <typename T> ParamFileBuilder& number(T value) {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        bytes_.append(bytes, sizeof(T));
        return *this;
    }
    ParamFileBuilder& text(const std::u16string& value) {
        number(static_cast<std::int32_t>(value.size() * 2));
        bytes_.append(reinterpret_cast<const char*>(value.data()), value.size() * 2);
        return *this;
    }
    // Fields 1 to 8.
    ParamFileBuilder& head(const std::u16string& igesPath, std::int16_t direction) {
        return number<std::int32_t>(0)
            .text(igesPath)
            .text(u"")
            .text(u"")
            .text(u"")
            .text(u"")
            .text(u"")
            .number(direction);
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

} // namespace iges::testing
