#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace iges {

// The Global parameters as read (the reader always uses "," and ";" whatever 1 and 2 declare).
struct GlobalSection {
    std::string parameterDelimiter, recordDelimiter, senderProductId, fileName, nativeSystemId,
        preprocessorVersion;
    int32_t integerBits = 0, singleMagnitude = 0, singleSignificance = 0, doubleMagnitude = 0,
            doubleSignificance = 0;
    std::string receiverProductId;
    double modelScale = 0;
    int32_t unitsFlag = 0;
    std::string unitsName;
    int32_t lineWeightGradations = 0;
    double maxLineWidth = 0;
    std::string dateTime;
    double minResolution = 0;
    double maxCoordinate = 0;
    std::string author, organization;
    int32_t versionFlag = 0, draftingStandard = 0;
    std::string modelDate;
};

// Pass 1: finds the Global section and keeps its units flag as the units code. 1 when it was read
// or the file has none; 0 when the file cannot be read or does not start as an IGES file does.
int ReadGlobalSection(const std::string& path);
// Pass 2: one entity per directory entry in a fresh entity store, each with its parameter data,
// reporting the share of the file read (in percent) to the run's progress. Returns the number of entities, or
// 0 when the file cannot be read or is damaged (see GetReadError); a damaged file leaves an empty store.
int ReadIgesFile(const std::string& path);
// The same two passes over bytes already in memory.
int ReadGlobalSectionFromBytes(std::string_view bytes);
int ReadIgesBytes(std::string_view bytes);

int32_t GetUnitsCode();
void SetUnitsCode(int32_t code);
// The Global section of the last file read by pass 1.
const GlobalSection& GetGlobalSection();
// Parameter records that the last pass 2 read into their entities.
int GetParameterRecordsRead();
// Why the last read failed; empty after a read that succeeded.
const std::string& GetReadError();

} // namespace iges
