#pragma once
// A company database made from the template for the report tests, the session of a signed-in
// administrator of its company in the year 2025, the program's report module over it, and a
// program folder whose "reports" folder holds the shipped templates.
#include "support/TemplateDatabase.h"

#include "db/QorDatabase.h"
#include "reports/engine/QorTypesApp.h"
#include "reports/engine/QorReportMod.h"
#include "shell/QorSessionInfo.h"
#include "util/QorFormat.h"

#include <QTemporaryDir>

#include <memory>

namespace qortest {

class ReportDatabase : public DatabaseFixture
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    static TQorConnection &Cnn() { return *s_cnn; }
    static QDateTime Day(const QString &isoDate) { return QDateTime(QDate::fromString(isoDate, Qt::ISODate), QTime(0, 0)); }
    // The record of a report of February 2025 for the command and report variant, no goods chosen.
    static TQorReportVars February(int command, int variant)
    {
        TQorReportVars v;
        v.ReportID = command;
        v.ID = variant;
        v.Date1 = Day(QStringLiteral("2025-02-01"));
        v.Date2 = Day(QStringLiteral("2025-02-28"));
        v.InventoryName = QStringLiteral(" ()");
        return v;
    }

    // The card details a report command's form is made with, for the signed-in user.
    static TQorCardDetails CommandDetails(int command)
    {
        TQorCardDetails d;
        d.Tag = command;
        d.CommandInfo.ID = d.CommandInfo.COMMAND_ID = command;
        d.UserDetails = UserDetails;
        d.RightDetails.CommandInfo = d.CommandInfo;
        return d;
    }

    // A report form of the command made as the command dispatcher makes it, for the signed-in user
    // with every right.
    template <class F>
    static std::unique_ptr<F> MakeReportForm(int ACommand)
    {
        auto form = std::make_unique<F>();
        TQorCardDetails d;
        d.CommandInfo.COMMAND_ID = ACommand;
        d.CommandInfo.COMMANDTYPE_ID = 1;
        d.UserDetails = UserDetails;
        d.RightDetails.VIEW = d.RightDetails.EDIT = d.RightDetails.PRINT = true;
        d.RightDetails.HasQuery = d.RightDetails.HasQueryCmdRights = true;
        form->construct(nullptr, d, &Cnn());
        return form;
    }

    // Prints the report to the PDF file APdf through RunReport and gives the PDF's text
    // (pdftotext -layout); a PNG of it named AShot goes to /tmp/shots-grid for a person to look at.
    static QString PrintedText(const TQorReportVars &AVars, const QString &APdf, const QString &AShot);

    std::unique_ptr<TRptMod> module;

private:
    static std::unique_ptr<TQorConnection> s_cnn;
    static std::unique_ptr<QTemporaryDir> s_programFolder;
    TLoginRecord m_savedSession;
    int m_savedQuantityDecimals = 2;
    TQorFormatSettings m_savedFormats;
};

} // namespace qortest
