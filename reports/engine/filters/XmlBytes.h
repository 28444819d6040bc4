#pragma once
// XML as UTF-8 bytes in one buffer that keeps its room when cleared: a long document written a
// page at a time encodes each text once, straight into the bytes the package takes, instead of
// building and converting a string for every page and giving the heap back between them.
#include <QStringView>

#include <cstring>
#include <string>
#include <string_view>

namespace rpt {

class XmlBytes
{
public:
    // Markup as it is (ASCII the writer spells out).
    XmlBytes &operator<<(std::string_view markup)
    {
        std::memcpy(Room(markup.size()), markup.data(), markup.size());
        m_size += markup.size();
        return *this;
    }
    XmlBytes &operator<<(int number);
    // Text for an element or attribute, as XmlText escapes it, in UTF-8.
    XmlBytes &Text(QStringView text) { return Text(text, "\n"); }
    // The same with each line end written as lineBreak, markup that closes a line's element and
    // opens the next one's, so that a text of many lines is encoded in one sweep.
    XmlBytes &Text(QStringView text, std::string_view lineBreak);

    const char *Data() const { return m_bytes.data(); }
    qsizetype Size() const { return qsizetype(m_size); }
    std::string_view View() const { return {m_bytes.data(), m_size}; }
    void Clear() { m_size = 0; }   // the room stays for the next page

private:
    // Room for at least bytes more after the written ones; the buffer only grows, and the bytes
    // past m_size are never read, so making room never clears it.
    char *Room(size_t bytes)
    {
        if (m_bytes.size() - m_size < bytes)
            Grow(bytes);
        return m_bytes.data() + m_size;
    }
    void Grow(size_t bytes);
    std::string m_bytes;
    size_t m_size = 0;
};

// Each line of a text, as splitting it at '\n' gives them (an empty text is one empty line).
template <typename Each>
void ForEachLine(QStringView text, Each each)
{
    for (qsizetype start = 0;;) {
        const qsizetype end = text.indexOf(u'\n', start);
        each(text.sliced(start, (end < 0 ? text.size() : end) - start));
        if (end < 0)
            return;
        start = end + 1;
    }
}

} // namespace rpt
