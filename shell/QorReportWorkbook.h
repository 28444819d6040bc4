#pragma once
// The management-report workbook of the construction-contract centre. Its sheets whose names
// begin with "BC_" are the reports the centre's menu lists; opening a report opens the workbook
// in the desktop's spreadsheet program (which shows it as the user last left it: a sheet cannot be
// chosen from outside here).
#include <QList>
#include <QString>

#include <functional>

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
    // Opens the workbook for the user (the sheet by name or number is the report asked for).
    bool OpenSheet(const QVariant &ASheet);

    struct TReportSheet
    {
        int Number = 0;  // from 1, in the workbook's order
        QString Caption; // cell B6 of the sheet, else its name
    };
    // The report sheets, read from the file; a file that cannot be read is said and gives none.
    QList<TReportSheet> ReportSheets() const;

    static QString DefaultFileName() { return QStringLiteral("BaoCaoQuanTri.xlsm"); }

    // Opens a document with the desktop's handler; tests put another in place. Answers whether
    // a program took it.
    using TDocumentOpener = std::function<bool(const QString &APath)>;
    static TDocumentOpener SetDocumentOpener(TDocumentOpener AOpener);

private:
    QString FFileName;
};
