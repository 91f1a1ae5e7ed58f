#pragma once

// The frustrum: the call-backs through which the modeller gets memory and opens, reads, writes and
// closes its files. Up to 32 files are open at once, each known by a stream id 1..32. Written files
// appear under their names only when closed normally, so a file is there whole or not at all.

#include "frustrum_files.h"

#include <modeller/pk_frustrum.h>

#include <optional>

namespace iges {

inline constexpr int kMaxOpenFiles = 32;

void fstart(int* ifail);
void fabort(int* ifail);
void fstop(int* ifail);
void fmallo(int n_bytes, char** memory, int* ifail);
void fmfree(int n_bytes, char* memory, int* ifail);
void ffoprd(int guise, int format, const char* key, int key_length, int skip_header, int* stream_id,
            int* ifail);
void ffopwr(int guise, int format, const char* key, int key_length, const char* header2, int header2_length,
            int* stream_id, int* ifail);
void ffclos(int guise, int stream_id, int action, int* ifail);
void ffread(int guise, int stream_id, int max_count, char* buffer, int* count_read, int* ifail);
void ffwrit(int guise, int stream_id, int count, const char* buffer, int* ifail);

// The record to register with the modeller.
PK_SESSION_frustrum_t Frustrum();

namespace frustrum_testing {
// Written headers carry this date instead of today's (UTC) while it is set.
void SetHeaderDate(std::optional<HeaderDate> date);
} // namespace frustrum_testing

} // namespace iges
