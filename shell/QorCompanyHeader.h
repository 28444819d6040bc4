#pragma once
// The working company as the screens show it in their header: the program's name, the company's
// name, address and contacts; and the interface of the forms that show it, so that the main
// window can refresh them when the user changes company.
#include <QString>

class QLabel;
class QLayout;
class QWidget;

namespace dac {
class DataSet;
}

// A centred label of the header, added to ALayout.
QLabel *AddHeaderLabel(QWidget *AParent, QLayout *ALayout, const char *AName, int APointSize, bool ABold);

// The header texts of the current row of a tblcompany data set (empty texts when it has none).
struct TQorCompanyHeader
{
    QString App;      // the program's full name in upper case
    QString Company;  // NAME
    QString Address;  // ADDRESS
    QString Contact;  // "Website: " WEB, eight blanks, "Email: " EMAIL
    QString Contact2; // "Phone: " TEL1, eighteen blanks, "Fax: " FAX

    static TQorCompanyHeader FromRow(dac::DataSet &ACompany);
};

// A form that shows the working company; the main window hands it the company's row after a
// change of company.
class IQorCompanyInfo
{
public:
    virtual ~IQorCompanyInfo() = default;
    // Fills the form's header from the current row of a tblcompany data set.
    virtual void UpdateInfo(dac::DataSet &ACompany) = 0;
};
