#pragma once
// Catalog cards that belong to companies: whether a catalog's cards are company-bound (tblcards),
// the links that bind a card to its companies (tblcardcard), and the list of cards a company-bound
// list may show.
#include "db/QorDatabase.h"
#include "db/QorTypes.h"

#include <QString>

// CHECK_COMPANY of the kind's table in tblcards (non-zero: its cards belong to companies); 0 when
// the kind has no table or no row. A failing statement raises.
int GetCheckCompany(TQorConnection &AConnection, TQorCardType ACardType);
// The statement GetCheckCompany runs, for a caller that sends it in one round trip with others;
// empty when the answer is 0 without asking. CheckCompanyIn reads the answer from its rows.
QString CheckCompanySql(TQorCardType ACardType);
int CheckCompanyIn(dac::DataSet &ARows);

// Whether tblcardcard has the column (compared without regard to case).
bool HasCardCardField(TQorConnection &AConnection, const QString &AFieldName);

// Links the saved card ACardID to the companies of ACompanyIDs (comma-separated IDs; blank: the
// working company; empty items are skipped). With AReplace and one company already linked nothing
// changes and the answer is true; with AReplace and several companies their links are deleted
// first. Answers whether links were written (or already there); false when the kind has no table
// or tblcardcard no column for its ID. A list that is not a list of IDs raises.
bool SaveCardCompanies(TQorConnection &AConnection, const TQorCardDetails &ACardDetails, int ACardID,
                       const QString &ACompanyIDs, bool AReplace);

// Fills RecordWithCompany, an empty TABLENAME (from the kind) and CountAll of the details.
void FillCardDetailsInfo(TQorConnection &AConnection, TQorCardDetails &ACardDetails);

// Restricts a company-bound list to the cards the user may see: sets ListIDs to the cards of
// TABLENAME linked (through link kind ALinkKind) to AIDList, or to the user's companies
// (UserCompanyIDList) for link kind 0. A company or stock list with nothing to show gets "0".
// Does nothing (false) unless the list is company-bound, has no ListIDs yet and not every card is
// checked; with nothing checked only company and stock lists go on, stock lists only with
// AWithStocks. Answers whether ListIDs was set.
bool FillCardDetailsCompanyCards(TQorConnection &AConnection, TQorCardDetails &ACardDetails, int ALinkKind,
                                 bool AWithStocks, const QString &AIDList = QString());

// The stocks the signed-in user works in: the stocks linked to the user's groups when the stock
// catalog is bound to companies ("0" when the user has none), else every stock (an empty list).
// Always a checked ID list.
QString GetUserStockIDs(TQorConnection &AConnection);
// The same, with CHECK_COMPANY of the stock catalog already read.
QString GetUserStockIDs(TQorConnection &AConnection, int AStockCheckCompany);
