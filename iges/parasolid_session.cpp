/*
 * Starts the Parasolid modeller: the frustrum is registered first, then the application I/O, then
 * the session is started, and a failed registration ends the sequence. The I/O call-backs find the
 * caller's ApplioStream objects through one shared table, which does not own them. An id is the
 * stream's position in that table plus one.
 */
#include "parasolid_session.h"

#include "frustrum.h"

#include <modeller/pk_session.h>

#include <algorithm>
#include <vector>

namespace iges {

namespace {

// Application I/O: the modeller reads and writes through stream objects of the caller's, known to
// it by the ids handed out here. The translator always transmits through files and opens none.
std::vector<ApplioStream*>& openStreams() {
    static std::vector<ApplioStream*> streams;
    return streams;
}

// Null stands both for an id outside the table and for a stream already closed, so the call-backs
// need one test for the two.
ApplioStream* streamOf(int stream_id) {
    auto& streams = openStreams();
    return stream_id >= 1 && stream_id <= static_cast<int>(streams.size()) ? streams[stream_id - 1] : nullptr;
}

bool itemSizeValid(int item_size) {
    return item_size == 1 || item_size == 2 || item_size == 4 || item_size == 8;
}

void applioOpen(void* stream_object, int* stream_id, int* ifail) {
    auto& streams = openStreams();
    auto slot = std::find(streams.begin(), streams.end(), nullptr);
    if (!stream_object) {
        *stream_id = -1;
        *ifail = PK_FRU_failure;
        return;
    }
    // insert may move the storage, so slot is taken anew from its result. With ids 1 to 3 open a
    // new stream gets 4; once 2 is closed, the next open gets 2 again.
    if (slot == streams.end())
        slot = streams.insert(slot, nullptr);
    *slot = static_cast<ApplioStream*>(stream_object);
    *stream_id = static_cast<int>(slot - streams.begin()) + 1;
    *ifail = PK_FRU_ok;
}

void applioClose(int stream_id, int* ifail) {
    *ifail = streamOf(stream_id) ? PK_FRU_ok : PK_FRU_bad_stream;
    // The entry is cleared, not erased: erasing it would change the ids of the streams behind it.
    if (*ifail == PK_FRU_ok)
        openStreams()[stream_id - 1] = nullptr;
}

void applioRead(int stream_id, int item_size, int count, void* items, int* ifail) {
    ApplioStream* stream = streamOf(stream_id);
    *ifail = stream && itemSizeValid(item_size) && count >= 0 && stream->Read(items, item_size * count)
                 ? PK_FRU_ok
                 : PK_FRU_read_error;
}

void applioWrite(int stream_id, int item_size, int count, const void* items, int* ifail) {
    ApplioStream* stream = streamOf(stream_id);
    *ifail = stream && itemSizeValid(item_size) && count >= 0 && stream->Write(items, item_size * count)
                 ? PK_FRU_ok
                 : PK_FRU_write_error;
}

} // namespace

void StartParasolidSession() {
    const PK_SESSION_frustrum_t frustrum = Frustrum();
    if (PK_SESSION_register_frustrum(&frustrum) != PK_ERROR_no_errors)
        return;
    PK_SESSION_applio_t applio;
    // One call-back serves both kinds of open, since an ApplioStream has both Read and Write.
    applio.open_rd = applioOpen;
    applio.open_wr = applioOpen;
    applio.close = applioClose;
    applio.read = applioRead;
    applio.write = applioWrite;
    if (PK_SESSION_register_applio(&applio) != PK_ERROR_no_errors)
        return;
    PK_SESSION_start_o_t options;
    options.o_t_version = 1;
    options.journal_key = nullptr;
    options.user_field_size = 0;
    options.check_arguments = PK_LOGICAL_true;
    PK_SESSION_start(&options);
}

} // namespace iges
