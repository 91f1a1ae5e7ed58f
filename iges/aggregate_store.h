#pragma once

// The store of the entity classes' variable-length lists: typed aggregates reached through integer
// handles (byte offsets of 16-byte records in one record heap). Each aggregate keeps its values
// inline, as 16-byte value records one after the other in its own chunked list, so an append or a
// read touches one place. One store per process; it lives until the process ends, and deleted
// records (with an aggregate's list) are reused by later allocations of their kind.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace iges {

using AggrHandle = std::int32_t;

// Value codes of aggregate elements.
namespace aggr_code {
constexpr int kShort = 3;    // 16-bit integer (orientation flags)
constexpr int kShortAlt = 7; // 16-bit integer
constexpr int kInt = 6;      // 32-bit integer (DE numbers)
constexpr int kIntAlt = 5;   // 32-bit integer
constexpr int kIntRead = 1;  // read as a 32-bit integer, never appended
constexpr int kReal = 9;     // double
constexpr int kEmpty = 8;    // an empty value
constexpr int kText = 4;     // wide text
constexpr int kTextAlt = 10; // wide text
constexpr int kTextRead = 2; // read as wide text, never appended
} // namespace aggr_code

// Creates the heap on the first call in a process; later calls do nothing.
void InitAggrStore();

// A new, empty aggregate, or 0 when no record could be had.
AggrHandle CreateAggr();
// Frees the aggregate and the values of its elements; the heap's own record is never deleted.
void DeleteAggr(AggrHandle aggr);
// The number of elements, or -1 when aggr is not an aggregate.
int GetAggrCount(AggrHandle aggr);

// Appends a value of the given code; numbers are converted to the code's type (16-bit for 3 and 7,
// 32-bit for 5 and 6, double for 9), text is taken for 4 and 10. Other codes, a value of the wrong
// kind or an invalid handle append nothing; false then.
bool AppendToAggr(AggrHandle aggr, int code, double value);
bool AppendToAggr(AggrHandle aggr, int code, std::int32_t value);
bool AppendToAggr(AggrHandle aggr, int code, std::u16string_view text);
// Appends the numbers in order as the one-value form does, up to the first it refuses; false then.
bool AppendToAggr(AggrHandle aggr, int code, std::span<const double> values);

// Reads the element at index when its code is the requested one and the output fits the code;
// on any failure returns false and leaves out unchanged.
bool GetAggrByIndex(AggrHandle aggr, int index, int code, std::int16_t* out);
bool GetAggrByIndex(AggrHandle aggr, int index, int code, std::int32_t* out);
bool GetAggrByIndex(AggrHandle aggr, int index, int code, double* out);
bool GetAggrByIndex(AggrHandle aggr, int index, int code, std::u16string* out);

// Iterators walk one aggregate: IteratorBeginning, then while IteratorNext: GetAggrByIterator.
AggrHandle CreateAggrIterator(AggrHandle aggr);
void IteratorBeginning(AggrHandle iterator);
bool IteratorNext(AggrHandle iterator);
bool GetAggrByIterator(AggrHandle iterator, int code, std::int16_t* out);
bool GetAggrByIterator(AggrHandle iterator, int code, std::int32_t* out);
bool GetAggrByIterator(AggrHandle iterator, int code, double* out);
bool GetAggrByIterator(AggrHandle iterator, int code, std::u16string* out);
void DeleteAggrIterator(AggrHandle iterator);

namespace aggr_store_testing {
// Drops the whole store, so that the next InitAggrStore starts a fresh heap.
void Reset();
// Capacities of the chunks of an aggregate's element list, first to last; empty when invalid.
std::vector<int> ChunkCapacities(AggrHandle aggr);
} // namespace aggr_store_testing

} // namespace iges
