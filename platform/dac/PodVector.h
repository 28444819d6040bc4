#pragma once
// A vector of plain values (copied as bytes) for the columns of a data set, which are read row by
// row without knowing how many rows come and so double many times. A large block is mapped from
// the system and grown by remapping it: its bytes are neither copied nor its pages touched again,
// whatever the C library's allocator has come to prefer after earlier large blocks were freed.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace dac {

template <class T>
class PodVector
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    PodVector() = default;
    PodVector(const PodVector &other) { CopyFrom(other); }
    PodVector(PodVector &&other) noexcept { swap(other); }
    PodVector &operator=(const PodVector &other)
    {
        if (this != &other) {
            m_size = 0;
            CopyFrom(other);
        }
        return *this;
    }
    PodVector &operator=(PodVector &&other) noexcept
    {
        PodVector gone(std::move(other));
        swap(gone);
        return *this;
    }
    ~PodVector() { Release(m_data, m_capacity); }

    void swap(PodVector &other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }

    size_t size() const { return m_size; }
    T &operator[](size_t i) { return m_data[i]; }
    const T &operator[](size_t i) const { return m_data[i]; }
    T *begin() { return m_data; }
    // Never null, even before the first value: an empty text read from it stays an empty text.
    const T *data() const
    {
        static const T kNothing{};
        return m_data ? m_data : &kNothing;
    }

    void reserve(size_t n)
    {
        if (n > m_capacity)
            Reallocate(n);
    }
    void push_back(const T &value)
    {
        if (m_size == m_capacity)
            Reallocate(2 * m_capacity);
        m_data[m_size++] = value;
    }
    void append(const T *values, size_t n)
    {
        if (m_capacity - m_size < n)
            Reallocate(std::max(2 * m_capacity, m_size + n));
        if (n)
            std::memcpy(static_cast<void *>(m_data + m_size), values, n * sizeof(T));
        m_size += n;
    }
    // New values are value-initialised, as std::vector makes them (a null date, a zero number).
    void resize(size_t n)
    {
        reserve(n);
        for (size_t i = m_size; i < n; ++i)
            new (m_data + i) T();
        m_size = n;
    }
    void erase(T *at)
    {
        std::memmove(static_cast<void *>(at), at + 1, (m_data + m_size - at - 1) * sizeof(T));
        --m_size;
    }
    void clear() { m_size = 0; }

private:
    // Blocks from this size up are mapped; smaller ones come from the allocator.
    static constexpr size_t kMappedBytes = size_t(1) << 20;

    static bool IsMapped(size_t capacity) { return capacity * sizeof(T) >= kMappedBytes; }

    static void Release(T *data, size_t capacity)
    {
        if (IsMapped(capacity))
            munmap(data, capacity * sizeof(T));
        else
            std::free(data);
    }

    void Reallocate(size_t wanted)
    {
        wanted = std::max<size_t>(wanted, 16);
        if (!IsMapped(wanted)) {
            void *grown = std::realloc(static_cast<void *>(m_data), wanted * sizeof(T));
            if (!grown)
                throw std::bad_alloc();
            m_data = static_cast<T *>(grown);
            m_capacity = wanted;
            return;
        }
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        const size_t bytes = (wanted * sizeof(T) + page - 1) / page * page;
        void *block = nullptr;
        if (IsMapped(m_capacity)) {
            block = mremap(m_data, m_capacity * sizeof(T), bytes, MREMAP_MAYMOVE);
        } else {
            block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (block != MAP_FAILED) {
                if (m_size)
                    std::memcpy(block, static_cast<const void *>(m_data), m_size * sizeof(T));
                std::free(m_data);
            }
        }
        if (block == MAP_FAILED)
            throw std::bad_alloc();
        m_data = static_cast<T *>(block);
        m_capacity = bytes / sizeof(T);
    }

    void CopyFrom(const PodVector &other)
    {
        reserve(other.m_size);
        if (other.m_size)
            std::memcpy(static_cast<void *>(m_data), other.m_data, other.m_size * sizeof(T));
        m_size = other.m_size;
    }

    T *m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

} // namespace dac
