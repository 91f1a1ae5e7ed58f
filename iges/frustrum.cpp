/*
 * Serves the modeller's requests for memory and files from one process-wide state: a start count,
 * a table of stream ids and the list of open files. Until fstart has run, and again after the
 * matching last fstop, the memory and file call-backs fail. Opening goes through open, which
 * builds the disk name, registers a record and deals with the header; reads and writes find that
 * record by its id, and release ends it. Output gathers in a temporary file beside its target, and
 * only a normal close renames it into place.
 */
#include "frustrum.h"

#include "program_folder.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <list>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace iges {

namespace {

constexpr int kReadMode = 1;
constexpr int kWriteMode = 2;
// Header lines longer than this are read in pieces.
constexpr int kHeaderLineMax = 287;

// The record of one open file, from open until release. The id stays 0 until the file has really
// been opened, so a failed open uses up no slot.
struct OpenFile {
    int streamId = 0;
    int guise = 0;
    int format = 0;
    std::FILE* file = nullptr;
    int mode = 0;
    std::string fileName;
    std::string key;
    std::string tempName; // a file open for writing is written here and renamed on close
};

struct State {
    int starts = 0;
    // Slot i stands for stream id i + 1, so id 32 is slot 31 and 0 is free to mean no stream.
    std::array<bool, kMaxOpenFiles> streamInUse{};
    std::list<OpenFile> files; // newest last
    // Outlives the file it came from: headers written later repeat it in place of their own file
    // name.
    std::string keptFileValue; // FILE= of the last header read
    std::optional<HeaderDate> testDate;
};

State& state() {
    static State s;
    return s;
}

bool started() {
    return state().starts > 0;
}

HeaderDate today() {
    if (state().testDate)
        return *state().testDate;
    // The system clock counts in UTC, so the date can differ from the local one around midnight.
    // chrono's day and month convert only to unsigned, hence the double casts.
    const auto now =
        std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    return {static_cast<int>(static_cast<unsigned>(now.day())),
            static_cast<int>(static_cast<unsigned>(now.month())), static_cast<int>(now.year())};
}

// The first free stream id, or 0.
int takeStreamId() {
    // Ids are reused lowest first: with 1 and 3 in use the next file gets 2. The caller checks the
    // number of open files beforehand, so a slot is free by then.
    auto& slots = state().streamInUse;
    for (int i = 0; i < kMaxOpenFiles; ++i)
        if (!slots[i]) {
            slots[i] = true;
            return i + 1;
        }
    return 0;
}

std::list<OpenFile>::iterator findStream(int streamId) {
    auto& files = state().files;
    for (auto it = files.begin(); it != files.end(); ++it)
        if (it->streamId == streamId)
            return it;
    return files.end();
}

// Closes and forgets the file; a file being written is dropped unless keep, else renamed into
// place. False when the close or the rename failed.
bool release(std::list<OpenFile>::iterator it, bool keep) {
    // The slot is freed while the record still exists, since the erase below invalidates the
    // iterator.
    state().streamInUse[it->streamId - 1] = false;
    // Closing flushes the buffered bytes and must come before the rename; a failed flush then
    // leaves the older file of that name untouched.
    bool ok = std::fclose(it->file) == 0;
    if (it->mode == kWriteMode) {
        if (ok && keep)
            ok = std::rename(it->tempName.c_str(), it->fileName.c_str()) == 0;
        else
            std::remove(it->tempName.c_str());
    }
    state().files.erase(it);
    return ok;
}

bool isLink(const std::string& name) {
    struct stat info;
    return ::lstat(name.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::FILE* openForReading(const std::string& name) {
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, matching
    // the link check for writing. O_CLOEXEC keeps the descriptor out of programs started later.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    // The descriptor passes to the stream only when fdopen succeeds; otherwise it has to be closed
    // here.
    if (!file)
        ::close(fd);
    return file;
}

// A fresh file beside name, to be renamed over it when done.
std::FILE* openForWriting(const std::string& name, std::string& tempName) {
    // A rename would replace the link itself and not the file it points to, so links are refused.
    if (isLink(name))
        return nullptr;
    // The temporary file is in the target's own folder because rename cannot move a file between
    // file systems. mkostemp overwrites the six X's in place, so pattern holds the real name
    // afterwards.
    std::string pattern = name + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return nullptr;
    }
    tempName = pattern;
    return file;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Reads past the header when the file has one, keeping its FILE= value; 0 or a failure code.
int skipHeader(std::FILE* file) {
    char line[kHeaderLineMax + 1];
    bool first = true;
    while (std::fgets(line, sizeof line, file)) {
        const std::string_view text(line);
        // Only the very first line decides whether there is a header. Without one, the file is
        // rewound so that the modeller gets its data from the first byte.
        if (first && !startsWith(text, FrustrumHeaderFirstLine())) {
            std::rewind(file);
            return PK_FRU_ok;
        }
        first = false;
        if (startsWith(text, kHeaderEndMark))
            return PK_FRU_ok;
        if (const std::size_t at = text.find(kHeaderFileField); at != std::string_view::npos) {
            std::string_view value = text.substr(at + kHeaderFileField.size());
            // The value ends before the semicolon or line end: "FILE=part.xmt;" keeps "part.xmt".
            value = value.substr(0, value.find_first_of(";\r\n"));
            state().keptFileValue = std::string(value);
        }
    }
    // The loop ends here only when the data runs out before the end mark, so a header cut short
    // counts as a failure.
    return std::ferror(file) ? PK_FRU_read_error : PK_FRU_end_of_file;
}

// Opens a file for the modeller and registers it under a new stream id; 0 or a failure code.
int open(int mode, int guise, int format, const char* key, int key_length, std::string_view header2,
         int skip_header, int* stream_id) {
    if (!started())
        return PK_FRU_failure;
    if (state().files.size() >= kMaxOpenFiles)
        return PK_FRU_too_many_files;
    if (!key || key_length < 0)
        return mode == kReadMode ? PK_FRU_open_read_failed : PK_FRU_open_write_failed;
    OpenFile record{0, guise, format, nullptr, mode, "", std::string(key, key_length), ""};
    record.fileName = FrustrumFileName(guise, format, record.key, ProgramFolder());
    record.file = mode == kReadMode ? openForReading(record.fileName)
                                    : openForWriting(record.fileName, record.tempName);
    if (!record.file)
        return mode == kReadMode ? PK_FRU_open_read_failed : PK_FRU_open_write_failed;
    record.streamId = takeStreamId();
    state().files.push_back(std::move(record));
    // The record was moved into the list, so from here on it is reached through the iterator.
    const auto it = std::prev(state().files.end());

    int failure = PK_FRU_ok;
    if (mode == kReadMode && skip_header == PK_FRU_header_skip) {
        failure = skipHeader(it->file);
    } else if (mode == kWriteMode) {
        // A named string, because the header fields hold only views and the text must last until
        // the header is built.
        const std::string fileValue = state().keptFileValue.empty() ? it->fileName : state().keptFileValue;
        const std::string header = FrustrumHeader({guise, format, it->key, fileValue, header2, today()});
        if (std::fwrite(header.data(), 1, header.size(), it->file) != header.size())
            failure = PK_FRU_write_error;
    }
    if (failure != PK_FRU_ok) {
        // The file is already registered, so release has to undo it: it frees the id, closes the
        // file and deletes a temporary one.
        release(it, false);
        return failure;
    }
    *stream_id = it->streamId;
    return PK_FRU_ok;
}

// The open file of the stream when it has this guise and mode, else nullptr.
OpenFile* streamFor(int guise, int stream_id, int mode) {
    if (!started())
        return nullptr;
    const auto it = findStream(stream_id);
    if (it == state().files.end() || it->guise != guise || it->mode != mode)
        return nullptr;
    // The pointer survives the opening and closing of other files, because list nodes stay where
    // they are.
    return &*it;
}

// A text line at a time (up to and including its line feed), so that NUL bytes pass too.
int readText(std::FILE* file, int max_count, char* buffer) {
    // With room for 10 bytes, "ab\ncd" gives 3 bytes and then 2. A line longer than max_count
    // arrives in pieces over several calls.
    int count = 0;
    while (count < max_count) {
        const int c = std::fgetc(file);
        if (c == EOF)
            break;
        buffer[count++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    return count;
}

} // namespace

// Starts nest: each one is counted, and only the first clears the id table.
void fstart(int* ifail) {
    if (state().starts == 0)
        state().streamInUse.fill(false);
    ++state().starts;
    *ifail = PK_FRU_ok;
}

// Changes nothing: open files, memory and the start count stay as they are.
void fabort(int* ifail) {
    *ifail = PK_FRU_ok;
}

void fstop(int* ifail) {
    if (!started()) {
        *ifail = PK_FRU_failure;
        return;
    }
    // Only the stop that brings the count to 0 closes the files, and those still being written are
    // dropped. release erases the record, so begin() is the next file each time round.
    if (--state().starts == 0)
        while (!state().files.empty())
            release(state().files.begin(), false);
    *ifail = PK_FRU_ok;
}

void fmallo(int n_bytes, char** memory, int* ifail) {
    *memory = nullptr;
    // A zero-byte request below gets one byte, since malloc(0) may return null and would look like
    // exhausted memory. A negative size ends as no memory.
    if (!started()) {
        *ifail = PK_FRU_failure;
        return;
    }
    *memory = n_bytes >= 0 ? static_cast<char*>(std::malloc(n_bytes > 0 ? n_bytes : 1)) : nullptr;
    *ifail = *memory ? PK_FRU_ok : PK_FRU_no_memory;
}

void fmfree(int /*n_bytes*/, char* memory, int* ifail) {
    if (!started()) {
        *ifail = PK_FRU_failure;
        return;
    }
    // The size is not needed, as free finds the block by its address; null is accepted and does
    // nothing.
    std::free(memory);
    *ifail = PK_FRU_ok;
}

void ffoprd(int guise, int format, const char* key, int key_length, int skip_header, int* stream_id,
            int* ifail) {
    *stream_id = -1;
    *ifail = open(kReadMode, guise, format, key, key_length, {}, skip_header, stream_id);
}

void ffopwr(int guise, int format, const char* key, int key_length, const char* header2, int header2_length,
            int* stream_id, int* ifail) {
    *stream_id = -1;
    // A null or empty header2 becomes an empty view, which adds no lines to the second part of the
    // header.
    const std::string_view part2 =
        header2 && header2_length > 0 ? std::string_view(header2, header2_length) : std::string_view();
    *ifail = open(kWriteMode, guise, format, key, key_length, part2, PK_FRU_header_keep, stream_id);
}

void ffclos(int /*guise*/, int stream_id, int action, int* ifail) {
    if (!started()) {
        *ifail = PK_FRU_failure;
        return;
    }
    const auto it = findStream(stream_id);
    if (it == state().files.end()) {
        *ifail = PK_FRU_bad_stream;
        return;
    }
    // Aborting matters only for a file being written; one being read is simply closed.
    const bool abort = it->mode == kWriteMode && action == PK_FRU_close_abort;
    // Copied because release destroys the record that holds the name.
    const std::string fileName = it->fileName;
    bool ok = release(it, !abort);
    // An aborted file is gone afterwards, also an older one of that name.
    if (abort && std::remove(fileName.c_str()) != 0 && errno != ENOENT)
        ok = false;
    *ifail = ok ? PK_FRU_ok : PK_FRU_bad_stream;
}

void ffread(int guise, int stream_id, int max_count, char* buffer, int* count_read, int* ifail) {
    *count_read = 0;
    OpenFile* open = streamFor(guise, stream_id, kReadMode);
    if (!open || !buffer || max_count < 0) {
        *ifail = PK_FRU_failure;
        return;
    }
    const int count = open->format == PK_FRU_format_binary
                          ? static_cast<int>(std::fread(buffer, 1, max_count, open->file))
                          : readText(open->file, max_count, buffer);
    *count_read = count;
    // Bytes delivered count as success even when fewer than asked for. The end of the file is
    // reported by the call that gets nothing, unless it asked for nothing.
    if (count > 0 || max_count == 0)
        *ifail = PK_FRU_ok;
    else
        *ifail = std::feof(open->file) ? PK_FRU_end_of_file : PK_FRU_read_error;
}

void ffwrit(int guise, int stream_id, int count, const char* buffer, int* ifail) {
    OpenFile* open = streamFor(guise, stream_id, kWriteMode);
    if (!open || !buffer || count < 0) {
        *ifail = PK_FRU_failure;
        return;
    }
    // The bytes go through the stream's buffer to the temporary file, so a full disk may show only
    // when ffclos closes it.
    const auto written = static_cast<int>(std::fwrite(buffer, 1, count, open->file));
    *ifail = written == count ? PK_FRU_ok : PK_FRU_write_error;
}

// The record holds just the entry points; every copy of it works on the same shared state.
PK_SESSION_frustrum_t Frustrum() {
    PK_SESSION_frustrum_t frustrum;
    frustrum.fstart = fstart;
    frustrum.fabort = fabort;
    frustrum.fstop = fstop;
    frustrum.fmallo = fmallo;
    frustrum.fmfree = fmfree;
    frustrum.ffoprd = ffoprd;
    frustrum.ffopwr = ffopwr;
    frustrum.ffclos = ffclos;
    frustrum.ffread = ffread;
    frustrum.ffwrit = ffwrit;
    return frustrum;
}

void frustrum_testing::SetHeaderDate(std::optional<HeaderDate> date) {
    // open reads the date as it writes a header, so a change affects only files opened afterwards.
    state().testDate = date;
}

} // namespace iges
