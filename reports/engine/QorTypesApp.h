#pragma once
// The report variables: the one record that a filter form, a report dialog, a grid report or a
// voucher card fills and hands, by value, along every report and voucher-print path. Each
// routine works on its own copy, so a routine that narrows or defaults fields of its copy never
// changes its caller's record. A fresh record is all zero: numbers 0, texts empty, flags off,
// dates null, every card-details block empty.
#include "db/QorTypes.h"
#include "util/QorDecimal.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

enum TQorInvoiceKind : int {
    ikInvoiceUnknown = 0,
    ikInvoiceItem = 1,
    ikInvoiceOrder = 2,
    ikInvoiceQuote = 3,
    ikInvoiceService = 4,
    ikReceiveNode = 5,
    ikPaidNode = 6,
    ikGeneral = 7,
    ikPeriodicCount = 8,
    ikOpeningItems = 9,
    ikOpeningObjects = 10,
    ikOpeningAccounts = 11,
};

enum TQorActionPrint : int { apPrintPreview = 0, apPrint = 1, apDesign = 2 };

// A set of actions held in one byte: bit 0 preview, bit 1 print, bit 2 design.
struct TQorActionPrints
{
    std::uint8_t Bits = 0;

    TQorActionPrints() = default;
    TQorActionPrints(std::initializer_list<TQorActionPrint> actions)
    {
        for (TQorActionPrint a : actions)
            Include(a);
    }
    bool Contains(TQorActionPrint a) const { return (Bits >> int(a)) & 1u; }
    void Include(TQorActionPrint a) { Bits = std::uint8_t(Bits | (1u << int(a))); }
    void Exclude(TQorActionPrint a) { Bits = std::uint8_t(Bits & ~(1u << int(a))); }
    bool IsEmpty() const { return Bits == 0; }
    bool operator==(const TQorActionPrints &) const = default;
};

// Quantities in each item's base unit, or in a conversion unit.
enum TQorUnitType : int { utBaseUnit = 0, utConvertedUnit = 1, utMaxUnit = 2 };

struct TQorReportVars
{
    int ID = 0;                      // tblreport row (report variant); 0 = none chosen
    bool IsLink = false;
    bool Init = false;               // a filter form has filled the record
    bool ItemIsService = false;
    TQorInvoiceKind InvoiceKind = ikInvoiceUnknown;
    bool ObjectInHeader = false;
    bool NoStockinCondition = false; // every store of the filter ticked: all stores
    bool StoresFilteredApart = false; // the builder puts its own store condition beside the WHERE part
    bool DoNotCheckApproval = false;
    bool OnlyTableHeader = false;
    TQorCardDetails CardDetails;     // the command that asked (or the voucher printed)
    TQorCardDetails CardDetails1;
    TQorCardDetails CardDetails2;
    TQorCardDetails CardDetails3;
    QString TableDetails;
    TQorCardDetails InventoryCat;
    TQorCardDetails Stock;
    TQorCardDetails Objects;
    TQorCardDetails Job;
    TQorCardDetails Vehicle;
    TQorCardDetails TAX;
    TQorCardDetails Currency;
    TQorCardDetails Account;
    TQorCardDetails Inventory;
    TQorCardDetails ExpenseObject;
    TQorCardDetails Dep;
    TQorCardDetails Unit_ID;
    TQorCardDetails Unit2_ID;
    TQorCardDetails ebtS_P_PERSON;
    TQorCardDetails ORDERHEADER_ID;
    TQorCardDetails CONTRACT_ID;
    TQorCardDetails KINDINV_ID;
    TQorCardDetails Period_ID;
    TQorCardDetails Company_ID;
    TQorCardDetails Shift_ID;
    TQorCardDetails User_ID;
    TQorCardDetails S_P_PERSON_ID;
    TQorCardDetails EMPLOYEE_ID;
    TQorCardDetails LOCATION_ID;
    QString PACKAGES;                // comma-separated batch codes
    TQorCardType Cardtype = ctUnknown;
    TQorUnitType UnitType = utBaseUnit;
    int REPORTINFO_ID = 0;
    QDateTime Date1;                 // start of the report period (inclusive); null = no date
    QDateTime Date2;                 // end of the report period (inclusive)
    int ReportID = 0;                // command number of the report
    QString ReportFile;              // full path of the template
    QString ListStock;
    QString ListID2;
    QString ListName2;
    bool ShowValue = false;
    QString Title;
    int InventoryID = 0;
    QString InventoryName;           // code + " (" + name + ")"; " ()" when none is chosen
    QString FItem;
    int StockID = 0;
    QString StockName;
    int StockID2 = 0;
    QString StockName2;
    int AccountID = 0;
    QString AccountName;
    int AccountRuleID = 0;
    QString S_P_PERSON;
    QString OBJECTNAME;
    QString DEPARTMENT;
    int UnitID = 0;
    QString UnitName;
    int InvoiceID = 0;
    int InvoiceID2 = 0;
    int TransTypeID = 0;
    TQorDecimal Total;
    int SCREENTYPE_ID = 0;
    bool HideInfo = false;
    QString ACCOUTAN;
    QString CHIEFACC;
    QString DIRECTOR;
    QString SHIPPER;
    QString STOREKEEPER;
    QString TREASURER;
    QString ACCOUTANNAME;
    QString DIRECTORNAME;
    QString CHIEFACCNAME;
    QString SHIPPERNAME;
    QString STOREKEEPERNAME;
    QString TREASURERNAME;
    QString SIG;
    QString SIGMASK;
    QString ITEM1;
    QString ITEM2;
    QString ITEM3;
    QString ITEM4;
    TQorActionPrints ActionPrint;
    bool Design = false;
    int Copies = 0;                  // 0 or less keeps the template's own count
};

// The IDs a card-details filter stands for: its ListIDs, or its single ID when the list is
// empty and the ID is not 0; empty for no filter.
QString CardDetailsIDs(const TQorCardDetails &details);
