/*
 * Works out sheet ranges by arithmetic alone: ExportBlocks cuts the rows into blocks and takes the
 * last column's name from ExportColumnLetters.
 */
#include "framework/QorListExport.h"

namespace {

QChar letter(int n)
{
    return QChar(u'A' + (n - 1));
}

} // namespace

QString ExportColumnLetters(int n)
{
    if (n <= 26)
        return QString(letter(n));
    // A multiple of 26 ends in Z and takes its first letter one lower: 28 gives AB, 52 gives AZ.
    if (n % 26 != 0)
        return QString(letter(n / 26)) + letter(n % 26);
    return QString(letter(n / 26 - 1)) + u'Z';
}

QList<TQorExportBlock> ExportBlocks(int ARowCount, int AColCount, int ABlockRows)
{
    QList<TQorExportBlock> blocks;
    const QString lastColumn = ExportColumnLetters(AColCount);
    for (int first = 1; first <= ARowCount; first += ABlockRows) {
        TQorExportBlock block;
        block.firstSheetRow = first;
        // 120000 rows give 1-50000, 50001-100000 and 100001-120000; no rows give no block.
        block.lastSheetRow = qMin(ARowCount, first + ABlockRows - 1);
        block.range = QStringLiteral("A%1:%2%3").arg(first).arg(lastColumn).arg(block.lastSheetRow);
        blocks.append(block);
    }
    return blocks;
}
