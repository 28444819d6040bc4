#pragma once
// XML as UTF-8 bytes in one buffer that keeps its room when cleared: a long document written a
// page at a time encodes each text once, straight into the bytes the package takes, instead of
// building and converting a string for every page and giving the heap back between them.
#include <QStringView>

#include <string>
#include <string_view>

namespace rpt {

class XmlBytes
{
public:
    // Markup as it is (ASCII the writer spells out).
    XmlBytes &operator<<(std::string_view markup)
    {
        m_bytes.append(markup);
        return *this;
    }
    XmlBytes &operator<<(int number);
    // Text for an element or attribute, as XmlText escapes it, in UTF-8.
    XmlBytes &Text(QStringView text);

    const char *Data() const { return m_bytes.data(); }
    qsizetype Size() const { return qsizetype(m_bytes.size()); }
    void Clear() { m_bytes.clear(); }   // the room stays for the next page

private:
    std::string m_bytes;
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
