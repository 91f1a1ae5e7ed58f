#include "aggregate_store.h"

#include "chunked_buffer.h"

#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <type_traits>
#include <unordered_map>

namespace iges {

namespace {

// Record kinds (the first word of a record) and the kinds they take when freed.
namespace kind {
constexpr int kAggr = 1026;
constexpr int kAggrFree = 1027;
constexpr int kIterator = 1028;
constexpr int kIteratorFree = 1029;
// Records of the store's model layers, which this program never creates.
constexpr int kInstance = 1030;
constexpr int kModel = 1032;
constexpr int kAttribute = 1034;
constexpr std::array kFree{1027, 1029, 1031, 1033, 1035};
} // namespace kind

constexpr int kRecordSize = 16;
constexpr int kHeaderSize = 12;
constexpr int kHeapFirstChunk = 4096;
constexpr int kListFirstChunk = 256;
// Offsets of the free-list heads in the heap's header.
constexpr int kFreeHeadRecords = 0;
constexpr int kFreeHeadAggrs = 4;
// The heap's own aggregate record, which is never deleted.
constexpr AggrHandle kHeapRecord = kHeaderSize;

// Four words; a value (kept inline in its aggregate's element list, its code in the first word)
// keeps its payload in the last two, an aggregate the index of its element list in the third, an
// iterator its aggregate and position in the third and fourth.
struct Record {
    std::int32_t kind = 0;
    std::int32_t reserved = 0;
    std::int32_t third = 0;
    std::int32_t fourth = 0;

    template <typename T> T payload() const {
        static_assert(sizeof(T) <= 8);
        T value;
        std::memcpy(&value, &third, sizeof(T));
        return value;
    }
    template <typename T> void setPayload(T value) {
        static_assert(sizeof(T) <= 8);
        third = fourth = 0;
        std::memcpy(&third, &value, sizeof(T));
    }
};
static_assert(sizeof(Record) == kRecordSize);

bool isShortCode(int code) {
    return code == aggr_code::kShort || code == aggr_code::kShortAlt;
}
bool isIntCode(int code) {
    return code == aggr_code::kInt || code == aggr_code::kIntAlt;
}
bool isTextCode(int code) {
    return code == aggr_code::kText || code == aggr_code::kTextAlt;
}

// The one record of a kind that was touched last, so that filling a list and then walking it reads
// and writes its aggregate's record once; a changed copy goes back to the heap when another record
// is loaded.
struct CachedRecord {
    AggrHandle handle = 0;
    Record record;
    bool changed = false;
};

struct Store {
    ChunkedBuffer heap{kHeaderSize, kHeapFirstChunk};
    // Element lists of the aggregates, by the index kept in their records; slot 0 stays empty.
    std::vector<std::unique_ptr<ChunkedBuffer>> lists = std::vector<std::unique_ptr<ChunkedBuffer>>(1);
    // The texts of text values, by the number a value keeps as its payload.
    std::unordered_map<std::int32_t, std::u16string> texts;
    std::int32_t lastText = 0;
    CachedRecord aggr;
    CachedRecord iterator;
};

std::unique_ptr<Store>& ownedStore() {
    static std::unique_ptr<Store> store;
    return store;
}
// The owned store, reached on every call without the static's guard.
Store* theStore = nullptr;

bool validHandle(const Store& store, AggrHandle handle) {
    return handle >= kHeaderSize && handle <= store.heap.end() - kRecordSize &&
           (handle - kHeaderSize) % kRecordSize == 0;
}

std::int32_t readWord(int offset) {
    std::int32_t word = 0;
    theStore->heap.readRaw(offset, sizeof word, &word);
    return word;
}

void writeWord(int offset, std::int32_t word) {
    theStore->heap.writeRaw(offset, sizeof word, &word);
}

void writeBack(CachedRecord& cache) {
    if (cache.changed)
        theStore->heap.write(cache.handle, kRecordSize, &cache.record);
    cache.changed = false;
}

// Makes the record current in its cache; null when the handle is not a record of that kind.
Record* load(CachedRecord& cache, AggrHandle handle, bool (*kindMatches)(std::int32_t)) {
    if (handle != 0 && cache.handle == handle)
        return &cache.record;
    writeBack(cache);
    cache.handle = 0;
    Record record;
    if (!validHandle(*theStore, handle) || !theStore->heap.read(handle, kRecordSize, &record) ||
        !kindMatches(record.kind))
        return nullptr;
    cache.handle = handle;
    cache.record = record;
    return &cache.record;
}

bool isAggrKind(std::int32_t recordKind) {
    return recordKind == kind::kAggr;
}
bool isIteratorKind(std::int32_t recordKind) {
    return recordKind == kind::kIterator;
}

Record* loadAggr(AggrHandle handle) {
    return theStore ? load(theStore->aggr, handle, isAggrKind) : nullptr;
}

// An iterator counts only while its aggregate still loads.
Record* loadIterator(AggrHandle handle) {
    Record* iterator = theStore ? load(theStore->iterator, handle, isIteratorKind) : nullptr;
    return iterator && loadAggr(iterator->third) ? iterator : nullptr;
}

ChunkedBuffer* elementsOf(AggrHandle handle, const Record& aggr) {
    Store& store = *theStore;
    if (handle == kHeapRecord)
        return &store.heap;
    if (aggr.third <= 0 || aggr.third >= static_cast<int>(store.lists.size()))
        return nullptr;
    return store.lists[aggr.third].get();
}

int countOf(const ChunkedBuffer& elements) {
    return (elements.end() - elements.start()) / kRecordSize;
}

bool isFreeKind(int recordKind) {
    for (int free : kind::kFree)
        if (recordKind == free)
            return true;
    return false;
}

CachedRecord* cacheOf(int recordKind) {
    if (recordKind == kind::kAggr)
        return &theStore->aggr;
    if (recordKind == kind::kIterator)
        return &theStore->iterator;
    return nullptr;
}

// A record of kind recordKind, taken from its free list before the heap grows, holding contents
// (a reused aggregate keeps its element list); it becomes the current record of its kind. 0 on
// failure.
AggrHandle allocateRecord(int recordKind, Record contents) {
    const bool known = recordKind == kind::kAggr || recordKind == kind::kIterator ||
                       recordKind == kind::kInstance || recordKind == kind::kModel ||
                       recordKind == kind::kAttribute;
    if (!known || !theStore)
        return 0;
    const int headOffset = recordKind == kind::kAggr ? kFreeHeadAggrs : kFreeHeadRecords;
    AggrHandle handle = readWord(headOffset);
    const bool reused = handle != 0;
    if (reused) {
        Record free;
        if (!validHandle(*theStore, handle) || !theStore->heap.read(handle, kRecordSize, &free) ||
            !isFreeKind(free.kind))
            return 0;
        writeWord(headOffset, free.kind == kind::kAggrFree ? free.fourth : free.third);
        if (recordKind == kind::kAggr)
            contents.third = free.kind == kind::kAggrFree ? free.third : 0;
    } else {
        handle = theStore->heap.end();
        if (!theStore->heap.insert(handle, kRecordSize, &contents))
            return 0;
    }
    CachedRecord* cache = cacheOf(contents.kind);
    if (!cache) {
        if (reused)
            theStore->heap.write(handle, kRecordSize, &contents);
        return handle;
    }
    writeBack(*cache);
    *cache = CachedRecord{handle, contents, reused};
    return handle;
}

// Frees the current record of the cache and forgets it.
void freeRecord(CachedRecord& cache, int freeKind) {
    const int headOffset = freeKind == kind::kAggrFree ? kFreeHeadAggrs : kFreeHeadRecords;
    Record record = cache.record;
    record.kind = freeKind;
    (freeKind == kind::kAggrFree ? record.fourth : record.third) = readWord(headOffset);
    theStore->heap.write(cache.handle, kRecordSize, &record);
    writeWord(headOffset, cache.handle);
    cache = CachedRecord{};
}
// Whether an output of type T can take a value of the code.
template <typename T> bool outputFits(int code) {
    if constexpr (std::is_same_v<T, std::int16_t>)
        return isShortCode(code);
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return isIntCode(code) || code == aggr_code::kIntRead;
    else if constexpr (std::is_same_v<T, double>)
        return code == aggr_code::kReal;
    else
        return isTextCode(code) || code == aggr_code::kTextRead;
}

template <typename T> bool inRange(double value) {
    return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

// The value record for the code holding the number; false when the code takes no such number.
bool makeValue(int code, double number, Record* value) {
    *value = Record{code, 0, 0, 0};
    if (isShortCode(code) && inRange<std::int16_t>(number))
        value->setPayload(static_cast<std::int16_t>(number));
    else if (isIntCode(code) && inRange<std::int32_t>(number))
        value->setPayload(static_cast<std::int32_t>(number));
    else if (code == aggr_code::kReal)
        value->setPayload(number);
    else
        return false;
    return true;
}

// The element list values can be appended to; the heap's own list takes none.
ChunkedBuffer* appendableList(AggrHandle aggr) {
    Record* record = aggr == kHeapRecord ? nullptr : loadAggr(aggr);
    return record ? elementsOf(aggr, *record) : nullptr;
}

template <typename T> bool getByIndex(AggrHandle aggr, int index, int code, T* out) {
    if (!out || !outputFits<T>(code) || index < 0)
        return false;
    const Record* record = loadAggr(aggr);
    ChunkedBuffer* elements = record ? elementsOf(aggr, *record) : nullptr;
    Record value;
    if (!elements || index >= countOf(*elements) ||
        !elements->read(elements->start() + index * kRecordSize, kRecordSize, &value) || value.kind != code)
        return false;
    if constexpr (std::is_same_v<T, std::u16string>) {
        const auto text = theStore->texts.find(value.payload<std::int32_t>());
        *out = text == theStore->texts.end() ? std::u16string() : text->second;
    } else {
        *out = value.payload<T>();
    }
    return true;
}

template <typename T> bool getByIterator(AggrHandle iterator, int code, T* out) {
    const Record* record = loadIterator(iterator);
    return record && getByIndex(record->third, record->fourth, code, out);
}

} // namespace

void InitAggrStore() {
    if (theStore)
        return;
    ownedStore() = std::make_unique<Store>();
    theStore = ownedStore().get();
    allocateRecord(kind::kAggr, Record{kind::kAggr});
    CreateAggr();
}

AggrHandle CreateAggr() {
    const AggrHandle handle = allocateRecord(kind::kAggr, Record{kind::kAggr});
    Record* record = loadAggr(handle);
    if (!record)
        return 0;
    if (record->third == 0) {
        auto& lists = theStore->lists;
        lists.push_back(std::make_unique<ChunkedBuffer>(0, kListFirstChunk));
        record->third = static_cast<std::int32_t>(lists.size() - 1);
        theStore->aggr.changed = true;
    }
    return handle;
}

void DeleteAggr(AggrHandle aggr) {
    Record* record = aggr == kHeapRecord ? nullptr : loadAggr(aggr);
    if (!record)
        return;
    if (ChunkedBuffer* elements = elementsOf(aggr, *record)) {
        for (int offset = elements->start(); offset < elements->end(); offset += kRecordSize) {
            Record value;
            if (elements->read(offset, kRecordSize, &value) && isTextCode(value.kind))
                theStore->texts.erase(value.payload<std::int32_t>());
        }
        elements->clear();
    }
    freeRecord(theStore->aggr, kind::kAggrFree);
}

int GetAggrCount(AggrHandle aggr) {
    const Record* record = loadAggr(aggr);
    const ChunkedBuffer* elements = record ? elementsOf(aggr, *record) : nullptr;
    return elements ? countOf(*elements) : -1;
}

bool AppendToAggr(AggrHandle aggr, int code, double value) {
    return AppendToAggr(aggr, code, std::span<const double>(&value, 1));
}

// The values go in by pieces, so that a long list grows its chunk in one step, not once per doubling.
bool AppendToAggr(AggrHandle aggr, int code, std::span<const double> values) {
    ChunkedBuffer* elements = appendableList(aggr);
    if (!elements)
        return false;
    constexpr std::size_t kPiece = 128;
    std::array<Record, kPiece> records;
    for (std::size_t done = 0; done < values.size();) {
        std::size_t made = 0;
        while (made < kPiece && done + made < values.size() &&
               makeValue(code, values[done + made], &records[made]))
            ++made;
        if (made == 0 ||
            !elements->insert(elements->end(), static_cast<int>(made * kRecordSize), records.data()))
            return false;
        done += made;
    }
    return true;
}

bool AppendToAggr(AggrHandle aggr, int code, std::int32_t value) {
    return AppendToAggr(aggr, code, static_cast<double>(value));
}

bool AppendToAggr(AggrHandle aggr, int code, std::u16string_view text) {
    ChunkedBuffer* elements = isTextCode(code) ? appendableList(aggr) : nullptr;
    if (!elements)
        return false;
    Record value{code, 0, 0, 0};
    value.setPayload(theStore->lastText + 1);
    if (!elements->insert(elements->end(), kRecordSize, &value))
        return false;
    theStore->texts[++theStore->lastText] = std::u16string(text);
    return true;
}

bool GetAggrByIndex(AggrHandle aggr, int index, int code, std::int16_t* out) {
    return getByIndex(aggr, index, code, out);
}
bool GetAggrByIndex(AggrHandle aggr, int index, int code, std::int32_t* out) {
    return getByIndex(aggr, index, code, out);
}
bool GetAggrByIndex(AggrHandle aggr, int index, int code, double* out) {
    return getByIndex(aggr, index, code, out);
}
bool GetAggrByIndex(AggrHandle aggr, int index, int code, std::u16string* out) {
    return getByIndex(aggr, index, code, out);
}

AggrHandle CreateAggrIterator(AggrHandle aggr) {
    return loadAggr(aggr) ? allocateRecord(kind::kIterator, Record{kind::kIterator, 0, aggr, -1}) : 0;
}

void IteratorBeginning(AggrHandle iterator) {
    if (Record* record = loadIterator(iterator)) {
        record->fourth = -1;
        theStore->iterator.changed = true;
    }
}

bool IteratorNext(AggrHandle iterator) {
    Record* record = loadIterator(iterator);
    if (!record)
        return false;
    const int count = GetAggrCount(record->third);
    if (record->fourth >= count)
        return false;
    ++record->fourth;
    theStore->iterator.changed = true;
    return record->fourth < count;
}

bool GetAggrByIterator(AggrHandle iterator, int code, std::int16_t* out) {
    return getByIterator(iterator, code, out);
}
bool GetAggrByIterator(AggrHandle iterator, int code, std::int32_t* out) {
    return getByIterator(iterator, code, out);
}
bool GetAggrByIterator(AggrHandle iterator, int code, double* out) {
    return getByIterator(iterator, code, out);
}
bool GetAggrByIterator(AggrHandle iterator, int code, std::u16string* out) {
    return getByIterator(iterator, code, out);
}

// An iterator whose aggregate is gone is still freed, so that its record is not lost.
void DeleteAggrIterator(AggrHandle iterator) {
    if (theStore && load(theStore->iterator, iterator, isIteratorKind))
        freeRecord(theStore->iterator, kind::kIteratorFree);
}

void aggr_store_testing::Reset() {
    ownedStore().reset();
    theStore = nullptr;
}

std::vector<int> aggr_store_testing::ChunkCapacities(AggrHandle aggr) {
    std::vector<int> capacities;
    const Record* record = loadAggr(aggr);
    if (const ChunkedBuffer* elements = record ? elementsOf(aggr, *record) : nullptr)
        for (int index = 0; index < elements->chunkCount(); ++index)
            capacities.push_back(elements->chunkCapacity(index));
    return capacities;
}

} // namespace iges
