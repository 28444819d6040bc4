#pragma once
// A script whose bytes are made as they are read: a head, then one quoted text of `fill` bytes
// that runs to the script's end. A script of hundreds of megabytes costs the test no memory.
#include <QIODevice>

#include <cstring>

namespace qortest {

class EndlessStatement : public QIODevice
{
public:
    EndlessStatement(const QByteArray &head, qint64 fill) : m_head(head), m_size(head.size() + fill)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 at = pos();
        const qint64 n = std::min(maxSize, m_size - at);
        for (qint64 i = 0; i < n; ++i)
            data[i] = at + i < m_head.size() ? m_head[at + i] : 'x';
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_head;
    qint64 m_size;
};

} // namespace qortest
