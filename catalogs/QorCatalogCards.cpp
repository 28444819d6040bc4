/*
 * Makes the catalog card classes known to the form registry and adapts one card whose wording
 * depends on its kind. RegisterCatalogCards hands over the static meta-object of each class, so no
 * card is created at that point. TfrmTaxCatDetails gets its controls from its description and
 * changes two labels when it is opened for payment kinds.
 */
#include "catalogs/QorCatalogCards.h"

#include "catalogs/QorBankAccountDetails.h"
#include "catalogs/QorBankDetails.h"
#include "catalogs/QorCompany.h"
#include "catalogs/QorContractDetails.h"
#include "catalogs/QorCurrency.h"
#include "catalogs/QorCusDetails.h"
#include "catalogs/QorProjectDetails.h"
#include "catalogs/QorReportInfoCard.h"
#include "catalogs/QorInventDetails.h"
#include "catalogs/QorPlanProduct.h"
#include "catalogs/QorPlanWorkbooks.h"
#include "catalogs/QorPlannedCard.h"
#include "catalogs/QorStockDetails.h"
#include "catalogs/QorUnitCalc.h"
#include "catalogs/QorVehicle.h"
#include "controls/QorEdit.h"
#include "controls/QorEditLabel.h"
#include "framework/QorFormRegistry.h"

// The base runs first, so that the captions set here come last. The two controls are found by
// object name, so these strings have to match the names given in TaxCatDescription. For a payment
// kind "TK thuế đầu vào (mua):" becomes "TK thanh toán mua:"; tax categories keep the described
// labels.
bool TfrmTaxCatDetails::DoSetConnectionToCtrls()
{
    TfrmDescribedCard::DoSetConnectionToCtrls();
    if (CardDetails().CardType == ctPaymentKind) {
        ControlAs<TQorEdit>(QStringLiteral("ebtPURCHASEACCOUNT_ID"))->SetLabelCaption(QStringLiteral("TK thanh toán mua:"));
        ControlAs<TQorEdit>(QStringLiteral("ebtSALEACCOUNT_ID"))->SetLabelCaption(QStringLiteral("TK thanh toán bán:"));
    }
    return true;
}

void RegisterCatalogCards()
{
    // A new card class has to be added to one of these lists, or the tables cannot find it by its
    // name.
    for (TQorFormClass cls :
         {&TfrmCusCatNoCode::staticMetaObject, &TfrmCusCatWithCode::staticMetaObject, &TfrmCustomCat::staticMetaObject,
          &TfrmKindOfInv::staticMetaObject, &TfrmServiceCatDetails::staticMetaObject,
          &TfrmServiceDetails::staticMetaObject, &TfrmAccounts::staticMetaObject, &TfrmAccCat::staticMetaObject,
          &TfrmTaxDetails::staticMetaObject, &TfrmTaxCatDetails::staticMetaObject, &TfrmCountry::staticMetaObject,
          &TfrmProvinceDetails::staticMetaObject, &TfrmExpenseDetails::staticMetaObject,
          &TfrmQorShift::staticMetaObject, &TfrmStockDetails::staticMetaObject, &TfrmCurrency::staticMetaObject,
          &TfrmBankAccountDetails::staticMetaObject, &TfrmBankDetails::staticMetaObject, &TfrmVehicle::staticMetaObject})
        RegisterFormClass(cls);
    for (TQorFormClass cls : {&TfrmCusDetails::staticMetaObject, &TfrmCompany::staticMetaObject,
                              &TfrmProjectDetails::staticMetaObject})
        RegisterFormClass(cls);
    RegisterFormClass(&TfrmInventDetails::staticMetaObject);
    RegisterFormClass(&TfrmUnitCalc::staticMetaObject);
    RegisterFormClass(&TfrmJobDetails::staticMetaObject);
    RegisterFormClass(&TfrmDepartmentDetails::staticMetaObject);
    RegisterFormClass(&TfrmContractDetails::staticMetaObject);
    for (TQorFormClass cls : {&TfrmQorPlanExcelTemplate::staticMetaObject, &TfrmQorExcelUserEdit::staticMetaObject,
                              &TfrmQorPlanProduct::staticMetaObject})
        RegisterFormClass(cls);
    RegisterReportInfoCard();
}
