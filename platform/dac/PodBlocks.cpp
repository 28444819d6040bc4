// Where the columns of a data set get their memory. A column is filled front to back right after
// its block is grown, and each first touch of a 4 KiB page is a fault that costs far more than
// writing the page (on a virtual machine some fifty times more). So:
// - blocks from one huge page (2 MiB) up are mapped in whole huge pages, starting on one: a fault
//   every 2 MiB; a block that grows keeps them when it moves, its page tables moved, not its bytes;
// - mapped blocks below that are kept when freed (up to kKeptBytes in all) and handed out again to
//   the next read of that size, their pages already there: reading a list again faults no page;
// - small blocks come from the allocator, which reuses freed memory itself.
// Without huge pages (the system's setting) the same blocks work in small pages.
#include "platform/dac/PodVector.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace dac::podblocks {
namespace {

constexpr size_t kPage = size_t(4) << 10;
constexpr size_t kHugePage = size_t(2) << 20;
// Blocks from this size up are mapped; smaller ones come from the allocator.
constexpr size_t kMappedBytes = size_t(256) << 10;
// The most bytes of freed blocks kept for reuse.
constexpr size_t kKeptBytes = size_t(32) << 20;

enum class Kind { Allocated, Paged, Huge };

// A block's kind by its size; a huge block read back through a capacity may be a value's size
// short of its length, so anything above the last small-page length counts as huge.
Kind kindOf(size_t bytes)
{
    if (bytes < kMappedBytes)
        return Kind::Allocated;
    return bytes > kHugePage - kPage ? Kind::Huge : Kind::Paged;
}

size_t lengthOf(size_t bytes, Kind kind)
{
    const size_t unit = kind == Kind::Huge ? kHugePage : kPage;
    return (bytes + unit - 1) / unit * unit;
}

// Freed small-page blocks, by length, for the next block of the same length.
class KeptBlocks
{
public:
    void *take(size_t length)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (size_t i = m_blocks.size(); i-- > 0;) {
            if (m_blocks[i].length != length)
                continue;
            void *block = m_blocks[i].data;
            m_blocks[i] = m_blocks.back();
            m_blocks.pop_back();
            m_bytes -= length;
            return block;
        }
        return nullptr;
    }
    bool keep(void *data, size_t length)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bytes + length > kKeptBytes)
            return false;
        m_blocks.push_back({data, length});
        m_bytes += length;
        return true;
    }

private:
    struct Block
    {
        void *data;
        size_t length;
    };
    std::mutex m_mutex;
    std::vector<Block> m_blocks;
    size_t m_bytes = 0;
};

// Never destroyed: columns of static data sets are freed after every static object has gone.
KeptBlocks &keptBlocks()
{
    static KeptBlocks *blocks = new KeptBlocks;
    return *blocks;
}

void *mapPaged(size_t length)
{
    if (void *block = keptBlocks().take(length))
        return block;
    void *block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    return block;
}

// A fresh mapping of `length` bytes (a multiple of kHugePage) starting on a huge page.
void *mapHuge(size_t length)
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

// A huge block grown in place when the addresses after it are free, else its pages moved whole
// into a new block; null when neither can be done.
void *growHuge(void *data, size_t oldLength, size_t length)
{
    if (mremap(data, oldLength, length, 0) != MAP_FAILED)
        return data;
    void *block = mapHuge(length);
    if (mremap(data, oldLength, oldLength, MREMAP_MAYMOVE | MREMAP_FIXED, block) == MAP_FAILED) {
        munmap(block, length);
        throw std::bad_alloc();
    }
    return block;
}

} // namespace

void *Grow(void *data, size_t oldBytes, size_t usedBytes, size_t &bytes)
{
    const Kind kind = kindOf(bytes);
    if (kind == Kind::Allocated) {
        void *grown = std::realloc(data, bytes);
        if (!grown)
            throw std::bad_alloc();
        return grown;
    }
    const size_t length = lengthOf(bytes, kind);
    bytes = length;
    const Kind oldKind = data ? kindOf(oldBytes) : Kind::Allocated;
    if (oldKind == Kind::Huge)
        return growHuge(data, lengthOf(oldBytes, oldKind), length);
    // From a smaller block the values are copied: a block kept from an earlier read is already
    // in memory, and copying a page costs far less than faulting it.
    void *block = kind == Kind::Huge ? mapHuge(length) : mapPaged(length);
    if (usedBytes)
        std::memcpy(block, data, usedBytes);
    Release(data, oldBytes);
    return block;
}

void Release(void *data, size_t bytes)
{
    if (!data)
        return;
    const Kind kind = kindOf(bytes);
    if (kind == Kind::Allocated)
        return std::free(data);
    const size_t length = lengthOf(bytes, kind);
    if (kind == Kind::Paged && keptBlocks().keep(data, length))
        return;
    munmap(data, length);
}

} // namespace dac::podblocks
