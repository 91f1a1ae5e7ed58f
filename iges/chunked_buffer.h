#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace iges {

// A growable byte buffer made of chunks, so that large lists never need one big block and
// appends never move what is already stored. A chunk doubles its capacity while it stays within
// kMaxChunkSize; past that the chunk is split and the insertion goes on in a new one.
class ChunkedBuffer {
public:
    static constexpr int kMaxChunkSize = 0xFF00;

    // header: zero bytes the buffer begins with, before its first element; capacity: the first
    // chunk's requested size.
    ChunkedBuffer(int header, int capacity);

    int start() const { return start_; }
    int end() const { return end_; }

    // Reads and writes need [offset, offset + count) to lie within the buffer.
    bool read(int offset, int count, void* out) { return offset >= start_ && readRaw(offset, count, out); }
    bool write(int offset, int count, const void* in) {
        return offset >= start_ && writeRaw(offset, count, in);
    }
    // Inserts at offset (start <= offset <= end); false when no memory could be had.
    bool insert(int offset, int count, const void* in);
    // Back to no elements; the chunks stay for reuse.
    void clear();

    // Bytes before start() (the record heap's header words) are reached through these.
    bool readRaw(int offset, int count, void* out) {
        if (const Chunk* chunk = nearChunk(offset, count)) {
            std::memcpy(out, chunk->bytes.get() + (offset - chunk->chunkStart), count);
            return true;
        }
        return copy(offset, count, static_cast<std::uint8_t*>(out), false);
    }
    bool writeRaw(int offset, int count, const void* in) {
        if (Chunk* chunk = nearChunk(offset, count)) {
            std::memcpy(chunk->bytes.get() + (offset - chunk->chunkStart), in, count);
            return true;
        }
        return copy(offset, count, static_cast<std::uint8_t*>(const_cast<void*>(in)), true);
    }

    int chunkCount() const { return static_cast<int>(chunks_.size()); }
    int chunkCapacity(int index) const { return chunks_[index].capacity; }

private:
    struct Chunk {
        int growthStep = 0;
        int capacity = 0;
        int chunkStart = 0;
        int used = 0;
        std::unique_ptr<std::uint8_t[]> bytes;
    };

    // The cursor chunk or the first one (which holds the header) when it holds the whole range; most
    // accesses are one of these.
    Chunk* nearChunk(int offset, int count) {
        const auto holds = [offset, count](const Chunk& chunk) {
            return count >= 0 && offset >= chunk.chunkStart &&
                   offset + count <= chunk.chunkStart + chunk.used;
        };
        if (holds(chunks_[cursor_]))
            return &chunks_[cursor_];
        return holds(chunks_[0]) ? &chunks_[0] : nullptr;
    }
    static Chunk makeChunk(int capacity);
    static bool fits(const Chunk& chunk, int count);
    static bool grow(Chunk& chunk, int count);
    int chunkAt(int offset, bool orEnding) const;
    int chunkForInsert(int offset, int count) const;
    int splitAt(int index, int offset, int count);
    bool copy(int offset, int count, std::uint8_t* data, bool toBuffer);

    int start_;
    int end_ = 0;
    std::vector<Chunk> chunks_;
    int cursor_ = 0;
};

namespace chunk_memory {
// Tests make chosen allocations fail: the hook sees the byte count and answers true to refuse it.
using FailureHook = std::function<bool(int bytes)>;
void setFailureHookForTests(FailureHook hook);
} // namespace chunk_memory

} // namespace iges
