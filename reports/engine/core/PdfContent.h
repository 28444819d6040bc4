#pragma once
// The operators of one PDF page as they are written: a byte buffer that keeps its memory from
// page to page and appends the few bytes of each number, name or glyph in place, where a string's
// appends cost a call and a check each.
#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>

namespace rpt {

class PdfContent
{
public:
    void Clear() { m_size = 0; }
    std::string_view View() const { return std::string_view(m_data.get(), m_size); }

    template <size_t N>
    PdfContent &operator<<(const char (&text)[N])
    {
        Room(N - 1);
        std::memcpy(m_data.get() + m_size, text, N - 1);
        m_size += N - 1;
        return *this;
    }
    PdfContent &operator<<(std::string_view text)
    {
        Room(text.size());
        std::memcpy(m_data.get() + m_size, text.data(), text.size());
        m_size += text.size();
        return *this;
    }
    PdfContent &operator<<(char c)
    {
        Room(1);
        m_data[m_size++] = c;
        return *this;
    }

    // A number to the hundredth (report units: 1/9600 inch is finer than any device shows).
    static long long Hundredths(double v) { return (long long)(v * 100 + (v < 0 ? -0.5 : 0.5)); }
    PdfContent &Number(double v) { return HundredthsNumber(Hundredths(v)); }
    PdfContent &HundredthsNumber(long long n)
    {
        Room(24);
        char *p = m_data.get() + m_size;
        if (n < 0) {
            *p++ = '-';
            n = -n;
        }
        p = std::to_chars(p, p + 20, n / 100).ptr;
        if (const int part = int(n % 100)) {
            *p++ = '.';
            *p++ = char('0' + part / 10);
            if (part % 10)
                *p++ = char('0' + part % 10);
        }
        m_size = size_t(p - m_data.get());
        return *this;
    }
    // Numbers, each followed by a space.
    PdfContent &Numbers(std::initializer_list<double> values)
    {
        for (const double v : values)
            Number(v) << ' ';
        return *this;
    }
    // A glyph's code: its number in four hex digits.
    PdfContent &Glyph(unsigned glyph)
    {
        static constexpr char Hex[] = "0123456789ABCDEF";
        Room(4);
        char *p = m_data.get() + m_size;
        p[0] = Hex[(glyph >> 12) & 15];
        p[1] = Hex[(glyph >> 8) & 15];
        p[2] = Hex[(glyph >> 4) & 15];
        p[3] = Hex[glyph & 15];
        m_size += 4;
        return *this;
    }

private:
    void Room(size_t more)
    {
        if (m_size + more > m_capacity)
            Grow(m_size + more);
    }
    void Grow(size_t needed)
    {
        size_t capacity = m_capacity ? m_capacity * 2 : 64 * 1024;
        while (capacity < needed)
            capacity *= 2;
        std::unique_ptr<char[]> data(new char[capacity]);
        if (m_size)
            std::memcpy(data.get(), m_data.get(), m_size);
        m_data = std::move(data);
        m_capacity = capacity;
    }

    std::unique_ptr<char[]> m_data;
    size_t m_size = 0, m_capacity = 0;
};

} // namespace rpt
