/*
 * Tests the aggregate store through its handles: appending values under a type code, reading them
 * by index or iterator, deleting and reusing records, and refusing an append when memory runs out.
 * The AggregateStore fixture gives its tests a store that was just reset and started.
 * AggregateStoreLog adds a current folder of its own, where the store writes sdai.log. Failed
 * allocations come from a hook that is given the size asked for, and the fixtures clear it before
 * and after a test so that it cannot reach the next one.
 */
#include "aggregate_store.h"
#include "chunked_buffer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace iges {
namespace {

namespace fs = std::filesystem;

// The heap's own record: its count is the number of records in the heap.
constexpr AggrHandle kHeap = 12;

class AggregateStore : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared first, so that a hook left behind cannot refuse what InitAggrStore allocates.
        chunk_memory::setFailureHookForTests({});
        aggr_store_testing::Reset();
        InitAggrStore();
    }
    void TearDown() override { chunk_memory::setFailureHookForTests({}); }

    // Element i holds the value i, which the tests rely on when they read back. The append is
    // checked with EXPECT because ASSERT works only in functions that return void.
    static AggrHandle filledWithInts(int count) {
        const AggrHandle aggr = CreateAggr();
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(AppendToAggr(aggr, aggr_code::kInt, i));
        return aggr;
    }
};

// The log goes to the current folder, so these tests run in a folder of their own.
class AggregateStoreLog : public AggregateStore {
protected:
    void SetUp() override {
        AggregateStore::SetUp();
        previous_ = fs::current_path();
        // The process id keeps test programs that run side by side out of each other's logs.
        folder_ = fs::temp_directory_path() / ("aggr-log-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        fs::current_path(folder_);
    }
    void TearDown() override {
        AggregateStore::TearDown();
        // The process leaves the folder before it is removed, or later tests would start in a
        // current folder that no longer exists.
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }
    std::string log() const {
        std::ifstream in(folder_ / "sdai.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Makes allocations of exactly these sizes in bytes fail, while other sizes still succeed. The
    // list is captured by value because the hook outlives this call.
    static void failSizes(std::vector<int> sizes) {
        chunk_memory::setFailureHookForTests(
            [sizes](int bytes) { return std::find(sizes.begin(), sizes.end(), bytes) != sizes.end(); });
    }

private:
    fs::path previous_;
    fs::path folder_;
};

TEST_F(AggregateStore, HandlesOfAFreshStoreStartAfterTheStoresOwnRecords) {
    // A store that was just started already counts two records, so the first list made by a test
    // is the third.
    EXPECT_EQ(GetAggrCount(kHeap), 2);
    const AggrHandle first = CreateAggr();
    EXPECT_EQ(first, 44);
    ASSERT_TRUE(AppendToAggr(first, aggr_code::kReal, 1.5));
    const AggrHandle second = CreateAggr();
    // Neighbouring records are 16 apart, and 44 + 16 = 60 shows that the append in between took no
    // record.
    EXPECT_EQ(second, 60); // the value lives in the first one's list, not in the heap
    InitAggrStore();       // a second start keeps the heap
    EXPECT_EQ(GetAggrCount(first), 1);
}

TEST_F(AggregateStore, ChunksDoubleUpToTheirLimitThenAnotherChunkFollows) {
    const AggrHandle aggr = CreateAggr();
    struct Step {
        int elements;
        std::vector<int> capacities;
    };
    // A chunk of 256 holds (256 - 4) / 16 = 15 values, so the 16th doubles it to 512. At 32768 it
    // holds 2047 and grows no more: value 2048 opens a second chunk, and 20000 values need ten,
    // since nine hold 18423.
    const Step steps[] = {
        // 16 bytes a value, 4 bytes of every chunk kept free.
        {0, {256}},
        {15, {256}},
        {16, {512}},
        {2047, {32768}},
        {2048, {32768, 32768}},
        {20000, std::vector<int>(10, 32768)},
    };
    int appended = 0;
    for (const Step& step : steps) {
        // The counter runs on from step to step, so a step tops up the same list to its number of
        // elements.
        for (; appended < step.elements; ++appended)
            ASSERT_TRUE(AppendToAggr(aggr, aggr_code::kReal, appended * 0.5));
        EXPECT_EQ(aggr_store_testing::ChunkCapacities(aggr), step.capacities) << step.elements;
    }
    ASSERT_EQ(GetAggrCount(aggr), 20000);
    // Reads across the chunk borders too, the first of them between index 2046 and 2047. Multiples
    // of 0.5 are exact in binary, so the values can be compared for equality.
    for (int i = 0; i < 20000; ++i) {
        double value = -1;
        ASSERT_TRUE(GetAggrByIndex(aggr, i, aggr_code::kReal, &value));
        ASSERT_EQ(value, i * 0.5) << i;
    }
}

TEST_F(AggregateStore, ValuesReadBackOnlyWithTheirOwnCode) {
    const AggrHandle aggr = CreateAggr();
    ASSERT_TRUE(AppendToAggr(aggr, aggr_code::kShort, -1));
    ASSERT_TRUE(AppendToAggr(aggr, aggr_code::kInt, 123457));
    ASSERT_TRUE(AppendToAggr(aggr, aggr_code::kReal, 2.25));
    ASSERT_TRUE(AppendToAggr(aggr, aggr_code::kText, u"Face"));

    // The outputs start with values that differ from the stored ones, so a read that reports
    // success without writing is noticed.
    std::int16_t shortValue = 7;
    std::int32_t intValue = 7;
    double realValue = 7;
    std::u16string text = u"unchanged";
    EXPECT_TRUE(GetAggrByIndex(aggr, 0, aggr_code::kShort, &shortValue));
    EXPECT_TRUE(GetAggrByIndex(aggr, 1, aggr_code::kInt, &intValue));
    EXPECT_TRUE(GetAggrByIndex(aggr, 2, aggr_code::kReal, &realValue));
    EXPECT_TRUE(GetAggrByIndex(aggr, 3, aggr_code::kText, &text));
    EXPECT_EQ(shortValue, -1);
    EXPECT_EQ(intValue, 123457);
    EXPECT_EQ(realValue, 2.25);
    EXPECT_EQ(text, u"Face");

    // Each failure leaves the output as it was.
    double real = 99;
    std::int32_t integer = 99;
    EXPECT_FALSE(GetAggrByIndex(aggr, 1, aggr_code::kReal, &real));    // stored as code 6
    EXPECT_FALSE(GetAggrByIndex(aggr, 0, aggr_code::kInt, &integer));  // stored as code 3
    EXPECT_FALSE(GetAggrByIndex(aggr, -1, aggr_code::kInt, &integer)); // negative index
    EXPECT_FALSE(GetAggrByIndex(aggr, 4, aggr_code::kInt, &integer));  // past the end
    EXPECT_FALSE(GetAggrByIndex(aggr, 1, aggr_code::kReal, &integer)); // output of another type
    EXPECT_FALSE(GetAggrByIndex(0, 0, aggr_code::kInt, &integer));     // no aggregate
    EXPECT_EQ(real, 99);
    EXPECT_EQ(integer, 99);
}

// Lists filled in turn keep their own values, also across chunks, and a deleted one (its texts
// with it) leaves the other whole.
TEST_F(AggregateStore, ListsFilledInTurnKeepTheirOwnValues) {
    const AggrHandle first = CreateAggr();
    const AggrHandle second = CreateAggr();
    // Each list gets 3000 numbers and 1500 texts. At 2047 values to a full chunk, 4500 values
    // spread over three chunks.
    constexpr int kCount = 3000;
    for (int i = 0; i < kCount; ++i) {
        ASSERT_TRUE(AppendToAggr(first, aggr_code::kReal, i + 0.25));
        ASSERT_TRUE(AppendToAggr(second, aggr_code::kInt, -i));
        // Odd rounds put the text into the first list, even ones into the second, so the two lists
        // have different layouts.
        ASSERT_TRUE(AppendToAggr(i % 2 ? first : second, aggr_code::kText, std::u16string(1, u'a' + i % 26)));
    }
    DeleteAggr(first);
    // Made after the delete and before the second list is read, so that reused memory still
    // belonging to that list would show up as a wrong value.
    const AggrHandle third = CreateAggr();
    ASSERT_TRUE(AppendToAggr(third, aggr_code::kText, u"new"));
    ASSERT_EQ(GetAggrCount(second), kCount * 3 / 2);
    // The second list has two entries for an even i and one for an odd i: round 0 reads entries 0
    // and 1, round 1 reads entry 2, round 2 reads entries 3 and 4.
    for (int i = 0, index = 0; i < kCount; ++i) {
        std::int32_t value = 1;
        ASSERT_TRUE(GetAggrByIndex(second, index++, aggr_code::kInt, &value));
        ASSERT_EQ(value, -i);
        if (i % 2 == 0) {
            std::u16string text;
            ASSERT_TRUE(GetAggrByIndex(second, index++, aggr_code::kText, &text));
            ASSERT_EQ(text, std::u16string(1, u'a' + i % 26)) << i;
        }
    }
    std::u16string text;
    ASSERT_TRUE(GetAggrByIndex(third, 0, aggr_code::kText, &text));
    EXPECT_EQ(text, u"new");
}

// Many values at once go in as one by one would, in order across the pieces they are taken in, up
// to the first one the code refuses.
TEST_F(AggregateStore, ManyValuesAppendInOrderUpToTheFirstRefused) {
    struct Case {
        int code;
        int count;
        int refusedAt; // -1: none
    };
    // The cases cover an empty input, a long one without a refusal, and a refusal in the middle,
    // at the first value and at the last. The text case is refused at 0 because a number does not
    // go under a text code.
    const Case cases[] = {{aggr_code::kReal, 0, -1},     {aggr_code::kReal, 1000, -1},
                          {aggr_code::kShort, 300, 200}, {aggr_code::kShort, 300, 0},
                          {aggr_code::kInt, 129, 128},   {aggr_code::kText, 3, 0}};
    for (const Case& c : cases) {
        std::vector<double> values;
        // A value equals its index, except the one to be refused: 1e10 is above 2147483647, the
        // largest 32-bit integer, and so above the 16-bit range too.
        for (int i = 0; i < c.count; ++i)
            values.push_back(i == c.refusedAt ? 1e10 : i);
        const AggrHandle aggr = CreateAggr();
        EXPECT_EQ(AppendToAggr(aggr, c.code, values), c.refusedAt < 0) << c.code << " " << c.count;
        // The values before the refused one stay in the list: 300 shorts with a refusal at 200
        // leave 200 elements.
        const int appended = c.refusedAt < 0 ? c.count : c.refusedAt;
        ASSERT_EQ(GetAggrCount(aggr), appended) << c.code << " " << c.count;
        for (int i = 0; i < appended; ++i) {
            double real = -1;
            std::int32_t integer = -1;
            std::int16_t small = -1;
            // The output must have the type that belongs to the code. The text case does not get
            // here, since none of its values went in.
            const bool read = c.code == aggr_code::kReal  ? GetAggrByIndex(aggr, i, c.code, &real)
                              : c.code == aggr_code::kInt ? GetAggrByIndex(aggr, i, c.code, &integer)
                                                          : GetAggrByIndex(aggr, i, c.code, &small);
            ASSERT_TRUE(read) << i;
            ASSERT_EQ(c.code == aggr_code::kReal ? real : c.code == aggr_code::kInt ? integer : small, i);
        }
    }
}

TEST_F(AggregateStore, CodesThatCarryNoValueAppendNothing) {
    const AggrHandle aggr = CreateAggr();
    for (int code : {0, 1, 2, 8, 11, 1026})
        EXPECT_FALSE(AppendToAggr(aggr, code, 5)) << code;
    EXPECT_FALSE(AppendToAggr(aggr, aggr_code::kShort, 70000)); // does not fit 16 bits
    EXPECT_FALSE(AppendToAggr(aggr, aggr_code::kInt, u"text")); // text for a number code
    EXPECT_FALSE(AppendToAggr(aggr, aggr_code::kText, 1.0));    // a number for a text code
    EXPECT_FALSE(AppendToAggr(kHeap, aggr_code::kInt, 1));      // the heap's own list
    EXPECT_EQ(GetAggrCount(aggr), 0);
    // The store's own two records and aggr make three.
    EXPECT_EQ(GetAggrCount(kHeap), 3); // nothing was left behind in the heap
}

TEST_F(AggregateStore, CountOfAnythingButAnAggregateIsMinusOne) {
    const AggrHandle aggr = filledWithInts(2);
    const AggrHandle iterator = CreateAggrIterator(aggr);
    const AggrHandle deleted = CreateAggr();
    DeleteAggr(deleted);
    // 0, -16 and 8 lie below the heap's record at 12, 13 is not where a record starts, and 1 << 20
    // is far beyond the few records made here. The iterator and the deleted list had real records,
    // but these are not lists now.
    for (AggrHandle handle : {0, -16, 8, 13, iterator, deleted, 1 << 20})
        EXPECT_EQ(GetAggrCount(handle), -1) << handle;
    EXPECT_EQ(GetAggrCount(aggr), 2);
}

TEST_F(AggregateStore, IteratorWalksEveryElementOnceAndStopsForGood) {
    for (int count : {0, 1, 5}) {
        const AggrHandle aggr = filledWithInts(count);
        const AggrHandle iterator = CreateAggrIterator(aggr);
        ASSERT_NE(iterator, 0);
        // The second pass shows that IteratorBeginning restarts an iterator that has run to its
        // end.
        for (int pass = 0; pass < 2; ++pass) {
            IteratorBeginning(iterator);
            std::vector<int> seen;
            // After IteratorBeginning the iterator stands before the first element, so
            // IteratorNext comes before the first read, and an empty list ends the loop at once.
            while (IteratorNext(iterator)) {
                std::int32_t value = -1;
                ASSERT_TRUE(GetAggrByIterator(iterator, aggr_code::kInt, &value));
                seen.push_back(value);
            }
            EXPECT_EQ(static_cast<int>(seen.size()), count);
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(seen[i], i);
            EXPECT_FALSE(IteratorNext(iterator));
            EXPECT_FALSE(IteratorNext(iterator));
        }
        DeleteAggrIterator(iterator);
        // The handle of a deleted iterator is refused like the end of a list.
        EXPECT_FALSE(IteratorNext(iterator));
    }
}

TEST_F(AggregateStore, DeletedRecordsAreReusedBeforeTheHeapGrows) {
    const AggrHandle aggr = filledWithInts(100);
    // Counted while the list is alive, so the comparisons below show that its record was reused
    // and no other was added.
    const int records = GetAggrCount(kHeap);
    DeleteAggr(aggr);
    DeleteAggr(aggr); // a second delete finds no aggregate
    const AggrHandle again = CreateAggr();
    EXPECT_EQ(again, aggr);
    EXPECT_EQ(GetAggrCount(again), 0);
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(AppendToAggr(again, aggr_code::kReal, 1.0));
    EXPECT_EQ(GetAggrCount(kHeap), records);
    // 100 values need 1600 bytes and the 4 kept free; 1024 is too small, so the chunk has doubled
    // to 2048.
    EXPECT_EQ(aggr_store_testing::ChunkCapacities(again), std::vector<int>{2048}); // its chunks were kept

    // Deleting the heap's own record has no effect.
    DeleteAggr(kHeap);
    EXPECT_EQ(GetAggrCount(kHeap), records);
}

TEST_F(AggregateStore, IteratorOfADeletedAggregateFailsAndIsStillFreed) {
    const AggrHandle aggr = filledWithInts(3);
    const AggrHandle iterator = CreateAggrIterator(aggr);
    DeleteAggr(aggr);
    std::int32_t value = 42;
    EXPECT_FALSE(IteratorNext(iterator));
    EXPECT_FALSE(GetAggrByIterator(iterator, aggr_code::kInt, &value));
    EXPECT_EQ(value, 42);
    DeleteAggrIterator(iterator);
    // CreateAggr runs first and takes the record of the deleted list. The new iterator then gets
    // the old iterator's handle, which shows that its record was freed although its list was gone.
    EXPECT_EQ(CreateAggrIterator(CreateAggr()), iterator);
}

TEST_F(AggregateStoreLog, AChunkThatCannotGrowKeepsItsElementsAndRefusesTheAppend) {
    const AggrHandle aggr = filledWithInts(15);
    // The 15 values fill the first chunk of 256 bytes, so the next append has to grow it to 512,
    // the size refused here.
    failSizes({512});
    EXPECT_FALSE(AppendToAggr(aggr, aggr_code::kInt, 15));
    EXPECT_EQ(log(), "Memory allocation failed while 512 extent\n");
    EXPECT_EQ(GetAggrCount(aggr), 15);
    std::int32_t last = -1;
    EXPECT_TRUE(GetAggrByIndex(aggr, 14, aggr_code::kInt, &last));
    EXPECT_EQ(last, 14);

    // The same append now succeeds, so the failure left the list fit for use.
    chunk_memory::setFailureHookForTests({});
    EXPECT_TRUE(AppendToAggr(aggr, aggr_code::kInt, 15));
    EXPECT_EQ(GetAggrCount(aggr), 16);
    EXPECT_TRUE(GetAggrByIndex(aggr, 15, aggr_code::kInt, &last));
    EXPECT_EQ(last, 15);
}

TEST_F(AggregateStoreLog, ANewChunkHalvesItsSizeUntilMemoryIsHad) {
    struct Case {
        std::vector<int> failing;
        std::string log;
        bool appends;
    };
    // A new list asks for 256 bytes, then 128, then 64. In the first case 64 is granted, which is
    // room for (64 - 4) / 16 = 3 values. In the second it is refused too, and nothing smaller is
    // tried.
    const Case cases[] = {
        {{256, 128},
         "Memory allocation failed while 256 construct\nMemory allocation failed while 128 construct\n",
         true},
        {{256, 128, 64},
         "Memory allocation failed while 256 construct\nMemory allocation failed while 128 construct\n"
         "Memory allocation failed while 64 construct\n",
         false},
    };
    for (const Case& c : cases) {
        // Removed so that the comparison below sees the lines of one case.
        fs::remove("sdai.log");
        failSizes(c.failing);
        const AggrHandle aggr = CreateAggr();
        // The handle is valid even when the list got no chunk.
        ASSERT_NE(aggr, 0);
        EXPECT_EQ(log(), c.log);
        // The hook is gone before the append, so in the second case it fails because the list has
        // no chunk, not because memory is refused again.
        chunk_memory::setFailureHookForTests({});
        EXPECT_EQ(AppendToAggr(aggr, aggr_code::kInt, 1), c.appends);
        EXPECT_EQ(GetAggrCount(aggr), c.appends ? 1 : 0);
    }
}

TEST_F(AggregateStoreLog, ALogThatCannotBeOpenedLosesTheLineOnly) {
    // A folder with the log's name makes opening the log fail. The append must still be refused in
    // the normal way, with the 15 elements kept.
    fs::create_directory("sdai.log");
    const AggrHandle aggr = filledWithInts(15);
    failSizes({512});
    EXPECT_FALSE(AppendToAggr(aggr, aggr_code::kInt, 15));
    EXPECT_EQ(GetAggrCount(aggr), 15);
}

} // namespace
} // namespace iges
