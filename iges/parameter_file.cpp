/*
 * Turns the caller's binary request into a ParameterFile. ReadParameterFile loads the file into
 * memory and passes the bytes to ParseParameterFile, which walks the table of fields() and lets
 * one entry after another read its field through a shared ParamFileCursor. The format has no tags
 * or offsets, so the order of the table is the layout of the file, and a reader must take exactly
 * its field's bytes or the next field starts in the wrong place.
 */
#include "parameter_file.h"

#include "text_convert.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace iges {

namespace {

static_assert(std::endian::native == std::endian::little,
              "the parameter file is read in place as little-endian");

// Far more than any parameter file holds; a larger file is not one of ours.
constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;
// Fields 1 to 8, up to the direction, must be there.
constexpr int kRequiredFields = 8;

// The member's type sets how many bytes are read, so changing that type also changes the file
// layout. memcpy is needed because fields are not aligned: the one after the one-byte showProgress
// starts at an odd offset.
template <typename T> void readNumber(ParamFileCursor& file, T& value) {
    const std::string_view bytes = file.take(sizeof(T));
    std::memcpy(&value, bytes.data(), sizeof(T));
}

void readNarrow(ParamFileCursor& file, std::string& text) {
    std::u16string wide;
    ReadParamString(file, wide);
    text = Utf16ToUtf8(wide);
}

using FieldReader = std::function<void(ParamFileCursor&, ParameterFile&)>;

template <typename T> FieldReader number(T ParameterFile::*field) {
    return [field](ParamFileCursor& file, ParameterFile& p) { readNumber(file, p.*field); };
}
template <typename T> FieldReader option(T IGES_OPTIONS::*field) {
    return [field](ParamFileCursor& file, ParameterFile& p) { readNumber(file, p.options.*field); };
}
FieldReader narrow(std::string IGES_OPTIONS::*field) {
    return [field](ParamFileCursor& file, ParameterFile& p) { readNarrow(file, p.options.*field); };
}
FieldReader wide(std::u16string IGES_OPTIONS::*field) {
    return [field](ParamFileCursor& file, ParameterFile& p) { ReadParamString(file, p.options.*field); };
}

// Moving an entry shifts the fields behind it. The direction is entry 8, which is what
// kRequiredFields counts. Removing an entry without lowering the 26 leaves an empty std::function
// at the end, and calling that throws.
const std::array<FieldReader, 26>& fields() {
    static const std::array<FieldReader, 26> table{
        number(&ParameterFile::callerWindow),
        [](ParamFileCursor& file, ParameterFile& p) { ReadParamString(file, p.igesPath); },
        narrow(&IGES_OPTIONS::nativeSystemId),
        narrow(&IGES_OPTIONS::authorName),
        narrow(&IGES_OPTIONS::organizationName),
        narrow(&IGES_OPTIONS::preprocessorVersion),
        narrow(&IGES_OPTIONS::receiverId),
        number(&ParameterFile::direction),
        number(&ParameterFile::showProgress),
        option(&IGES_OPTIONS::unitsCode),
        number(&ParameterFile::hasBodies),
        option(&IGES_OPTIONS::sewBodies),
        option(&IGES_OPTIONS::sewTolerance),
        option(&IGES_OPTIONS::preferModelSpaceCurves),
        option(&IGES_OPTIONS::allowSurfaceFitting),
        option(&IGES_OPTIONS::reservedA),
        option(&IGES_OPTIONS::reservedB),
        option(&IGES_OPTIONS::reservedC),
        option(&IGES_OPTIONS::trimmedOutputSwitchA),
        option(&IGES_OPTIONS::trimmedOutputSwitchB),
        option(&IGES_OPTIONS::edgesOnly),
        option(&IGES_OPTIONS::facesAsTrimmedSurfaces),
        option(&IGES_OPTIONS::useFileNameOverride),
        option(&IGES_OPTIONS::useStartText),
        wide(&IGES_OPTIONS::fileNameOverride),
        wide(&IGES_OPTIONS::startText),
    };
    return table;
}

} // namespace

std::string_view ParamFileCursor::take(std::size_t count) {
    // Compared with what is left, because pos_ + count could wrap around for a huge count.
    if (count > remaining())
        throw ParameterFileError("the parameter file is cut short");
    const std::string_view bytes = bytes_.substr(pos_, count);
    pos_ += count;
    return bytes;
}

void ReadParamString(ParamFileCursor& file, std::u16string& text) {
    std::int32_t length = 0;
    readNumber(file, length);
    // The sign is tested before the cast, which would turn a negative length into a huge size.
    if (length < 0 || length % 2 != 0 || static_cast<std::size_t>(length) > file.remaining())
        throw ParameterFileError("the parameter file holds a string of " + std::to_string(length) +
                                 " bytes, with " + std::to_string(file.remaining()) + " bytes left");
    const std::string_view bytes = file.take(length);
    std::u16string read(bytes.size() / 2, u'\0');
    std::memcpy(read.data(), bytes.data(), bytes.size());
    // The cursor has already moved past the full byte count, so the text behind a NUL is dropped
    // without upsetting the next field: 6 bytes holding A, NUL, B give "A". Without a NUL, find
    // returns npos and the whole text stays.
    text = read.substr(0, read.find(u'\0'));
}

ParameterFile ParseParameterFile(std::string_view bytes) {
    ParamFileCursor file(bytes);
    ParameterFile parameters;
    int read = 0;
    for (const FieldReader& field : fields()) {
        if (file.atEnd())
            break;
        field(file, parameters);
        ++read;
    }
    if (read < kRequiredFields)
        throw ParameterFileError("the parameter file ends before its direction field");
    return parameters;
}

ParameterFile ReadParameterFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw ParameterFileError("cannot open " + path + ": " + std::strerror(errno));
    std::string bytes;
    char chunk[4096];
    ssize_t got;
    // Reading goes on while the size is at or below the limit, so a larger file ends up to one
    // chunk above it. That lets the check below tell it from a file of exactly 16 MiB, which is
    // accepted.
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0 && bytes.size() <= kMaxFileSize)
        bytes.append(chunk, static_cast<std::size_t>(got));
    // Saved before close, which may overwrite errno.
    const int readError = got < 0 ? errno : 0;
    ::close(fd);
    if (readError != 0)
        throw ParameterFileError("cannot read " + path + ": " + std::strerror(readError));
    if (bytes.size() > kMaxFileSize)
        throw ParameterFileError(path + " is too large for a parameter file");
    return ParseParameterFile(bytes);
}

} // namespace iges
