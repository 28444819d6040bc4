#pragma once
// The file a hand-held scanner writes: a header line, then one line per scanned item with the
// item's code first and the counted quantity second (further values are ignored, the header's
// names do not matter). Text files are comma separated, in UTF-8 or in the Vietnamese Windows
// code page; a workbook is read from its first sheet in the same layout.
//
// The whole file is read and checked before any line reaches a voucher, so that a damaged file
// never leaves a voucher half filled.
#include <QString>
#include <QStringList>

#include <vector>

struct TDeviceFileLine
{
    int LineNo = 0;         // the line (or sheet row) of the file, the header being line 1
    QString Code;           // trimmed; empty when the device wrote none
    double Qty = 0;
};

struct TDeviceFile
{
    std::vector<TDeviceFileLine> Lines;   // every line after the header that holds a value
    QStringList Malformed;                // one text per line that could not be read
};

// Files larger than this are no scanner's output and are refused unread.
constexpr qint64 kDeviceFileMaxBytes = 10LL * 1024 * 1024;

// Reads the file; qor::Error with a message for the user when it cannot be opened, is too
// large, or is no text. A line that cannot be read (an open quote, a quantity that is no number)
// is listed in Malformed and left out.
TDeviceFile ReadDeviceFile(const QString &AFileName);

// The text of the bytes: UTF-8 (with or without its mark) when they are valid UTF-8, else the
// Vietnamese Windows code page; letters written with combining tone marks are composed.
QString DecodeDeviceText(const QByteArray &ABytes);
