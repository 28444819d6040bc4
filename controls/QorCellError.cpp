/*
 * Translates between the error code stored in a cell and the text a spreadsheet shows for it, and
 * recognises such cells by their stored type.
 */
#include "controls/QorCellError.h"

QString CellErrorText(std::uint32_t ACode)
{
    switch (ACode) {
    case 0x800A07D0: return QStringLiteral("#NULL!");
    case 0x800A07D7: return QStringLiteral("#DIV/0!");
    case 0x800A07DF: return QStringLiteral("#VALUE!");
    case 0x800A07E7: return QStringLiteral("#REF!");
    case 0x800A07ED: return QStringLiteral("#NAME?");
    case 0x800A07F4: return QStringLiteral("#NUM!");
    case 0x800A07FA: return QStringLiteral("#N/A");
    case 0x800A07FD: return QStringLiteral("#SPILL");
    default: return QStringLiteral("#Error");
    }
}

bool IsCellError(const QVariant &AValue)
{
    // Exact type comparison: a plain number that happens to equal a code stays a number.
    return AValue.metaType() == QMetaType::fromType<TQorCellError>();
}

QString CellErrorText(const QVariant &AValue)
{
    return IsCellError(AValue) ? CellErrorText(AValue.value<TQorCellError>().Code) : QString();
}
