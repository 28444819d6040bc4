#pragma once
// The records of an Excel 97-2003 workbook stream (BIFF8), as the program's .xls writers build
// them: a workbook of one sheet whose cell formats the writer lists, texts in UTF-16.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

namespace rpt {

inline constexpr int BiffFirstCellXf = 16;   // 15 style records and the default cell record come first
inline constexpr int BiffFirstFormat = 164;  // the first number of a workbook's own formats

class BiffRecords
{
public:
    BiffRecords &Add(quint16 type, const QByteArray &data);
    QByteArray &Bytes() { return m_bytes; }

    static void U16(QByteArray &b, quint16 v);
    static void U32(QByteArray &b, quint32 v);
    static void F64(QByteArray &b, double v);
    // A text as BIFF8 writes it: its length in one byte (short) or two, then UTF-16.
    static QByteArray Text(const QString &text, bool shortLength);

private:
    QByteArray m_bytes;
};

// The start of the workbook's globals (0x0005) or of a sheet (0x0010).
QByteArray BiffBof(quint16 kind);
// A cell format: the font (bold 1, italic 2, both 3), the number format, a style's record or a
// cell's, the horizontal alignment (0 general, 2 centred, 3 right) and the vertical one
// (1 centred, 2 bottom).
QByteArray BiffXf(int font, int format, bool style, int align, int vertical = 2);
// The day number the sheet shows a moment as.
double BiffDay(const QDateTime &moment);

// The workbook stream of one sheet: the globals with the four fonts, the workbook's own number
// formats (format text -> number from BiffFirstFormat), the cell formats (numbered from
// BiffFirstCellXf) and the sheet's entry, then the sheet's records (its start, dimensions and
// cells), its window, the records that follow the window (merged areas) and its end.
QByteArray BiffWorkbookStream(const QMap<QString, int> &formats, const QList<QByteArray> &cellXfs, const QString &sheetName,
                              const QByteArray &sheetRecords, const QByteArray &afterWindow = {});

} // namespace rpt
