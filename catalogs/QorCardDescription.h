#pragma once
// What a catalog card that only fills controls and writes one row is made of: its controls, the
// column each writes and in which form, and the card's rules for the table name, the row stamp,
// the code, the copy and the success of its statement. The cards that differ only in these are
// one card class over such a description (QorDescribedCard.h).
#include "db/QorTypes.h"

#include <QString>
#include <QStringList>

#include <vector>

enum class TQorFieldKind { Edit, Memo, Check, Lookup, Number, Spin, Time, Combo, Date };

// How a control's value is written into the statement.
enum class TQorValueForm {
    Text,          // 'escaped', an empty text stays ''
    NullableText,  // NULL for a blank text, else "escaped"
    UpperText,     // 'ESCAPED' upper-cased
    NullableUpper, // NULL for a blank text, else "ESCAPED" upper-cased
    Id,            // the ID, NULL when nothing is chosen
    PlainId,       // the ID, 0 when nothing is chosen
    Number,        // the number with '.' as decimal point, 0 when empty
    Integer,       // the spin value, or a number edit's value rounded to a whole number
    Flag,          // 1 or 0
    Time,          // 'hh:mm:ss', NULL for 00:00:00
    DateTime,      // 'yyyy/mm/dd hh:mm:ss', NULL for an empty date
};

// A preset that stands for the working company's country rather than a fixed ID.
inline constexpr qint64 PresetCompanyCountry = -1;

struct TQorCardField
{
    QString Column; // the column written and loaded
    QString Name;   // the control's object name
    QString Label;
    TQorFieldKind Kind = TQorFieldKind::Edit;
    TQorValueForm Form = TQorValueForm::Text;
    bool Required = false;
    bool KeepOnClear = false;    // the value stays when the card is cleared for the next row
    TQorCardType LookupType = ctUnknown;
    QString LookupSQL;           // the lookup's own list statement; the kind's list when empty
    QString LookupTable;
    int LookupCommand = 0;       // the command number the lookup's card details carry
    qint64 Preset = 0;           // the ID a lookup shows when the card is set up (0: none)
    QString Placeholder;
    QString Hint;                // the control's tool tip
    QString Suffix;              // a label right of the control ("%")
    int Decimals = 2;            // of a number
    QStringList CopyOnFound;     // columns of the chosen row copied into this card's lookups
    bool OnlyWithCodeColumn = false; // shown and written only when the kind's columns hold a code
    bool Hidden = false;         // written and loaded, never shown
    QString Page;                // the object name of the page the control is on; the first page when empty
};

// A page after the first ("THÔNG TIN CHUNG") that described controls go on.
struct TQorCardPage
{
    QString Name;
    QString Caption;
};

enum class TQorStampRule { None, ByTable, Always };
enum class TQorCodeRule {
    None,       // no code control: no code check, no generated code
    Control,    // the code control: checked on save, a free code on copy
    OnNameExit, // as Control, and leaving the name proposes the next code
    OnClear,    // as Control, and a new card shows the next code
};
enum class TQorCopyRule { None, Suffix, UniqueSuffix };

struct TQorCardDescription
{
    QString Caption;           // the designed caption (a card opened for a kind shows the kind's)
    QString Table;             // the table named in the statement; the card details' when empty
    std::vector<TQorCardField> Fields;
    std::vector<TQorCardPage> Pages;
    TQorStampRule Stamp = TQorStampRule::ByTable;
    bool BaseSetup = true;     // the base's set-up: the copy button on a stored row
    TQorCodeRule Code = TQorCodeRule::None;
    TQorCopyRule Copy = TQorCopyRule::Suffix;
    bool NeedsRow = false;     // the save succeeds only when the statement reached a row
    QString ActiveControl = QStringLiteral("edtNAME");
};

// The fields every generic catalog row has, in the order the generic cards write them.
TQorCardField NameField(const QString &ALabel = QStringLiteral("Tên:"), bool ARequired = true);
TQorCardField CodeField(const QString &ALabel = QStringLiteral("Mã:"), bool ARequired = true);
TQorCardField NoteField(bool AMemo = true, const QString &AName = QStringLiteral("memNOTE"));
TQorCardField InactiveField(const QString &ALabel = QStringLiteral("K. hoạt động:"));
// A field of the kind, written in the form.
TQorCardField DescribedField(const QString &AColumn, const QString &AName, const QString &ALabel,
                             TQorFieldKind AKind = TQorFieldKind::Edit, TQorValueForm AForm = TQorValueForm::Text);
TQorCardField LookupField(const QString &AColumn, const QString &AName, const QString &ALabel, TQorCardType AType,
                          TQorValueForm AForm = TQorValueForm::Id);
