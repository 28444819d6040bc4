// The byte finder of the search list's scan against the standard library's find, over every place
// a needle can stand in texts around the widths the finder tests at once (16 and 32 bytes).
#include "controls/QorFindBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace controlstest {
namespace {

std::size_t findAt(const std::string &AText, const std::string &ANeedle)
{
    const char *found = FindBytes(AText.data(), AText.size(), ANeedle.data(), ANeedle.size());
    return found ? std::size_t(found - AText.data()) : std::string::npos;
}

TEST(FindBytes, FindsTheFirstPlaceAsTheStandardFindDoes)
{
    // Needles of one byte, two, three, of a vector's width and more; "đ" is two bytes of UTF-8.
    const std::string needles[] = {"a", "ab", "aba", "đư", "xoài cát", "qqqqqqqqqqqqqqqqr",
                                   "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz!"};
    for (const std::string &needle : needles) {
        for (std::size_t length = 0; length <= 100; ++length) {
            // Fillers that share the needle's first and last bytes but not its middle, so that
            // many places are candidates and few are matches.
            std::string filler(length, needle.front());
            for (std::size_t i = 1; i < length; i += 3)
                filler[i] = needle.back();
            for (std::size_t at = 0; at + needle.size() <= length; ++at) {
                std::string text = filler;
                text.replace(at, needle.size(), needle);
                ASSERT_EQ(findAt(text, needle), text.find(needle)) << needle << " in " << length << " at " << at;
            }
            ASSERT_EQ(findAt(filler, needle), filler.find(needle)) << needle << " absent from " << length;
        }
    }
}

TEST(FindBytes, ZeroBytesAndAnEmptyNeedle)
{
    // The prepared texts end each cell with a zero byte: a needle never runs across one unless
    // it holds one itself.
    const std::string text("b\0ánh\0bánh", 12);
    EXPECT_EQ(findAt(text, "bánh"), 7u);
    EXPECT_EQ(findAt(text, std::string("b\0á", 4)), 0u);
    EXPECT_EQ(findAt(text, ""), 0u);
    EXPECT_EQ(findAt("", "a"), std::string::npos);
}

} // namespace
} // namespace controlstest
