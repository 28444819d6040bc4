#pragma once
// A reader of EMV tag-length-value text written for the tests, apart from the payload builder:
// it checks each length against the text and recomputes the closing CRC bit by bit.
#include <QString>
#include <QList>
#include <optional>

struct TlvItem
{
    QString tag;
    QString value;
};

// The items of the text; nothing when a length is not two digits or runs past the end.
inline std::optional<QList<TlvItem>> ReadTlv(const QString &text)
{
    QList<TlvItem> items;
    qsizetype at = 0;
    while (at < text.size()) {
        if (at + 4 > text.size())
            return std::nullopt;
        bool ok = false;
        const int length = text.mid(at + 2, 2).toInt(&ok);
        if (!ok || at + 4 + length > text.size())
            return std::nullopt;
        items.append({text.mid(at, 2), text.mid(at + 4, length)});
        at += 4 + length;
    }
    return items;
}

inline QString TlvValue(const QList<TlvItem> &items, const QString &tag)
{
    for (const TlvItem &item : items)
        if (item.tag == tag)
            return item.value;
    return QString();
}

inline QStringList TlvTags(const QList<TlvItem> &items)
{
    QStringList tags;
    for (const TlvItem &item : items)
        tags << item.tag;
    return tags;
}

// CRC-16/CCITT-FALSE walked over the message one bit at a time.
inline QString CrcOf(const QByteArray &bytes)
{
    unsigned crc = 0xFFFF;
    for (unsigned char byte : bytes)
        for (int bit = 7; bit >= 0; --bit) {
            const bool top = (crc >> 15) & 1;
            const bool in = (byte >> bit) & 1;
            crc = (crc << 1) & 0xFFFF;
            if (top != in)
                crc ^= 0x1021;
        }
    return QString::asprintf("%04X", crc);
}
