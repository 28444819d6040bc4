// The spreadsheet object behind the picture window's picture, read through late binding.
#include "controls/QorShowPicture.h"

#include "util/QorLateBinding.h"

namespace {

// An object-valued property, with the reference the call hands over; null when the object is null
// or has no such property.
com::Dispatch *objectProperty(com::Dispatch *AObject, const QString &AName)
{
    if (!AObject)
        return nullptr;
    QVariant result;
    const bool read = DispInvoke(AObject, AName, &result, 1, com::DISPATCH_PROPERTYGET);
    ResetDispArgs();
    return read ? com::DispatchFromVariant(result) : nullptr;
}

QString nameOf(com::Dispatch *AObject)
{
    if (!AObject)
        return QString();
    QVariant result;
    const bool read = DispInvoke(AObject, QStringLiteral("Name"), &result, 1, com::DISPATCH_PROPERTYGET);
    ResetDispArgs();
    return read ? result.toString() : QString();
}

} // namespace

void TfrmQorShowPicture::SetSource(com::Dispatch *AShp)
{
    if (!AShp)
        return;
    if (AShp->TypeInfoName(com::LOCALE_SYSTEM_DEFAULT).compare(QStringLiteral("Range"), Qt::CaseInsensitive) == 0) {
        FCell.Share(AShp);
        FShp.Reset(nullptr);
    } else {
        FShp.Share(AShp);
        FCell.Reset(objectProperty(AShp, QStringLiteral("TopLeftCell")));
    }
    TQorHeldObject sheet;
    sheet.Reset(objectProperty(FCell.Get(), QStringLiteral("Worksheet")));
    TQorHeldObject book;
    book.Reset(objectProperty(sheet.Get(), QStringLiteral("Parent")));
    FSheetName = nameOf(sheet.Get());
    FWbName = nameOf(book.Get());
}
