// Where the columns of a data set get their memory. A large column is filled once, front to back,
// right after its block is grown; each first touch of a 4 KiB page is a fault, and a fault costs
// far more than writing the page (on a virtual machine some fifty times more). Large blocks are
// therefore mapped in whole 2 MiB huge pages, starting on one: a page is faulted every 2 MiB, and
// a block that grows keeps its huge pages when it moves, its page tables moved, not its bytes.
// Without huge pages (the system's setting) the same blocks work in small pages.
#include "platform/dac/PodVector.h"

#include <sys/mman.h>

#include <cstdint>

namespace dac::podblocks {
namespace {

// A mapped block is a whole number of huge pages, and starts on one.
constexpr size_t kHugePage = size_t(2) << 20;
// Blocks from one huge page up are mapped; smaller ones come from the allocator, which hands
// freed memory out again without new faults. (A huge page only partly filled is resident whole:
// from this size up that is never more than the block holds.)
constexpr size_t kMappedBytes = kHugePage;

size_t mappedLength(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// A fresh mapping of `length` bytes (a multiple of kHugePage) starting on a huge page.
void *mapAligned(size_t length)
{
    void *raw = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    if (const size_t tail = start + length + kHugePage - (aligned + length))
        munmap(reinterpret_cast<void *>(aligned + length), tail);
    void *block = reinterpret_cast<void *>(aligned);
    madvise(block, length, MADV_HUGEPAGE);   // a hint: without huge pages the block still works
    return block;
}

} // namespace

void *Grow(void *data, size_t oldBytes, size_t usedBytes, size_t &bytes)
{
    if (bytes < kMappedBytes) {
        void *grown = std::realloc(data, bytes);
        if (!grown)
            throw std::bad_alloc();
        return grown;
    }
    const size_t length = mappedLength(bytes);
    bytes = length;
    if (data && oldBytes >= kMappedBytes) {
        const size_t oldLength = mappedLength(oldBytes);
        // In place when the addresses after the block are free, else its pages move whole into
        // a new block: no byte is copied either way.
        if (mremap(data, oldLength, length, 0) != MAP_FAILED)
            return data;
        void *block = mapAligned(length);
        if (mremap(data, oldLength, oldLength, MREMAP_MAYMOVE | MREMAP_FIXED, block) == MAP_FAILED) {
            munmap(block, length);
            throw std::bad_alloc();
        }
        return block;
    }
    void *block = mapAligned(length);
    if (usedBytes)
        std::memcpy(block, data, usedBytes);
    std::free(data);
    return block;
}

void Release(void *data, size_t bytes)
{
    if (bytes >= kMappedBytes)
        munmap(data, mappedLength(bytes));
    else
        std::free(data);
}

} // namespace dac::podblocks
