#pragma once

// The binary parameter file with which the caller asks for one translation: little-endian fields
// back to back, strings as an int32 byte count and that many bytes of UTF-16LE.

#include "iges_options.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace iges {

inline constexpr const char* kParameterFileName = "IGES_export_data.txt";
inline constexpr const char* kExportBodiesKey = "IGES_export.xmt_txt";

// Direction field values.
inline constexpr std::int16_t kDirectionExport = 0;
inline constexpr std::int16_t kDirectionImport = 1;

struct ParameterFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ParameterFile {
    std::int32_t callerWindow = 0;
    std::u16string igesPath;
    std::int16_t direction = kDirectionExport;
    std::uint8_t showProgress = 0;
    std::int32_t hasBodies = 0;
    IGES_OPTIONS options;
};

// The bytes of a parameter file, read front to back.
class ParamFileCursor {
public:
    explicit ParamFileCursor(std::string_view bytes) : bytes_(bytes) {}
    bool atEnd() const { return pos_ == bytes_.size(); }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    // The next count bytes; throws when fewer are left.
    std::string_view take(std::size_t count);

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// One string field into text; the text ends at its first NUL. Throws on a byte count that is
// negative, odd or larger than what is left of the file.
void ReadParamString(ParamFileCursor& file, std::u16string& text);

// The fields in their order. A file may end after any field from the direction on (the rest keep
// their defaults); a file cut inside a field, or before the direction, throws.
ParameterFile ParseParameterFile(std::string_view bytes);
// Reads the file (never through a symbolic link) and parses it; throws when it cannot be read.
ParameterFile ReadParameterFile(const std::string& path);

} // namespace iges
