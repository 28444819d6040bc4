#include "shell/QorCompanyHeader.h"

#include "platform/dac/DataSet.h"
#include "shell/QorAppIdentity.h"
#include "util/QorVietnamese.h"

TQorCompanyHeader TQorCompanyHeader::FromRow(dac::DataSet &ACompany)
{
    auto text = [&ACompany](const char *field) {
        const QString name = QString::fromLatin1(field);
        return ACompany.IsEmpty() || !ACompany.HasField(name) ? QString() : ACompany.FieldByName(name).AsString();
    };
    TQorCompanyHeader header;
    header.App = VNUpperCase(AppIdentity().AppFullName);
    header.Company = text("NAME");
    header.Address = text("ADDRESS");
    header.Contact = QStringLiteral("Website: ") + text("WEB") + QString(8, u' ') + QStringLiteral("Email: ") + text("EMAIL");
    header.Contact2 = QStringLiteral("Phone: ") + text("TEL1") + QString(18, u' ') + QStringLiteral("Fax: ") + text("FAX");
    return header;
}
