#pragma once
// A script whose bytes are made as they are read: pieces of text, each followed by a run of
// 'x' of a given length (a quoted text of that size when the piece opens a quote). A script of
// hundreds of megabytes costs the test no memory.
#include <QIODevice>
#include <QList>

#include <algorithm>
#include <cstring>
#include <utility>

namespace qortest {

class EndlessStatement : public QIODevice
{
public:
    // Each piece: its text, then that many bytes of 'x'.
    using Pieces = QList<std::pair<QByteArray, qint64>>;

    explicit EndlessStatement(const Pieces &pieces) : m_pieces(pieces)
    {
        for (const auto &[text, fill] : m_pieces)
            m_size += text.size() + fill;
        open(QIODevice::ReadOnly);
    }
    // A head, then one quoted text of `fill` bytes that runs to the script's end.
    EndlessStatement(const QByteArray &head, qint64 fill) : EndlessStatement(Pieces{{head, fill}}) {}

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        qint64 at = pos();
        const qint64 n = std::min(maxSize, m_size - at);
        qint64 done = 0;
        for (const auto &[text, fill] : m_pieces) {
            if (done == n)
                break;
            const qint64 length = text.size() + fill;
            if (at >= length) {
                at -= length;
                continue;
            }
            if (at < text.size()) {
                const qint64 part = std::min(text.size() - at, n - done);
                std::memcpy(data + done, text.constData() + at, size_t(part));
                done += part;
                at += part;
            }
            const qint64 part = std::min(length - at, n - done);
            std::memset(data + done, 'x', size_t(part));
            done += part;
            at = 0;
        }
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    Pieces m_pieces;
    qint64 m_size = 0;
};

} // namespace qortest
