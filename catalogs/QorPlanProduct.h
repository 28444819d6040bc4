#pragma once
// The card of a product of the production plans. A product is saved with its user workbook
// chosen and made ("Tạo file" copies the seed workbook to the chosen path); only a stored product
// whose workbook exists shows the page of its production departments. Adding a department
// appends a copy of the department's template worksheet (found through a defined name of the
// template workbook) to the user workbook, saves the workbook and then writes the department's
// row at once; removing it deletes that row and leaves the worksheet in the workbook.
#include "catalogs/QorDescribedCard.h"

#include <functional>

namespace office {
class Workbook;
}
class QLabel;
class QPushButton;
class TQorEditBtn;
class TQorStringGrid;

class TfrmQorPlanProduct : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmQorPlanProduct(QWidget *AParent = nullptr);
    ~TfrmQorPlanProduct() override;

    enum { dcOrder = 0, dcName = 1, dcTime = 2, dcSheet = 3, dcDepartment = 4, dcRow = 5 };

    QPushButton *cmdCreateFile = nullptr;
    QPushButton *cmdOpenExcel = nullptr;
    // Its button opens the plan-department list, whose chosen row gives the sheet key.
    TQorEditBtn *ebtDeparment_ID = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdRemove = nullptr;
    QLabel *lbWaiting = nullptr;
    TQorStringGrid *grDeparments = nullptr;

    // The seed workbook that "Tạo file" copies: TMP/excelfile.xlsm under the program's folder.
    static QString SeedWorkbook();
    // The path of the chosen user workbook as stored; empty when none is chosen.
    QString UserWorkbookPath() const;

    bool DoSetConnectionToCtrls() override;
    bool DoLoadData() override;
    bool DoCheckData() override;

    void ebtEXCELUSER_IDFound();
    void cmdCreateFileClick();
    void cmdOpenExcelClick();
    void cmdAddClick();
    void cmdRemoveClick();
    // Adding and removing write at once, not with the card's save, and pass the write gate as the
    // card's save does: the right to change the stored product and the product's lock.
    bool PassDepartmentsGate();
    // The write itself, in its own transaction after the gate checked the product again there,
    // its row read FOR UPDATE; a refusal is rolled back and shown. Whether AWrite wrote.
    bool RunDepartmentsWrite(const std::function<bool()> &AWrite);

private:
    void LoadDepartments();
    // Copies the department's template worksheet into the user workbook and saves it; answers
    // the new worksheet's name.
    QString CopyDepartmentSheet(const QString &ASheetKey);
    bool FileMissing(const QString &APath) const;
    // The template or the user workbook of the product, as held by the spreadsheet holder; null
    // (with the message naming the path) when the file is not there.
    office::Workbook *PlanWorkbook(bool AUserFile) const;
    qint64 UserWorkbookID() const;
    int FDepartmentPage = -1;
};
