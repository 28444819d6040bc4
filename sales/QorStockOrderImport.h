#pragma once
// A warehouse order read from a workbook template into the open order form: the date, number,
// store code and description from B3 to B6, and one line from each row of the detail area (from
// the row of the cell DETAILS_STARTROW names to the last row with a goods code in column B) whose
// column B is filled. The goods are entered through the form's own line rules.
#include "catalogs/vouchers/QorImportForm.h"

class TQorImportStockOrder : public TQorImportForm
{
public:
    using TQorImportForm::TQorImportForm;

    void DoSetupControls() override;
    bool DoImport(const office::Workbook &ABook, const office::Worksheet &ASheet, TfrmQorForm *AForm,
                  bool AAppend) override;
};
