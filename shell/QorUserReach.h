#pragma once
// What a user's groups let him reach besides their command rights: the stores and the companies.
// An editor who is no administrator gives nobody a store or a company his own active groups do not
// give him, and acts on no user or group that reaches beyond him: these are the checks every road
// of the user and group cards and lists asks. Each answers an empty text when the editor may, else
// the words that say what lies beyond him; an administrator may always.
#include "db/QorDatabase.h"
#include "db/QorTypes.h"

#include <QList>
#include <QString>

// The stores (links 'tblstock', GROUP_ID) and the companies (links 'tblgroup', COMPANY_ID) of the
// groups AGroupIDs, each ID once, in ascending order.
QList<int> GroupsStores(TQorConnection &AConnection, const QList<int> &AGroupIDs);
QList<int> GroupsCompanies(TQorConnection &AConnection, const QList<int> &AGroupIDs);

// The editor's active groups' stores; his companies are theirs, or the working company alone when
// his groups are bound to none (as his sign-in takes it).
QList<int> EditorStores(TQorConnection &AConnection, const TQorUserDetails &AEditor);
QList<int> EditorCompanies(TQorConnection &AConnection, const TQorUserDetails &AEditor);

// The first of AStores (of ACompanies) the editor does not reach, as «kho "Kho Thủ Đức"» («công ty
// "Chi nhánh Huế"»); empty when he reaches them all, and for an administrator.
QString StoreBeyondEditor(TQorConnection &AConnection, const TQorUserDetails &AEditor, const QList<int> &AStores);
QString CompanyBeyondEditor(TQorConnection &AConnection, const TQorUserDetails &AEditor, const QList<int> &ACompanies);

// The first store or company the groups AGroupIDs give beyond the editor, as the texts above.
QString GroupPlacesBeyondEditor(TQorConnection &AConnection, const TQorUserDetails &AEditor, const QList<int> &AGroupIDs);

// The stored user AUserID (his groups) and the stored group AGroupID, as the editor may find them
// beyond him: «người này thuộc nhóm "Thu ngân kho 2" có kho "Kho Thủ Đức" mà bạn không có»,
// «nhóm "Kế toán trưởng" có quyền …». Empty when within his reach, and for an administrator.
QString StoredUserBeyondEditor(TQorConnection &AConnection, const TQorUserDetails &AEditor, qint64 AUserID);
QString StoredGroupBeyondEditor(TQorConnection &AConnection, const TQorUserDetails &AEditor, qint64 AGroupID);

// The refusals of changing or deleting a stored user or group beyond the editor, as every road
// shows them; empty when he may. They are the write gate's own checks of tbluser and tblgroup
// (framework/QorWriteGate.h), so every road that edits or deletes one asks them.
QString UserChangeRefusal(TQorConnection &AConnection, const TQorUserDetails &AEditor, qint64 AUserID);
QString UserDeleteRefusal(TQorConnection &AConnection, const TQorUserDetails &AEditor, qint64 AUserID);
QString GroupChangeRefusal(TQorConnection &AConnection, const TQorUserDetails &AEditor, qint64 AGroupID);
QString GroupDeleteRefusal(TQorConnection &AConnection, const TQorUserDetails &AEditor, qint64 AGroupID);
