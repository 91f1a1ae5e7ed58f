#pragma once

#include <cstdint>

namespace platform {

// A library's version as two 32-bit words: major.minor in `ms`, build.revision in `ls`,
// each part in 16 bits.
struct FileVersion {
    std::uint32_t ms = 0;
    std::uint32_t ls = 0;

    static constexpr FileVersion Of(unsigned major, unsigned minor, unsigned build, unsigned revision) {
        return {(major << 16) | (minor & 0xFFFF), (build << 16) | (revision & 0xFFFF)};
    }
    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

// The name of the symbol through which a shared object exports its FileVersion.
inline constexpr char kFileVersionSymbol[] = "ostrel_file_version";

} // namespace platform

// Exports the version of the shared object it is written in.
#define OSTREL_EXPORT_FILE_VERSION(major, minor, build, revision)                                            \
    extern "C" __attribute__((visibility("default"), used))                                                  \
    const platform::FileVersion ostrel_file_version =                                                        \
        platform::FileVersion::Of(major, minor, build, revision)
