/*
 * Reads a version record straight out of a 64-bit ELF shared object's bytes, and separately wraps
 * dlopen, dlsym and dlclose. The reading path goes from the ELF header through the section headers
 * to the dynamic symbol table, finds the version symbol by name, and turns its address into a file
 * offset. Every read goes through a bounds check against the file's size, so a cut or malformed
 * file ends as no version. The loading path shares nothing with it: a version can be read without
 * a library being loaded.
 */
#include "platform/core/shared_library.h"

#include <QFile>

#include <cstring>
#include <dlfcn.h>
#include <elf.h>

namespace platform {

namespace {

// Upper bound for a module file we are willing to read whole.
constexpr qint64 kMaxLibraryBytes = qint64(512) << 20;

// Subtracting the offset from the size, after checking that it is no larger, avoids the wraparound
// that adding offset and sizeof(T) could give. Copying with memcpy also allows offsets that are
// not aligned for T.
template <typename T> bool ReadAt(const QByteArray& data, std::uint64_t offset, T* out) {
    if (offset > std::uint64_t(data.size()) || sizeof(T) > std::uint64_t(data.size()) - offset)
        return false;
    std::memcpy(out, data.constData() + offset, sizeof(T));
    return true;
}

bool ReadSection(const QByteArray& data, const Elf64_Ehdr& header, unsigned index, Elf64_Shdr* section) {
    return index < header.e_shnum &&
           ReadAt(data, header.e_shoff + std::uint64_t(index) * header.e_shentsize, section);
}

// Comparing the terminator too makes the match exact: a longer symbol that merely begins with the
// name does not match. The name must fit both the string table and the file.
bool NameIs(const QByteArray& data, const Elf64_Shdr& strings, std::uint32_t offset, const char* name) {
    const std::size_t length = std::strlen(name) + 1; // with its terminator
    if (offset >= strings.sh_size || strings.sh_size - offset < length)
        return false;
    const std::uint64_t at = strings.sh_offset + offset;
    return at <= std::uint64_t(data.size()) && std::uint64_t(data.size()) - at >= length &&
           std::memcmp(data.constData() + at, name, length) == 0;
}

std::optional<FileVersion> FindVersion(const QByteArray& data) {
    Elf64_Ehdr header;
    if (!ReadAt(data, 0, &header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_type != ET_DYN ||
        header.e_shentsize != sizeof(Elf64_Shdr))
        return std::nullopt;
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr symbols, strings;
        if (!ReadSection(data, header, i, &symbols))
            return std::nullopt;
        // For a dynamic symbol table, sh_link is the index of the section that holds its symbol
        // names.
        if (symbols.sh_type != SHT_DYNSYM || symbols.sh_entsize != sizeof(Elf64_Sym) ||
            !ReadSection(data, header, symbols.sh_link, &strings))
            continue;
        for (std::uint64_t s = 0; s < symbols.sh_size / sizeof(Elf64_Sym); ++s) {
            Elf64_Sym symbol;
            if (!ReadAt(data, symbols.sh_offset + s * sizeof(Elf64_Sym), &symbol))
                return std::nullopt;
            // An undefined symbol is one the module imports, so it has no data here to read.
            if (symbol.st_shndx == SHN_UNDEF || !NameIs(data, strings, symbol.st_name, kFileVersionSymbol))
                continue;
            Elf64_Shdr home;
            // A symbol's value is an address, so it is rebased on its section: with sh_addr
            // 0x4000, sh_offset 0x3000 and st_value 0x4010, the record is read at 0x3010. A NOBITS
            // section has no bytes in the file.
            if (!ReadSection(data, header, symbol.st_shndx, &home) || home.sh_type == SHT_NOBITS ||
                symbol.st_value < home.sh_addr || symbol.st_value - home.sh_addr > home.sh_size ||
                home.sh_size - (symbol.st_value - home.sh_addr) < sizeof(FileVersion))
                return std::nullopt;
            FileVersion version;
            if (!ReadAt(data, home.sh_offset + (symbol.st_value - home.sh_addr), &version))
                return std::nullopt;
            return version;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<FileVersion> ReadFileVersion(const QString& path) {
    // The mapping belongs to this object and fromRawData does not copy, so the file must stay open
    // until FindVersion has returned its own copy of the version.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxLibraryBytes)
        return std::nullopt;
    // Mapped, so only the headers and the symbol tables are read, not the whole module.
    if (const uchar* mapped = file.map(0, file.size()))
        return FindVersion(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), file.size()));
    // Reached when mapping fails, as it does for an empty file, which then yields no version.
    return FindVersion(file.readAll());
}

SharedLibrary SharedLibrary::Load(const QString& path, QString* error) {
    SharedLibrary library;
    library.m_handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library.m_handle && error) {
        const char* reason = dlerror();
        *error = reason ? QString::fromLocal8Bit(reason) : QString();
    }
    return library;
}

void* SharedLibrary::Symbol(const char* name) const {
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

// Clearing the handle makes a second call harmless and lets Symbol return null afterwards.
// Pointers obtained from Symbol must not be used once the library is unloaded.
void SharedLibrary::Unload() {
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
}

} // namespace platform
