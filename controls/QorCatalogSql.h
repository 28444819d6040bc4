#pragma once
// The SQL text that lists the cards of one catalog kind, limited to what the signed-in user may
// see: the companies and groups he belongs to and, by his voucher view type, the rows he or his
// groups own. Lookup controls, list launchers and forms take their catalog lists from here unless
// they were given a text of their own.
//
// The table name is the only name pasted into the texts and passes SqlIdent; the user's company
// and group lists pass SqlIdList. An empty list is written as "IN (NULL)", which is valid SQL and
// matches no row, so a user without companies or groups sees no company-bound card.
#include "db/QorTypes.h"

#include <QString>

// The list SQL of D. Fills D's empty CardColumns (name, code and balance) and TABLENAME (the
// table of its kind); a D that already carries SQL gets it back unchanged. Otherwise builds the
// text from the kind, sets D.SQL, FIELD_ID_NAME and FIELD_CODE_NAME and narrows CardColumns to
// the columns the text has. A user who is no administrator lists only the stores and the
// companies his groups give him. AIsGetDataControl asks for the account list without balances. Empty
// (and D.SQL left empty) when D has no table. Raises qor::Error for a table name that is not a
// plain name or a user list that is not a list of IDs.
QString SQLFromCardDetails(TQorCardDetails &D, bool AIsGetDataControl);

// The condition that limits a person catalog to the user's companies (with ACompanyFlag) and, by
// his voucher view type, to his own or his groups' rows. AAlias0 names the card table, AAlias1
// the user-group table. Empty when nothing limits the list.
QString GetCardScopeWhere(const TQorCardDetails &D, bool ACompanyFlag, const QString &AAlias0,
                          const QString &AAlias1);

// The account list with each account's balance in the working company and period (credit less
// debit of stock receipt and journal lines, negated unless the account's rule is 2), rounded to
// the currency decimals of the format settings but never to fewer than 2. Sets D's CardColumns
// and field names as SQLFromCardDetails does for accounts.
QString GetAccountBalanceSQL(TQorCardDetails &D);

// What each customer (AKind ctCustomer), supplier or employee owes or is owed in the working
// company and period, as rows of OBJECT_ID and BALANCE: debit less credit on the partner's
// receivable or advance accounts, credit less debit on a supplier's payable ones, over the lines
// that reach the ledgers. A partner without such lines has no row. A user who is no
// administrator counts the lines of his stores and of no store only.
QString PartnerBalancesSql(TQorCardType AKind);

// Balances are shown to a user who is no administrator only where he may run a report that shows
// them (the view right on the receivables' reports for customers, the payables' for suppliers,
// the advances' for employees, the ledger for accounts, AKind ctAccount): the SQL condition, true
// on the server when he may; empty for an administrator.
QString BalanceAllowedSql(TQorCardType AKind);
// ABalance (an SQL expression) where the user may see the kind's balances, else NULL.
QString BalanceShownSql(TQorCardType AKind, const QString &ABalance);
// " AND (<AStore> IN (<his stores>) OR <AStore> IS NULL)" for a user who is no administrator: a
// line of his stores or of no store; empty for an administrator.
QString UserStoresOnlySql(const QString &AStore);

// The store list of a voucher's store boxes and store columns: a clerk's groups reach some stores
// only (UserStockIDList), and he may put goods in or take them out of no other; the
// administrator lists every store. By name.
QString StoreLookupSql();

// A comma list of IDs ready for "IN (...)": the list as SqlIdList gives it, or "NULL" when it is
// empty, so that the condition matches nothing. Raises for a text that is not a list of IDs.
QString SqlInList(const QString &AIDList);
