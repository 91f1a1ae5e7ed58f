#pragma once

// The version the kernel and its modules carry, and the one the program expects of them.
namespace kernel {
inline constexpr unsigned kVersionMajor = 12;
inline constexpr unsigned kVersionMinor = 0;
inline constexpr unsigned kVersionBuild = 57;
inline constexpr unsigned kVersionRevision = 0;
} // namespace kernel
