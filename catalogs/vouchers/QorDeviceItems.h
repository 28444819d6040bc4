#pragma once
// The goods of a scanner's file on their way into a voucher: every code is looked up before the
// voucher changes, what would be left out (lines without a code, codes the catalog lacks, lines
// that could not be read) is said, and when anything would be the user decides.
#include "catalogs/vouchers/QorStockDeviceFile.h"

#include <QString>

#include <vector>

class QWidget;
class TQorConnection;

struct TDeviceItem
{
    int ID = 0;
    QString Code;
    QString Name;
    double Qty = 0;
};

// The lines of AFile (named AName in the messages) that name goods, in file order; empty when
// none does or the user declines what would be left out. AAllTaken: no line was left out.
std::vector<TDeviceItem> DeviceFileItems(TQorConnection &AConnection, const TDeviceFile &AFile, const QString &AName,
                                         bool &AAllTaken);
// Tells the user how many lines came from the file.
void SayDeviceItemsAdded(std::size_t ACount, const QString &AName);
// The open dialog for a scanner's file (workbooks and CSV files); empty when none was chosen.
QString ChooseDeviceFile(QWidget *AParent);
