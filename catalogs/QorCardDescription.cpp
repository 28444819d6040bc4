/*
 * Builds TQorCardField values for the columns that recur across catalog cards, so that a card
 * description can be put together from short calls. Each function starts from the struct's
 * defaults, sets only what differs and returns the field by value, so the caller can adjust its
 * own copy. DescribedField is the general builder, and LookupField adds a lookup type to its
 * result.
 */
#include "catalogs/QorCardDescription.h"

TQorCardField NameField(const QString &ALabel, bool ARequired)
{
    TQorCardField f;
    f.Column = QStringLiteral("NAME");
    f.Name = QStringLiteral("edtNAME");
    f.Label = ALabel;
    f.Required = ARequired;
    return f;
}

TQorCardField CodeField(const QString &ALabel, bool ARequired)
{
    TQorCardField f;
    f.Column = QStringLiteral("CODE");
    f.Name = QStringLiteral("edtCODE");
    f.Label = ALabel;
    f.Required = ARequired;
    return f;
}

// AMemo only picks the control; the value form stays Text either way, so an empty note is written
// as '' and not as NULL.
TQorCardField NoteField(bool AMemo, const QString &AName)
{
    TQorCardField f;
    f.Column = QStringLiteral("NOTE");
    f.Name = AName;
    f.Label = QStringLiteral("Ghi chú:");
    f.Kind = AMemo ? TQorFieldKind::Memo : TQorFieldKind::Edit;
    return f;
}

TQorCardField InactiveField(const QString &ALabel)
{
    TQorCardField f;
    f.Column = QStringLiteral("INACTIVE");
    f.Name = QStringLiteral("chbINACTIVE");
    f.Label = ALabel;
    f.Kind = TQorFieldKind::Check;
    f.Form = TQorValueForm::Flag;
    return f;
}

TQorCardField LookupField(const QString &AColumn, const QString &AName, const QString &ALabel, TQorCardType AType,
                          TQorValueForm AForm)
{
    TQorCardField f = DescribedField(AColumn, AName, ALabel, TQorFieldKind::Lookup, AForm);
    f.LookupType = AType;
    return f;
}

TQorCardField DescribedField(const QString &AColumn, const QString &AName, const QString &ALabel, TQorFieldKind AKind,
                             TQorValueForm AForm)
{
    TQorCardField f;
    f.Column = AColumn;
    f.Name = AName;
    f.Label = ALabel;
    f.Kind = AKind;
    f.Form = AForm;
    return f;
}
