#pragma once
// The login record: one global array of 256 values that the sign-in, the company and period
// choices and the settings reader fill, and every part of the program reads by slot. A slot that
// nothing has written is empty (an invalid QVariant). Slot numbers are fixed; other subsystems
// use free slots (36, 62, ...) for values of their own.
#include <QVariant>

#include <array>

enum TLoginRecordSlot : int {
    lrPeriodYear = 0,
    lrStartMonth = 1,
    lrProvinceID = 2,
    lrCountryID = 3,
    lrIncomeTax = 4,
    lrBookTypeID = 5,
    lrCompanyID = 6,
    lrCurrencyID = 7,
    lrTaxCode = 8,
    lrCompanyName = 9,
    lrTradeName = 10,
    lrPeriodStart = 11,
    lrPeriodEnd = 12,
    lrPeriodMonths = 13,
    lrUserName = 14,
    lrPassword = 15,
    lrDatabase = 16,
    lrParentCompanyID = 17,
    lrUserID = 18,
    lrCompanyLoaded = 19,
    lrServer = 20,
    ProgramFolder = 21,        // folder of the program file, with a trailing "/"
    SettingsFilePath = 22,     // SettingsFolder + "sysinfo.ini"
    lrCurrencyName = 23,
    lrGroupName = 24,
    lrCurrencyCode = 25,
    lrCurrencyDecimals = 26,
    lrCurrencyRate = 27,
    lrPeriodID = 28,
    lrPeriodName = 29,
    lrPeriodLocked = 30,
    lrCurrencyName2 = 31,
    lrNumToWordsLang = 32,
    SettingsFolder = 33,       // folder of the settings file in use, with a trailing "/"
    lrRootUser = 34,
    lrRootPassword = 35,
    lrRequestJob = 37,
    lrSelectAllNull = 38,
    lrPackageMethod = 39,
    lrPetrol = 40,
    lrMedicines = 41,
    lrEmployeeName = 43,
    lrEmployeeID = 44,
    lrCostMethod = 45,
    lrAllowNegative = 46,
    lrAllowUnitCalc = 47,
    lrItemNameAndSpec = 48,
    lrAllowShift = 49,
    lrShiftID = 50,
    lrShiftName = 51,
    lrParentCompanyName = 52,
    lrAllowLocation = 53,
    lrBarcodeIsCode = 54,
    lrApproveTrans = 55,
    lrWeb = 56,
    lrEmail = 57,
    lrTel = 58,
    lrFax = 59,
    lrCompanyCode = 60,
    lrSpreadsheetConnStr = 61,
    lrImportIssueAuto = 63,
    lrQtyOnly = 64,
    lrPeriodInactive = 65,
};

inline constexpr int SessionInfoSize = 256;

using TLoginRecord = std::array<QVariant, SessionInfoSize>;

extern TLoginRecord SessionInfo;

// A yes/no slot of the session: stored as a number or as the text "1".
bool SessionFlag(int ASlot);
