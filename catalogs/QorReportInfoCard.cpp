/*
 * Describes a card of a name, a note, an inactive flag and four memo lines as data for the
 * described-card base, and puts its class in the form registry.
 */
#include "catalogs/QorReportInfoCard.h"

#include "framework/QorFormRegistry.h"

namespace {

TQorCardDescription reportInfoDescription()
{
    TQorCardDescription d;
    d.Caption = QStringLiteral("THÔNG TIN BÁO CÁO");
    // The row is written as typed: no stamp columns, no code, nothing of the base's set-up.
    d.Stamp = TQorStampRule::None;
    d.BaseSetup = false;
    d.Copy = TQorCopyRule::None;
    d.Fields = {NameField(QStringLiteral("Tên:"), false), NoteField(true), InactiveField(QStringLiteral("K. hoạt động:"))};
    // For i = 1 this gives the field RIGHT1, the control memRIGHT1 and the caption "Dòng 1:".
    for (int i = 1; i <= 4; ++i)
        d.Fields.push_back(DescribedField(QStringLiteral("RIGHT%1").arg(i), QStringLiteral("memRIGHT%1").arg(i),
                                          QStringLiteral("Dòng %1:").arg(i), TQorFieldKind::Memo));
    return d;
}

} // namespace

TfrmReportInfo::TfrmReportInfo(QWidget *AParent) : TfrmDescribedCard(AParent, reportInfoDescription())
{
    setObjectName(QStringLiteral("frmReportInfo"));
}

void RegisterReportInfoCard()
{
    RegisterFormClass(&TfrmReportInfo::staticMetaObject);
}
