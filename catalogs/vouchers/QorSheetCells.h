#pragma once
// The cells of a workbook sheet as the imports read them: a cell that should hold a number or a
// day and holds anything else stops its row with a message naming the sheet and the column, a key
// met twice in one sheet names both rows, and the catalog cards an import created on its way are
// listed for its final message.
#include "db/QorTypes.h"
#include "util/QorDecimal.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// The number a cell holds; none for an empty cell. A number cell is taken as it is; a text cell is
// read as the user types numbers, with his decimal and thousands marks (StrictTypedNumberText). A
// cell that holds no number (a text that does not read as one, a day, a yes/no) raises
// "Cột <column> của bảng <sheet> phải là số: "<text>".".
std::optional<TQorDecimal> SheetCellNumber(const QVariant &ACell, const QString &ASheet, const QString &AColumn);
// The day a cell holds: a day cell and a day number of the workbook's calendar as they are, a
// text by SheetTextDate; invalid for an empty cell. Anything else raises
// "Cột <column> của bảng <sheet> phải là ngày: "<text>".".
QDateTime SheetCellDate(const QVariant &ACell, const QString &ASheet, const QString &AColumn);
// A day typed in a text cell: in the user's date format's order (with a time or without), or as
// the sheet database writes one, year first with four digits (yyyy-MM-dd, yyyy/MM/dd, with a time
// or without); invalid for anything else.
QDateTime SheetTextDate(const QString &AText);
// "Lỗi tại dòng <row>" and a line break before a message: how an import names the row it stops at.
QString SheetRowError(int ASheetRow, const QString &AMessage);

// The keys of one sheet's rows, compared without regard to case and surrounding blanks: a key met
// a second time raises "Lỗi tại dòng <row>\r\n<label> "<key>" trùng với dòng <first row> của bảng
// <sheet>.". Empty keys are not held.
class TQorSheetKeys
{
public:
    explicit TQorSheetKeys(const QString &ASheet) : FSheet(ASheet) {}
    void Add(const QString &ALabel, const QString &AKey, int ASheetRow);

private:
    QString FSheet;
    QHash<QString, int> FRows;
};

// The catalog cards an import created, by catalog, in the order they came.
class TQorCreatedCards
{
public:
    void Add(TQorCardType AKind, const QString &AName);
    bool IsEmpty() const { return FCards.isEmpty(); }
    void Clear() { FCards.clear(); }
    // "Đã tạo thêm:" and a line per catalog: its caption, then the names in double quotes.
    QString Text() const;

private:
    QList<std::pair<TQorCardType, QStringList>> FCards;
};
