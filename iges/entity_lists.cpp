/*
 * Copies aggregates into vectors, fills aggregates from a parameter stream and writes vectors back
 * as parameters. Counts that come from a file are bounded before a loop trusts them: CountProduct
 * keeps their product from overflowing, and PlausibleCount fails the record before any value is
 * read.
 */
#include "entity_lists.h"

#include <array>
#include <span>
#include <string>

namespace iges {

std::vector<int32_t> AggrInts(AggrHandle aggr) {
    std::vector<int32_t> values;
    const int n = GetAggrCount(aggr);
    for (int i = 0; i < n; ++i)
        values.push_back(AggrIntAt(aggr, i));
    return values;
}

std::vector<double> AggrReals(AggrHandle aggr) {
    std::vector<double> values;
    const int n = GetAggrCount(aggr);
    // reserve takes an unsigned size, so a negative count would turn into a huge one.
    values.reserve(n > 0 ? n : 0);
    for (int i = 0; i < n; ++i) {
        double v = 0.0;
        GetAggrByIndex(aggr, i, aggr_code::kReal, &v);
        values.push_back(v);
    }
    return values;
}

// Asks for the int code first and for the short one if that gives nothing; the result is 0 when
// neither sets a value.
int32_t AggrIntAt(AggrHandle aggr, int index) {
    int32_t v = 0;
    if (GetAggrByIndex(aggr, index, aggr_code::kInt, &v))
        return v;
    int16_t s = 0;
    GetAggrByIndex(aggr, index, aggr_code::kShort, &s);
    return s;
}

int64_t CountProduct(std::initializer_list<int64_t> counts) {
    constexpr int64_t kLimit = int64_t{1} << 62;
    int64_t product = 1;
    for (int64_t n : counts) {
        n = NonNegative(n);
        // Dividing the limit avoids the overflow that multiplying first could cause. For 2^40 and
        // 2^30, 2^40 exceeds 2^62 / 2^30 = 2^32, so 2^62 is returned; 3 and 4 give 12.
        if (n != 0 && product > kLimit / n)
            return kLimit;
        product *= n;
    }
    return product;
}

bool PlausibleCount(ParamStream& s, int64_t count) {
    // Allows one value per two characters left, plus one: 10 characters admit 6 values, and a
    // count of 7 fails the record.
    if (count <= static_cast<int64_t>(s.RemainingCharacters() / 2 + 1))
        return true;
    s.Fail("a count of " + std::to_string(count) + " values is more than the file holds");
    return false;
}

namespace {

// Reads the values in batches and appends each batch at once.
template <typename Read> bool ReadInto(ParamStream& s, int64_t count, AggrHandle aggr, int code, Read read) {
    if (!PlausibleCount(s, count))
        return false;
    std::array<double, 128> batch;
    // A count of 300 is appended as 128, 128 and 44 values. The end of the record is checked
    // before each value, so a short record leaves a smaller last batch.
    for (int64_t i = 0; i < count && !s.RecordEnded();) {
        std::size_t n = 0;
        for (; n < batch.size() && i < count && !s.RecordEnded(); ++n, ++i)
            batch[n] = read(s);
        AppendToAggr(aggr, code, std::span<const double>(batch.data(), n));
    }
    return !s.Failed();
}

} // namespace

bool ReadIntsInto(ParamStream& s, int64_t count, AggrHandle aggr) {
    // The integers pass through the batch of doubles unchanged, as a double holds every 32-bit
    // integer exactly.
    return ReadInto(s, count, aggr, aggr_code::kInt, [](ParamStream& p) { return p.ReadPointer(); });
}

bool ReadRealsInto(ParamStream& s, int64_t count, AggrHandle aggr) {
    return ReadInto(s, count, aggr, aggr_code::kReal, [](ParamStream& p) { return p.ReadReal(); });
}

void WriteReals(ParamStream& s, const std::vector<double>& values) {
    for (double v : values)
        s.WriteReal(v);
}

void WritePointers(ParamStream& s, const std::vector<int32_t>& values) {
    for (int32_t v : values)
        s.WritePointer(v);
}

} // namespace iges
