#pragma once

#include "aggregate_store.h"
#include "param_stream.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace iges {

// An aggregate that lives as long as its entity.
class OwnedAggr {
public:
    OwnedAggr() : handle_((InitAggrStore(), CreateAggr())) {}
    ~OwnedAggr() { DeleteAggr(handle_); }
    OwnedAggr(const OwnedAggr&) = delete;
    OwnedAggr& operator=(const OwnedAggr&) = delete;
    operator AggrHandle() const { return handle_; }
    int Count() const { return GetAggrCount(handle_); }

private:
    AggrHandle handle_;
};

// Reading and writing the lists.
std::vector<int32_t> AggrInts(AggrHandle aggr);
std::vector<double> AggrReals(AggrHandle aggr);
// The element's value whatever its code (6 or 3), for lists that mix DE numbers and flags.
int32_t AggrIntAt(AggrHandle aggr, int index);
// False, and the record failed, when a count is larger than what is left of the file could hold.
bool PlausibleCount(ParamStream& s, int64_t count);
// Reads up to `count` values of one kind into the aggregate; a record that ends early gives fewer
// (writers leave out trailing lists). False when the record is damaged.
bool ReadIntsInto(ParamStream& s, int64_t count, AggrHandle aggr);
bool ReadRealsInto(ParamStream& s, int64_t count, AggrHandle aggr);
void WriteReals(ParamStream& s, const std::vector<double>& values);
void WritePointers(ParamStream& s, const std::vector<int32_t>& values);
// A count read from a file; negative counts mean none.
inline int64_t NonNegative(int64_t n) {
    return n > 0 ? n : 0;
}
// The product of counts, held below 2^62 so that no count from a file can overflow it.
int64_t CountProduct(std::initializer_list<int64_t> counts);

} // namespace iges
