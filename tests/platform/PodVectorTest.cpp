// The blocks under a data set's columns: values stay in place, in order, as blocks grow from the
// allocator's into mapped ones and on through many huge pages, in place or moved, and blocks kept
// from a freed vector hold only what the next one writes.
#include "platform/dac/PodVector.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A value no other index gives, so that a value lost, repeated or moved shows.
std::uint64_t podValueAt(size_t i) { return i * 2654435761u + 7; }

// The first index whose value is wrong, or the size when all are right.
size_t firstWrongPodValue(const dac::PodVector<std::uint64_t> &v)
{
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] != podValueAt(i))
            return i;
    return v.size();
}

} // namespace

TEST(PodVector, ValuesSurviveGrowthThroughMappedBlocks)
{
    // Two vectors grown in turns, so that a block often cannot grow where it lies and must move;
    // 5,000,000 values of 8 bytes are 40 MB: the allocator's blocks, the small-page ones (256 KiB up)
    // and about twenty huge pages after it.
    constexpr size_t kValues = 5000000;
    dac::PodVector<std::uint64_t> a, b;
    for (size_t i = 0; i < kValues; ++i) {
        a.push_back(podValueAt(i));
        if (i % 2 == 0)
            b.push_back(podValueAt(i / 2));
    }
    EXPECT_EQ(a.size(), kValues);
    EXPECT_EQ(b.size(), kValues / 2);   // every second index, 0 to 4,999,998
    EXPECT_EQ(firstWrongPodValue(a), kValues);
    EXPECT_EQ(firstWrongPodValue(b), kValues / 2);

    // A copy has its own block; appending to one side leaves the other as it was.
    dac::PodVector<std::uint64_t> copy = a;
    copy.push_back(1);
    EXPECT_EQ(copy.size(), kValues + 1);
    EXPECT_EQ(a.size(), kValues);
    EXPECT_EQ(firstWrongPodValue(a), kValues);
    copy.resize(kValues);
    EXPECT_EQ(firstWrongPodValue(copy), kValues);
}

TEST(PodVector, BlocksFreedAndTakenAgainHoldOnlyTheirNewValues)
{
    // Blocks of a freed vector are handed to the next vector of the same growth: each round
    // writes other values, and none of an earlier round's may show through.
    for (std::uint64_t round = 0; round < 4; ++round) {
        dac::PodVector<std::uint64_t> v;
        for (size_t i = 0; i < 200000; ++i)   // 1.6 MB: blocks of 256 KiB, 512 KiB, 1 MiB and 2 MiB
            v.push_back(podValueAt(i) ^ round);
        size_t wrong = 0;
        for (size_t i = 0; i < v.size(); ++i)
            wrong += v[i] != (podValueAt(i) ^ round);
        EXPECT_EQ(wrong, 0u) << "round " << round;
        v.resize(250000);   // new values are zeros, not what the block held before
        for (size_t i = 200000; i < 250000; ++i)
            wrong += v[i] != 0;
        EXPECT_EQ(wrong, 0u) << "round " << round;
    }
}

TEST(PodVector, BytesAppendedAcrossBlockEdgesKeepTheirOrder)
{
    // Texts of 1 to 97 bytes appended one after another across the 2 MiB and 4 MiB edges: no byte
    // is lost or doubled where a block grows.
    dac::PodVector<char> bytes;
    std::string expected;
    std::string text;
    for (int i = 0; expected.size() < (size_t(5) << 20); ++i) {
        text.assign(size_t(i % 97 + 1), char('a' + i % 26));
        bytes.append(text.data(), text.size());
        expected += text;
    }
    ASSERT_EQ(bytes.size(), expected.size());
    EXPECT_EQ(std::string(bytes.data(), bytes.size()), expected);

    // Room reserved at once past the edges holds what is appended after it.
    dac::PodVector<char> reserved;
    reserved.reserve(3 << 20);
    reserved.append(expected.data(), expected.size());
    EXPECT_EQ(std::string(reserved.data(), reserved.size()), expected);
}

TEST(PodVector, GrowingARowAtATimeTakesRoomByDoubling)
{
    // A column grown one NULL or one odd value at a time goes through resize(size() + 1): its room
    // must double as push_back's does, or reading N rows copies the column about N / 256 times.
    // From 16 values by doubling to 2^20 >= 1,000,000: the blocks 2^4 … 2^20, 17 in all.
    constexpr size_t kValues = 1000000;
    dac::PodVector<std::uint64_t> grown;
    size_t blocks = 0, capacity = 0;
    for (size_t i = 0; i < kValues; ++i) {
        grown.resize(i + 1);
        grown[i] = podValueAt(i);
        if (grown.capacity() != capacity) {
            capacity = grown.capacity();
            ++blocks;
        }
    }
    EXPECT_LE(blocks, 17u);
    EXPECT_EQ(firstWrongPodValue(grown), kValues);
    // Room asked for exactly stays exact: a reserve is not doubled.
    dac::PodVector<std::uint64_t> reserved;
    reserved.reserve(100);
    EXPECT_EQ(reserved.capacity(), 100u);
}
