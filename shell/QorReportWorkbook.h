#pragma once
// The management-report workbook of the construction-contract centre. Its sheets whose names
// begin with "BC_" are the reports the centre's menu lists; opening a report makes its sheet the
// workbook's active one (the only part of the file that changes) and opens the workbook in the
// desktop's spreadsheet program, which shows the active sheet first.
#include <QList>
#include <QString>

class QWidget;

class TQorReportWorkbook
{
public:
    // Reads the workbook's name from the settings file (section "EXCEPREPORT", key "Kovap"),
    // a relative name taken from the program's folder.
    TQorReportWorkbook();

    const QString &FileName() const { return FFileName; }
    // Whether the workbook file is there; when not, says so with its full path.
    bool OpenWorkbook();
    // Opens the workbook for the user at the sheet, by name or by number from 1. A sheet it does
    // not hold, or a file whose active sheet cannot be set, opens as it is.
    bool OpenSheet(const QVariant &ASheet);

    struct TReportSheet
    {
        int Number = 0;  // from 1, in the workbook's order
        QString Caption; // cell B6 of the sheet, else its name
    };
    // The report sheets, read from the file; a file that cannot be read is said and gives none.
    QList<TReportSheet> ReportSheets() const;

    static QString DefaultFileName() { return QStringLiteral("BaoCaoQuanTri.xlsm"); }

private:
    QString FFileName;
};
