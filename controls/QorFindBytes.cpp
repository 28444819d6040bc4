#include "controls/QorFindBytes.h"

#include <cstring>

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#define QOR_FIND_BYTES_SIMD 1
#endif

namespace {

#ifdef QOR_FIND_BYTES_SIMD
// Candidates are the places where both the needle's first and its last byte match, tested a
// vector of places at a time; only they are compared in full. Each loop below stops at the first
// match, or leaves AFrom at the first start it has not looked at.
inline const char *firstCandidateMatch(const char *AAt, unsigned AMask, const char *ANeedle, std::size_t ANeedleLength)
{
    while (AMask) {
        const unsigned bit = unsigned(__builtin_ctz(AMask));
        if (std::memcmp(AAt + bit + 1, ANeedle + 1, ANeedleLength - 2) == 0)
            return AAt + bit;
        AMask &= AMask - 1;
    }
    return nullptr;
}

__attribute__((target("avx2"))) const char *findBytesAvx2(const char *AText, std::size_t &AFrom, std::size_t AStarts,
                                                          const char *ANeedle, std::size_t ANeedleLength)
{
    const __m256i first = _mm256_set1_epi8(ANeedle[0]);
    const __m256i last = _mm256_set1_epi8(ANeedle[ANeedleLength - 1]);
    for (; AFrom + 32 <= AStarts; AFrom += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(AText + AFrom));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(AText + AFrom + ANeedleLength - 1));
        const unsigned mask = unsigned(_mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last))));
        if (mask)
            if (const char *found = firstCandidateMatch(AText + AFrom, mask, ANeedle, ANeedleLength))
                return found;
    }
    return nullptr;
}

const char *findBytesSse2(const char *AText, std::size_t &AFrom, std::size_t AStarts, const char *ANeedle,
                          std::size_t ANeedleLength)
{
    const __m128i first = _mm_set1_epi8(ANeedle[0]);
    const __m128i last = _mm_set1_epi8(ANeedle[ANeedleLength - 1]);
    for (; AFrom + 16 <= AStarts; AFrom += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(AText + AFrom));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(AText + AFrom + ANeedleLength - 1));
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        if (mask)
            if (const char *found = firstCandidateMatch(AText + AFrom, mask, ANeedle, ANeedleLength))
                return found;
    }
    return nullptr;
}

const bool hasAvx2 = __builtin_cpu_supports("avx2");
#endif

} // namespace

const char *FindBytes(const char *AText, std::size_t ALength, const char *ANeedle, std::size_t ANeedleLength)
{
    if (ANeedleLength == 0)
        return AText;
    if (ALength < ANeedleLength)
        return nullptr;
    if (ANeedleLength == 1)
        return static_cast<const char *>(std::memchr(AText, ANeedle[0], ALength));
    std::size_t from = 0;
#ifdef QOR_FIND_BYTES_SIMD
    // Places a needle may start at: [0, starts).
    const std::size_t starts = ALength - ANeedleLength + 1;
    if (const char *found = hasAvx2 ? findBytesAvx2(AText, from, starts, ANeedle, ANeedleLength)
                                    : findBytesSse2(AText, from, starts, ANeedle, ANeedleLength))
        return found;
#endif
    // The last places, fewer than a vector's width.
    return static_cast<const char *>(memmem(AText + from, ALength - from, ANeedle, ANeedleLength));
}
