/*
 * Supplies the modeller's call-backs for memory and files, with a map of strings in place of a
 * disk. Opening a file makes a stream with a number of its own, reads and writes find the stream
 * by that number, and closing it stores what was written. The streams and the switches for
 * failures are shared by the whole process, so a switch stays set across sessions until it is
 * changed.
 */
#include "memory_frustrum.h"

#include <modeller/pk_session.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace memory_frustrum {
namespace {

// The line feed is part of the marker, so the position after it is the first byte of the content.
constexpr std::string_view end_of_header = "**END_OF_HEADER\n";

struct Stream {
    std::string key;
    // When reading, a copy of the whole file, untouched by later changes to `files()`; when
    // writing, everything gathered so far, header included.
    std::string text;
    size_t pos = 0;
    bool writing = false;
};

std::map<int, Stream> streams;
// Never set back, so a number from an earlier session does not come to mean a new stream.
int next_stream = 1;
long write_limit = -1;
bool start_fails = false;

void fstart(int* ifail) {
    *ifail = start_fails ? PK_FRU_failure : PK_FRU_ok;
}
void fabort(int* ifail) {
    *ifail = PK_FRU_ok;
}
void fstop(int* ifail) {
    // Streams still open are dropped without being stored; closed files stay in `files()`.
    streams.clear();
    *ifail = PK_FRU_ok;
}
void fmallo(int n_bytes, char** memory, int* ifail) {
    *memory = static_cast<char*>(std::malloc(n_bytes));
    *ifail = *memory ? PK_FRU_ok : PK_FRU_no_memory;
}
void fmfree(int, char* memory, int* ifail) {
    std::free(memory);
    *ifail = PK_FRU_ok;
}

void ffoprd(int, int, const char* key, int key_length, int skip_header, int* stream_id, int* ifail) {
    *stream_id = -1;
    // The key comes with its length, which decides where it ends.
    auto file = files().find(std::string(key, key_length));
    if (file == files().end()) {
        *ifail = PK_FRU_open_read_failed;
        return;
    }
    Stream stream{file->first, file->second};
    if (skip_header == PK_FRU_header_skip && stream.text.starts_with("**HEADER")) {
        const size_t end = stream.text.find(end_of_header);
        // If the marker is missing, the position goes to the end and the first read answers end of
        // file. Text that does not begin with a header is read from its start.
        stream.pos = end == std::string::npos ? stream.text.size() : end + end_of_header.size();
    }
    *stream_id = next_stream++;
    streams[*stream_id] = std::move(stream);
    *ifail = PK_FRU_ok;
}

void ffopwr(int, int, const char* key, int key_length, const char* header2, int header2_length,
            int* stream_id, int* ifail) {
    Stream stream{std::string(key, key_length), {}, 0, true};
    stream.text =
        header(stream.key) + std::string(header2, header2_length) + "\n" + std::string(end_of_header);
    *stream_id = next_stream++;
    streams[*stream_id] = std::move(stream);
    *ifail = PK_FRU_ok;
}

void ffclos(int, int stream_id, int action, int* ifail) {
    auto it = streams.find(stream_id);
    if (it == streams.end()) {
        *ifail = PK_FRU_bad_stream;
        return;
    }
    // The file appears, or replaces an older one of the same key, only here. An aborted write
    // leaves the older one as it was.
    if (it->second.writing && action != PK_FRU_close_abort)
        files()[it->second.key] = it->second.text;
    streams.erase(it);
    *ifail = PK_FRU_ok;
}

// Like a text read of the C library: up to max_count bytes, stopping after a line feed.
void ffread(int, int stream_id, int max_count, char* buffer, int* count_read, int* ifail) {
    *count_read = 0;
    auto it = streams.find(stream_id);
    if (it == streams.end() || it->second.writing) {
        *ifail = PK_FRU_failure;
        return;
    }
    Stream& stream = it->second;
    if (stream.pos >= stream.text.size()) {
        *ifail = PK_FRU_end_of_file;
        return;
    }
    // At most one line per call: "ab\ncd" with room for 10 gives "ab\n", then "cd", then end of
    // file. No terminating zero is added.
    size_t n = std::min<size_t>(max_count, stream.text.size() - stream.pos);
    const size_t line_end = stream.text.find('\n', stream.pos);
    if (line_end != std::string::npos)
        n = std::min(n, line_end + 1 - stream.pos);
    std::memcpy(buffer, stream.text.data() + stream.pos, n);
    stream.pos += n;
    *count_read = static_cast<int>(n);
    *ifail = PK_FRU_ok;
}

void ffwrit(int, int stream_id, int count, const char* buffer, int* ifail) {
    auto it = streams.find(stream_id);
    if (it == streams.end() || !it->second.writing) {
        *ifail = PK_FRU_failure;
        return;
    }
    Stream& stream = it->second;
    // The header counts too. With key "a" and an empty `header2` it takes 33 bytes, so a limit of
    // 40 admits 7 more and refuses 8. A refused write appends nothing.
    if (write_limit >= 0 && static_cast<long>(stream.text.size()) + count > write_limit) {
        *ifail = PK_FRU_write_error;
        return;
    }
    stream.text.append(buffer, count);
    *ifail = PK_FRU_ok;
}

} // namespace

std::map<std::string, std::string>& files() {
    // Built on first use and kept between sessions, so a file written in one can be read in the
    // next.
    static std::map<std::string, std::string> the_files;
    return the_files;
}

void fail_writes_after(long bytes) {
    write_limit = bytes;
}

void fail_start(bool fail) {
    start_fails = fail;
}

std::string header(const std::string& key) {
    return "**HEADER\nKEY=" + key + ";\n";
}

void start_session() {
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
    PK_SESSION_start_o_t options;
    // Registering comes first, as a running session refuses it; if it fails, no start is tried.
    if (PK_SESSION_register_frustrum(&frustrum) != PK_ERROR_no_errors ||
        PK_SESSION_start(&options) != PK_ERROR_no_errors)
        throw std::runtime_error("modeller session did not start");
}

void stop_session() {
    PK_SESSION_stop();
}

} // namespace memory_frustrum
