#pragma once
// A vector of plain values (copied as bytes) for the columns of a data set, which are read row by
// row without knowing how many rows come and so double many times. Its blocks come from
// podblocks below (PodBlocks.cpp), which keeps how they are allocated out of this header.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace dac {

// The blocks under every PodVector: small ones from the allocator, large ones mapped from the
// system in whole huge pages and grown by moving their pages, never by copying their bytes.
namespace podblocks {
// Grows the block of `oldBytes` at `data` (null for none), whose first `usedBytes` hold values,
// to at least `bytes`; answers the block and sets `bytes` to its size. Raises std::bad_alloc.
void *Grow(void *data, size_t oldBytes, size_t usedBytes, size_t &bytes);
// Gives back a block of `bytes` (as Grow last set them, or fewer by less than a value's size).
void Release(void *data, size_t bytes);
} // namespace podblocks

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
    size_t capacity() const { return m_capacity; }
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
    // Growing, it takes room as push_back does, by doubling: a column that grows a row at a time
    // through resize (a NULL cell, a value of another type) moves its values a few times in all,
    // not once every few rows.
    void resize(size_t n)
    {
        if (n > m_capacity)
            Reallocate(std::max(2 * m_capacity, n));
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
    static void Release(T *data, size_t capacity)
    {
        if (data)
            podblocks::Release(data, capacity * sizeof(T));
    }

    void Reallocate(size_t wanted)
    {
        size_t bytes = std::max<size_t>(wanted, 16) * sizeof(T);
        m_data = static_cast<T *>(podblocks::Grow(m_data, m_capacity * sizeof(T), m_size * sizeof(T), bytes));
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
