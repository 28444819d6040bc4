#pragma once
// Rebuilding a stock receipts-issues-balance summary that the program exported to a workbook
// ("TẠO LẠI BÁO CÁO TRONG EXCEL"): the title cells and the item rows of a chosen sheet go into a
// new workbook of twelve columns under merged two-row headers, closed by a totals row of
// formulas. The new workbook is written as its target's name asks (.xls as an Excel 97-2003
// workbook, else .xlsx) and opened with the desktop's handler.
#include "framework/QorCustomCardForm.h"

#include <functional>

class QComboBox;
class QPushButton;
class QTabWidget;
class TQorEdit;
class TQorProgress;

namespace office {
class Worksheet;
}

// The first source row of items, and the first target row they go to.
inline constexpr int ConvertFirstSourceRow = 23;
inline constexpr int ConvertFirstTargetRow = 12;

// Writes the new workbook from the source sheet and answers how many item rows it copied. Rows
// whose column B is empty or holds "MÃ" (a page's repeated header) are skipped. The form follows
// the target's suffix: .xls or .xlsx. Throws qor::Error when the file cannot be written.
int ConvertXlReport(const office::Worksheet &source, const QString &targetPath, TQorProgress &progress);

class TfrmConvertXlRpt : public TfrmCustomCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmConvertXlRpt(QWidget *AParent = nullptr);

    bool DoSetConnectionToCtrls() override;
    bool DoLoadData() override { return IsEdit(); }
    bool DoCheckData() override;

    // The open dialog, then the source's sheets.
    void cmdOpenClick();
    // The source's sheets into cbSheet, the first chosen; the reader's refusal is raised.
    void LoadSheets(const QString &path);
    // The save dialog, for .xls (the default) and .xlsx files.
    void Button1Click();
    // The record step: the conversion. False when it did not run.
    bool ConvertReport();

    QTabWidget *pclDetails = nullptr;
    QWidget *tstProfile = nullptr;
    TQorEdit *edtFileSource = nullptr;
    QPushButton *cmdOpen = nullptr;
    TQorEdit *edtFileDest = nullptr;
    QPushButton *Button1 = nullptr;
    QComboBox *cbSheet = nullptr;
    QComboBox *cbReportType = nullptr;

    // How the new workbook is opened: the desktop's handler unless a test puts another in place.
    static std::function<void(const QString &path)> &OpenWorkbook();
};

// Shows the converter modally, without owner, as the main window's tools menu does.
void ShowConvertXlRpt();
// The tools menu's "Chỉnh lại báo cáo đã xuất sang Excel từ phần mềm" opens the converter.
void RegisterConvertXlRpt();
