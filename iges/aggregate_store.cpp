#include "aggregate_store.h"

#include "chunked_buffer.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>
#include <unordered_map>

namespace iges {

namespace {

// Record kinds (the first word of a record) and the kinds they take when freed.
namespace kind {
constexpr int kValueFirst = 1;
constexpr int kValueLast = 10;
constexpr int kValueFree = 1025;
constexpr int kAggr = 1026;
constexpr int kAggrFree = 1027;
constexpr int kIterator = 1028;
constexpr int kIteratorFree = 1029;
// Records of the store's model layers, which this program never creates.
constexpr int kInstance = 1030;
constexpr int kModel = 1032;
constexpr int kAttribute = 1034;
constexpr std::array kFree{1025, 1027, 1029, 1031, 1033, 1035};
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

// Four words; a value keeps its payload in the last two, an aggregate the index of its element
// list in the third, an iterator its aggregate and position in the third and fourth.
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

struct Store {
    ChunkedBuffer heap{ChunkedBuffer::kKindRecords, kHeaderSize, kHeapFirstChunk};
    // Element lists of the aggregates, by the index kept in their records; slot 0 stays empty.
    std::vector<std::unique_ptr<ChunkedBuffer>> lists = std::vector<std::unique_ptr<ChunkedBuffer>>(1);
    // The texts of text values, by value handle.
    std::unordered_map<AggrHandle, std::u16string> texts;
};

std::unique_ptr<Store>& theStore() {
    static std::unique_ptr<Store> store;
    return store;
}

bool validHandle(const Store& store, AggrHandle handle) {
    return handle >= kHeaderSize && handle <= store.heap.end() - kRecordSize &&
           (handle - kHeaderSize) % kRecordSize == 0;
}

bool readRecord(AggrHandle handle, Record& record) {
    Store* store = theStore().get();
    return store && validHandle(*store, handle) && store->heap.read(handle, kRecordSize, &record);
}

void writeRecord(AggrHandle handle, const Record& record) {
    theStore()->heap.write(handle, kRecordSize, &record);
}

std::int32_t readWord(int offset) {
    std::int32_t word = 0;
    theStore()->heap.readRaw(offset, sizeof word, &word);
    return word;
}

void writeWord(int offset, std::int32_t word) {
    theStore()->heap.writeRaw(offset, sizeof word, &word);
}

bool loadValue(AggrHandle handle, Record& record) {
    return readRecord(handle, record) && record.kind >= kind::kValueFirst && record.kind <= kind::kValueLast;
}

bool loadAggr(AggrHandle handle, Record& record) {
    return readRecord(handle, record) && record.kind == kind::kAggr;
}

bool loadIterator(AggrHandle handle, Record& record) {
    Record aggr;
    return readRecord(handle, record) && record.kind == kind::kIterator && loadAggr(record.third, aggr);
}

ChunkedBuffer* elementsOf(AggrHandle handle, const Record& aggr) {
    Store& store = *theStore();
    if (handle == kHeapRecord)
        return &store.heap;
    if (aggr.third <= 0 || aggr.third >= static_cast<int>(store.lists.size()))
        return nullptr;
    return store.lists[aggr.third].get();
}

bool isFreeKind(int recordKind) {
    for (int free : kind::kFree)
        if (recordKind == free)
            return true;
    return false;
}

// A record of the given kind, taken from its free list before the heap grows; 0 on failure.
AggrHandle allocateRecord(int recordKind, AggrHandle iteratorAggr = 0) {
    const bool known = recordKind == aggr_code::kEmpty || recordKind == kind::kAggr ||
                       recordKind == kind::kIterator || recordKind == kind::kInstance ||
                       recordKind == kind::kModel || recordKind == kind::kAttribute;
    if (!known || !theStore())
        return 0;
    const int headOffset = recordKind == kind::kAggr ? kFreeHeadAggrs : kFreeHeadRecords;
    AggrHandle handle = readWord(headOffset);
    Record record;
    if (handle != 0) {
        if (!readRecord(handle, record) || !isFreeKind(record.kind))
            return 0;
        writeWord(headOffset, record.kind == kind::kAggrFree ? record.fourth : record.third);
    } else {
        handle = theStore()->heap.end();
        if (!theStore()->heap.insert(handle, kRecordSize, &record))
            return 0;
    }
    const std::int32_t list = recordKind == kind::kAggr && record.kind == kind::kAggrFree ? record.third : 0;
    record = Record{recordKind, 0, list, 0};
    if (recordKind == kind::kIterator) {
        record.third = iteratorAggr;
        record.fourth = -1;
    }
    writeRecord(handle, record);
    return handle;
}

void freeRecord(AggrHandle handle, Record record, int freeKind) {
    const int headOffset = freeKind == kind::kAggrFree ? kFreeHeadAggrs : kFreeHeadRecords;
    record.kind = freeKind;
    (freeKind == kind::kAggrFree ? record.fourth : record.third) = readWord(headOffset);
    writeRecord(handle, record);
    writeWord(headOffset, handle);
    theStore()->texts.erase(handle);
}

bool isShortCode(int code) {
    return code == aggr_code::kShort || code == aggr_code::kShortAlt;
}
bool isIntCode(int code) {
    return code == aggr_code::kInt || code == aggr_code::kIntAlt;
}
bool isTextCode(int code) {
    return code == aggr_code::kText || code == aggr_code::kTextAlt;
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

// A value record for the code holding the value, or 0.
AggrHandle makeValue(int code, double number, std::u16string_view text) {
    Record value{code, 0, 0, 0};
    if (isShortCode(code) && inRange<std::int16_t>(number))
        value.setPayload(static_cast<std::int16_t>(number));
    else if (isIntCode(code) && inRange<std::int32_t>(number))
        value.setPayload(static_cast<std::int32_t>(number));
    else if (code == aggr_code::kReal)
        value.setPayload(number);
    else if (!isTextCode(code))
        return 0;
    const AggrHandle handle = allocateRecord(aggr_code::kEmpty);
    if (handle == 0)
        return 0;
    writeRecord(handle, value);
    if (isTextCode(code))
        theStore()->texts[handle] = std::u16string(text);
    return handle;
}

bool append(AggrHandle aggr, int code, double number, std::u16string_view text) {
    Record record;
    if (aggr == kHeapRecord || !loadAggr(aggr, record))
        return false;
    ChunkedBuffer* elements = elementsOf(aggr, record);
    if (!elements)
        return false;
    const AggrHandle value = makeValue(code, number, text);
    if (value == 0)
        return false;
    if (!elements->insert(elements->end(), sizeof value, &value)) {
        Record made;
        readRecord(value, made);
        freeRecord(value, made, kind::kValueFree);
        return false;
    }
    return true;
}

// The handle of the value at index, or 0.
AggrHandle elementAt(AggrHandle aggr, int index) {
    Record record;
    if (index < 0 || !loadAggr(aggr, record))
        return 0;
    ChunkedBuffer* elements = elementsOf(aggr, record);
    AggrHandle value = 0;
    if (!elements || index >= (elements->end() - elements->start()) / elements->elementSize() ||
        !elements->read(elements->start() + index * elements->elementSize(), sizeof value, &value))
        return 0;
    return value;
}

template <typename T> bool getByIndex(AggrHandle aggr, int index, int code, T* out) {
    Record value;
    if (!out || !outputFits<T>(code) || !loadValue(elementAt(aggr, index), value) || value.kind != code)
        return false;
    if constexpr (std::is_same_v<T, std::u16string>) {
        const auto text = theStore()->texts.find(elementAt(aggr, index));
        *out = text == theStore()->texts.end() ? std::u16string() : text->second;
    } else {
        *out = value.payload<T>();
    }
    return true;
}

template <typename T> bool getByIterator(AggrHandle iterator, int code, T* out) {
    Record record;
    return loadIterator(iterator, record) && getByIndex(record.third, record.fourth, code, out);
}

} // namespace

void InitAggrStore() {
    if (theStore())
        return;
    theStore() = std::make_unique<Store>();
    allocateRecord(kind::kAggr);
    CreateAggr();
}

AggrHandle CreateAggr() {
    const AggrHandle handle = allocateRecord(kind::kAggr);
    Record record;
    if (handle == 0 || !readRecord(handle, record))
        return 0;
    if (record.third == 0) {
        auto& lists = theStore()->lists;
        lists.push_back(std::make_unique<ChunkedBuffer>(ChunkedBuffer::kKindElements, 0, kListFirstChunk));
        record.third = static_cast<std::int32_t>(lists.size() - 1);
        writeRecord(handle, record);
    }
    return handle;
}

void DeleteAggr(AggrHandle aggr) {
    Record record;
    if (aggr == kHeapRecord || !loadAggr(aggr, record))
        return;
    ChunkedBuffer* elements = elementsOf(aggr, record);
    if (elements) {
        for (int index = 0, count = GetAggrCount(aggr); index < count; ++index) {
            Record value;
            const AggrHandle handle = elementAt(aggr, index);
            if (loadValue(handle, value))
                freeRecord(handle, value, kind::kValueFree);
        }
        elements->clear();
    }
    freeRecord(aggr, record, kind::kAggrFree);
}

int GetAggrCount(AggrHandle aggr) {
    Record record;
    if (!loadAggr(aggr, record))
        return -1;
    const ChunkedBuffer* elements = elementsOf(aggr, record);
    return elements ? (elements->end() - elements->start()) / elements->elementSize() : -1;
}

bool AppendToAggr(AggrHandle aggr, int code, double value) {
    return !isTextCode(code) && append(aggr, code, value, {});
}

bool AppendToAggr(AggrHandle aggr, int code, std::int32_t value) {
    return AppendToAggr(aggr, code, static_cast<double>(value));
}

bool AppendToAggr(AggrHandle aggr, int code, std::u16string_view text) {
    return isTextCode(code) && append(aggr, code, 0, text);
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
    Record record;
    return loadAggr(aggr, record) ? allocateRecord(kind::kIterator, aggr) : 0;
}

void IteratorBeginning(AggrHandle iterator) {
    Record record;
    if (!loadIterator(iterator, record))
        return;
    record.fourth = -1;
    writeRecord(iterator, record);
}

bool IteratorNext(AggrHandle iterator) {
    Record record;
    if (!loadIterator(iterator, record))
        return false;
    const int count = GetAggrCount(record.third);
    if (record.fourth >= count)
        return false;
    ++record.fourth;
    writeRecord(iterator, record);
    return record.fourth < count;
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
    Record record;
    if (readRecord(iterator, record) && record.kind == kind::kIterator)
        freeRecord(iterator, record, kind::kIteratorFree);
}

void aggr_store_testing::Reset() {
    theStore().reset();
}

std::vector<int> aggr_store_testing::ChunkCapacities(AggrHandle aggr) {
    Record record;
    std::vector<int> capacities;
    if (!loadAggr(aggr, record))
        return capacities;
    if (const ChunkedBuffer* elements = elementsOf(aggr, record))
        for (int index = 0; index < elements->chunkCount(); ++index)
            capacities.push_back(elements->chunkCapacity(index));
    return capacities;
}

} // namespace iges
