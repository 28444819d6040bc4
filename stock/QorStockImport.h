#pragma once
// A stock voucher read from a workbook template into the open stock voucher: the header from its
// fixed cells (B3 to B9, D8, I3 to I9) and one line from each row of the detail area (from the row
// the cell DETAILS_STARTROW holds to the last row with a goods code in column B) whose column B
// is filled. The goods are entered through the voucher's own line rules, as typed codes are.
#include "catalogs/vouchers/QorImportForm.h"

class TQorImportStock : public TQorImportForm
{
public:
    using TQorImportForm::TQorImportForm;

    void DoSetupControls() override;
    bool DoImport(const office::Workbook &ABook, const office::Worksheet &ASheet, TfrmQorForm *AForm,
                  bool AAppend) override;
};
