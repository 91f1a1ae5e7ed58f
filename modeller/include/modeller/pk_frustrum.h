// The frustrum: call-backs through which the modeller gets memory and opens, reads, writes and closes its
// files. The application fills the record and registers it before the session starts. Every call-back
// reports through its last argument: PK_FRU_ok or one of the failure codes below.
#pragma once

// File types (guises) the modeller opens files as.
inline constexpr int PK_FRU_guise_rollback = 1;
inline constexpr int PK_FRU_guise_snapshot = 2;
inline constexpr int PK_FRU_guise_journal = 3;
inline constexpr int PK_FRU_guise_transmit = 4;
inline constexpr int PK_FRU_guise_unknown = 5;
inline constexpr int PK_FRU_guise_schema = 6;
inline constexpr int PK_FRU_guise_licence = 7;
inline constexpr int PK_FRU_guise_transmit_partition = 8;
inline constexpr int PK_FRU_guise_transmit_deltas = 9;

// File formats.
inline constexpr int PK_FRU_format_binary = 1;
inline constexpr int PK_FRU_format_text = 2;

// Skip-header flag of ffoprd.
inline constexpr int PK_FRU_header_keep = 0;
inline constexpr int PK_FRU_header_skip = 1;

// Actions of ffclos: abort deletes a file that was open for writing.
inline constexpr int PK_FRU_close_normal = 1;
inline constexpr int PK_FRU_close_abort = 2;

// Failure codes.
inline constexpr int PK_FRU_ok = 0;
inline constexpr int PK_FRU_open_read_failed = 2;
inline constexpr int PK_FRU_open_write_failed = 3;
inline constexpr int PK_FRU_end_of_file = 4;
inline constexpr int PK_FRU_too_many_files = 10;
inline constexpr int PK_FRU_write_error = 12;
inline constexpr int PK_FRU_read_error = 13;
inline constexpr int PK_FRU_bad_stream = 14;
inline constexpr int PK_FRU_no_memory = 15;
inline constexpr int PK_FRU_failure = 99; // not started, unknown stream, wrong guise or mode, no buffer

typedef void (*PK_FSTART_f)(int* ifail);
typedef void (*PK_FABORT_f)(int* ifail);
typedef void (*PK_FSTOP_f)(int* ifail);
typedef void (*PK_FMALLO_f)(int n_bytes, char** memory, int* ifail);
typedef void (*PK_FMFREE_f)(int n_bytes, char* memory, int* ifail);
// key is not NUL-terminated: key_length bytes count. The stream id out is -1 on failure.
typedef void (*PK_FFOPRD_f)(int guise, int format, const char* key, int key_length, int skip_header,
                            int* stream_id, int* ifail);
// header2 is the modeller's own part of the file header, pieces ending in ';'.
typedef void (*PK_FFOPWR_f)(int guise, int format, const char* key, int key_length, const char* header2,
                            int header2_length, int* stream_id, int* ifail);
typedef void (*PK_FFCLOS_f)(int guise, int stream_id, int action, int* ifail);
// Text files are read a line at a time: at most max_count bytes, up to and including a line feed.
typedef void (*PK_FFREAD_f)(int guise, int stream_id, int max_count, char* buffer, int* count_read,
                            int* ifail);
typedef void (*PK_FFWRIT_f)(int guise, int stream_id, int count, const char* buffer, int* ifail);

typedef void (*PK_FRU_unused_f)(void);

typedef struct PK_SESSION_frustrum_s {
    PK_FSTART_f fstart = nullptr;
    PK_FABORT_f fabort = nullptr;
    PK_FSTOP_f fstop = nullptr;
    PK_FMALLO_f fmallo = nullptr;
    PK_FMFREE_f fmfree = nullptr;
    PK_FRU_unused_f graphics[6] = {}; // graphical output; the modeller draws nothing, so they stay null
    PK_FFOPRD_f ffoprd = nullptr;
    PK_FFOPWR_f ffopwr = nullptr;
    PK_FFCLOS_f ffclos = nullptr;
    PK_FFREAD_f ffread = nullptr;
    PK_FFWRIT_f ffwrit = nullptr;
    PK_FRU_unused_f reserved[11] = {};
} PK_SESSION_frustrum_t;

// Application I/O: transmit through a stream object of the application instead of a file. Items are
// 1, 2, 4 or 8 bytes each; count is the number of items.
typedef void (*PK_APPLIO_open_f)(void* stream_object, int* stream_id, int* ifail);
typedef void (*PK_APPLIO_close_f)(int stream_id, int* ifail);
typedef void (*PK_APPLIO_read_f)(int stream_id, int item_size, int count, void* items, int* ifail);
typedef void (*PK_APPLIO_write_f)(int stream_id, int item_size, int count, const void* items, int* ifail);

typedef struct PK_SESSION_applio_s {
    PK_APPLIO_open_f open_rd = nullptr;
    PK_APPLIO_open_f open_wr = nullptr;
    PK_APPLIO_close_f close = nullptr;
    PK_APPLIO_read_f read = nullptr;
    PK_APPLIO_write_f write = nullptr;
    PK_FRU_unused_f reserved[6] = {};
} PK_SESSION_applio_t;
