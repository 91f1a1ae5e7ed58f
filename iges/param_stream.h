#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace iges {

class IgesLineReader;

// The text of one IGES parameter record. Writing: entities append their parameters and the stream
// cuts the record into Parameter Data lines. Reading: the reader loads a record's first line and
// the entity reads its parameters one by one; the stream takes the record's continuation lines from
// the attached file by itself. The record delimiter is always ";" and the parameter delimiter ",".
class ParamStream {
public:
    static constexpr int kInitialSize = 128;
    static constexpr int kLineData = 63;     // record characters per P line
    static constexpr int kPData = 64;        // data columns of a P line
    static constexpr int kGlobalData = 72;   // data columns of a Global line
    static constexpr int kMaxIntToken = 11;  // enough for any int32 with its sign
    static constexpr int kMaxRealToken = 63; // a real never needs more than one line's data

    ParamStream() { record_.reserve(kInitialSize); }

    // Writing.
    void Reset();
    void WriteInt(int32_t value);
    void WritePointer(int32_t de);
    void WriteReal(double value);
    void WriteString(std::string_view text);
    void WriteLogical(int32_t value);
    void EndRecord();
    // Makes room for at least n more characters.
    void Reserve(std::size_t n) { record_.reserve(record_.size() + n); }
    // Cuts the record into P lines for the entity `de`, appends them (CRLF ended) to `out` when it is
    // given, and returns the line count, which also advances the P-line counter.
    int WriteLines(int32_t de, std::string* out);
    int32_t PLineCounter() const { return pLineCounter_; }
    void SetPLineCounter(int32_t n) { pLineCounter_ = n; }
    const std::string& Record() const { return record_; }

    // Reading.
    void SetFile(IgesLineReader* file) { file_ = file; }
    void ClearFile() { file_ = nullptr; }
    // Loads the first line of a P record (an 80-column record); returns its DE back pointer, or -1
    // when the line is not a P line.
    int32_t ReadParameterLine(std::string_view line);
    // Loads an 80-column Global line: columns 1-72 become the text.
    int32_t ReadGlobalLine(std::string_view line);
    void Rewind();
    int32_t ReadInt(int32_t expectedDe = 0);
    int32_t ReadPointer(int32_t expectedDe = 0);
    double ReadReal(int32_t expectedDe = 0);
    int32_t ReadLogical(int32_t expectedDe = 0) { return ReadInt(expectedDe); }
    // The string, or nothing when the record has ended.
    std::optional<std::string> ReadString();
    int SkipToRecordEnd(int32_t expectedDe = 0);

    bool RecordEnded() const { return endOfRecord_; }
    // A damaged record: a token longer than any valid one, a number out of range, a string that runs
    // past its record, or a record without its ";". The record's reads return their empty results.
    bool Failed() const { return !failure_.empty(); }
    const std::string& Failure() const { return failure_; }
    int32_t LineDe() const { return lineDe_; }
    // Characters left to read in the loaded text and the attached file: no count of values can
    // exceed half of it.
    std::size_t RemainingCharacters() const;
    // Marks the record as damaged (for entities whose counts run past their record).
    void Fail(std::string text);

private:
    void BeginParameter();
    void LoadLine(std::string_view data, int32_t de);
    bool LoadContinuation();
    // True when a character is available at the read position, loading continuation lines.
    bool Available() { return pos_ < record_.size() ? !endOfRecord_ : LoadForRead(); }
    bool LoadForRead();
    bool ExpectedLine(int32_t expectedDe);
    void SkipBlanks();
    void SkipParameter();
    int32_t ReadInteger(int32_t expectedDe);
    char Current() const { return record_[pos_]; }

    std::string record_;
    std::size_t pos_ = 0;
    bool firstWritten_ = false;
    bool endOfRecord_ = false;
    int32_t pLineCounter_ = 0;
    IgesLineReader* file_ = nullptr;
    int32_t lineDe_ = -1;
    std::string failure_;
};

// The one stream of a run.
ParamStream* GetParamStream();
ParamStream& EnsureParamStream();
void DeleteParamStream();

} // namespace iges
