#include "chunked_buffer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace iges {

namespace {

chunk_memory::FailureHook& failureHook() {
    static chunk_memory::FailureHook hook;
    return hook;
}

// The store has no caller to report to, so a failed allocation leaves a line in the current
// folder's log and the operation fails; a log that cannot be opened loses the line.
void logFailure(int bytes, const char* what) {
    if (std::FILE* log = std::fopen("sdai.log", "a")) {
        std::fprintf(log, "Memory allocation failed while %d %s\n", bytes, what);
        std::fclose(log);
    }
}

std::unique_ptr<std::uint8_t[]> allocate(int bytes) {
    if (failureHook() && failureHook()(bytes))
        return nullptr;
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[bytes]());
}

// Room is always kept for one more word beyond the bytes in use.
constexpr int kSlack = 4;
constexpr int kSmallestChunk = 32;

} // namespace

void chunk_memory::setFailureHookForTests(FailureHook hook) {
    failureHook() = std::move(hook);
}

ChunkedBuffer::ChunkedBuffer(int header, int capacity) : start_(header) {
    chunks_.push_back(makeChunk(capacity));
    if (chunks_[0].bytes && header + kSlack <= chunks_[0].capacity) {
        chunks_[0].used = header;
        end_ = header;
    }
}

ChunkedBuffer::Chunk ChunkedBuffer::makeChunk(int capacity) {
    Chunk chunk;
    for (int size = capacity; size > kSmallestChunk; size /= 2) {
        chunk.bytes = allocate(size);
        if (chunk.bytes) {
            chunk.capacity = size;
            chunk.growthStep = size;
            break;
        }
        logFailure(size, "construct");
    }
    return chunk;
}

bool ChunkedBuffer::fits(const Chunk& chunk, int count) {
    return chunk.used + count + kSlack <= chunk.capacity;
}

// Doubles the capacity until the count fits or the next doubling would pass the limit, in one
// allocation.
bool ChunkedBuffer::grow(Chunk& chunk, int count) {
    int capacity = chunk.capacity;
    int step = chunk.growthStep;
    while (chunk.used + count + kSlack > capacity && chunk.used + step + count + kSlack <= kMaxChunkSize) {
        capacity += step;
        step = capacity;
    }
    if (capacity == chunk.capacity)
        return true;
    auto bytes = allocate(capacity);
    if (!bytes) {
        logFailure(capacity, "extent");
        return false;
    }
    std::memcpy(bytes.get(), chunk.bytes.get(), chunk.used);
    chunk.bytes = std::move(bytes);
    chunk.capacity = capacity;
    chunk.growthStep = step;
    return true;
}

// The first chunk whose used bytes end after offset (orEnding: at or after it), the last chunk when
// none does. Chunks lie in offset order, so their ends never decrease.
int ChunkedBuffer::chunkAt(int offset, bool orEnding) const {
    const auto found = std::partition_point(chunks_.begin(), chunks_.end() - 1, [&](const Chunk& chunk) {
        const int chunkEnd = chunk.chunkStart + chunk.used;
        return orEnding ? chunkEnd < offset : chunkEnd <= offset;
    });
    return static_cast<int>(found - chunks_.begin());
}

// The chunk that ends at or holds the byte before offset; an append after a full chunk goes on in
// the next one when there is one (chunks kept by clear()).
int ChunkedBuffer::chunkForInsert(int offset, int count) const {
    // An append usually goes on in the chunk of the last insertion.
    const Chunk& last = chunks_[cursor_];
    int index = last.used > 0 && last.chunkStart + last.used == offset ? cursor_ : chunkAt(offset, true);
    const Chunk& chunk = chunks_[index];
    if (offset == chunk.chunkStart + chunk.used && index + 1 < chunkCount() && !fits(chunk, count) &&
        fits(chunks_[index + 1], count))
        ++index;
    return index;
}

// Moves the bytes from offset on into a new chunk after chunks_[index]; returns the index of the
// chunk the insertion goes on in, or -1 when no memory could be had.
int ChunkedBuffer::splitAt(int index, int offset, int count) {
    const int tail = chunks_[index].chunkStart + chunks_[index].used - offset;
    Chunk next = makeChunk(std::max(chunks_[index].capacity, count + kSlack));
    if (!next.bytes || tail + kSlack > next.capacity)
        return -1;
    Chunk& chunk = chunks_[index];
    const int at = offset - chunk.chunkStart;
    std::memcpy(next.bytes.get(), chunk.bytes.get() + at, tail);
    next.used = tail;
    next.chunkStart = offset;
    chunk.used = at;
    chunks_.insert(chunks_.begin() + index + 1, std::move(next));
    if (fits(chunks_[index + 1], count))
        return index + 1;
    if (fits(chunks_[index], count))
        return index;
    Chunk fresh = makeChunk(count + kSlack);
    if (!fresh.bytes || !fits(fresh, count))
        return -1;
    fresh.chunkStart = offset;
    chunks_.insert(chunks_.begin() + index + 1, std::move(fresh));
    return index + 1;
}

bool ChunkedBuffer::insert(int offset, int count, const void* in) {
    if (count <= 0 || count > kMaxChunkSize - kSlack || offset < start_ || offset > end_)
        return false;
    // An append to the last chunk with room left, the usual case, needs no search.
    if (Chunk& last = chunks_.back();
        offset == end_ && cursor_ + 1 == chunkCount() && last.used > 0 && fits(last, count)) {
        std::memcpy(last.bytes.get() + last.used, in, count);
        last.used += count;
        end_ += count;
        return true;
    }
    int index = chunkForInsert(offset, count);
    if (!chunks_[index].bytes || !grow(chunks_[index], count))
        return false;
    if (!fits(chunks_[index], count)) {
        index = splitAt(index, offset, count);
        if (index < 0)
            return false;
    }
    Chunk& chunk = chunks_[index];
    const int at = offset - chunk.chunkStart;
    if (at < chunk.used)
        std::memmove(chunk.bytes.get() + at + count, chunk.bytes.get() + at, chunk.used - at);
    std::memcpy(chunk.bytes.get() + at, in, count);
    chunk.used += count;
    for (int later = index + 1; later < chunkCount(); ++later)
        chunks_[later].chunkStart += count;
    end_ += count;
    cursor_ = index;
    return true;
}

bool ChunkedBuffer::copy(int offset, int count, std::uint8_t* data, bool toBuffer) {
    if (count < 0 || offset < 0 || offset + count > end_)
        return false;
    int index = chunkAt(offset, false);
    while (count > 0) {
        while (offset >= chunks_[index].chunkStart + chunks_[index].used)
            ++index;
        Chunk& chunk = chunks_[index];
        const int at = offset - chunk.chunkStart;
        const int piece = std::min(count, chunk.used - at);
        if (toBuffer)
            std::memcpy(chunk.bytes.get() + at, data, piece);
        else
            std::memcpy(data, chunk.bytes.get() + at, piece);
        offset += piece;
        data += piece;
        count -= piece;
    }
    cursor_ = index;
    return true;
}

void ChunkedBuffer::clear() {
    for (Chunk& chunk : chunks_) {
        chunk.used = 0;
        chunk.chunkStart = 0;
    }
    chunks_[0].used = start_ <= end_ ? start_ : 0;
    for (std::size_t later = 1; later < chunks_.size(); ++later)
        chunks_[later].chunkStart = chunks_[0].used;
    end_ = chunks_[0].used;
    cursor_ = 0;
}

} // namespace iges
