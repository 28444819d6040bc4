/*
 * Makes the centred labels of a company header and the texts to put in them. The two parts are
 * independent: AddHeaderLabel only builds a widget, while FromRow only reads the current row and
 * the program's identity into plain strings.
 */
#include "shell/QorCompanyHeader.h"

#include "platform/dac/DataSet.h"
#include "shell/QorAppIdentity.h"
#include "util/QorVietnamese.h"

#include <QLabel>
#include <QLayout>

QLabel *AddHeaderLabel(QWidget *AParent, QLayout *ALayout, const char *AName, int APointSize, bool ABold)
{
    auto *label = new QLabel(AParent);
    label->setObjectName(QString::fromLatin1(AName));
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSize(APointSize);
    font.setBold(ABold);
    label->setFont(font);
    ALayout->addWidget(label);
    return label;
}

TQorCompanyHeader TQorCompanyHeader::FromRow(dac::DataSet &ACompany)
{
    // A data set with no rows, or one whose query lacks the column, gives an empty text instead of
    // a failed lookup. Captions such as "Website: " stay.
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
