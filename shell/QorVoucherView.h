#pragma once
// Which vouchers a signed-in user may see, by the voucher view type of his groups' rights: his
// own (a group leader: those of his groups), those of his stores (vouchers without a store too),
// those of his groups, or all.
#include <QString>

// The condition, beginning with " AND" (empty for every voucher), over the voucher header alias;
// the group form relies on the caller's query joining the user-group table as UG. AUserID is the
// user of the own-vouchers form. An empty list of groups or stores matches nothing, instead of
// making the statement fail.
QString VoucherViewCondition(const QString &AHeaderAlias, qint64 AUserID);
