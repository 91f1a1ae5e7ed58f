#pragma once

#include <QString>

class GlobalContainer;

// Edition codes: bit masks matched against the command, module and toolbar tables.
namespace edition {
inline constexpr unsigned kEdA = 1;
inline constexpr unsigned kEdB = 2;
inline constexpr unsigned kEdC = 4;
inline constexpr unsigned kEdD = 8;
inline constexpr unsigned kEdE = 16;
inline constexpr unsigned kEdF = 32;
inline constexpr unsigned kEdG = 64;
inline constexpr unsigned kOptional = 0x80; // in module masks: a failure is not fatal
inline constexpr unsigned kEdH = 256;
inline constexpr unsigned kEdI = 512;
inline constexpr unsigned kEdHAdministrator = 1024;
// Without a recognised edition: EdA to EdG and EdHAdministrator.
inline constexpr unsigned kFallback = 0x47F;
// Marks an id the edition leaves as it is.
inline constexpr unsigned kUnchanged = 0;
} // namespace edition

// One row of the edition table.
struct EditionRow {
    const char* config; // null for the fallback
    unsigned code;
    bool stored; // the code goes into g_editionCode
    bool is3D;   // the session's 3D flag is set
    unsigned titleId;
    unsigned templateId;
};

// The row of a "Config" value, compared without regard to case; the fallback for anything else.
const EditionRow& FindEdition(const QString& config);

// The running edition as stored at start-up; 0 when the edition answers from the kernel's modules.
extern unsigned g_editionCode;

// The running edition code: the stored one, else what the session's modules tell.
unsigned GetEditionCode();
unsigned EditionCodeOf(unsigned storedCode, const GlobalContainer& session);
