#pragma once
// A company database made from the template, signed in as the administrator of company 1, with
// the message boxes recorded; cards are opened by their registered class name.
#include "catalogs/QorCatalogCards.h"
#include "db/QorDBUtils.h"
#include "framework/QorCardRecord.h"
#include "framework/QorFormRegistry.h"
#include "framework/RecordFormTest.h"
#include "platform/ui/MessageSink.h"
#include "shell/QorSessionInfo.h"
#include "support/TemplateDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

namespace catalogtest {

class CatalogFixture : public qortest::RecordFormTest
{
public:
    static void SetUpTestSuite()
    {
        RecordFormTest::SetUpTestSuite();
        RegisterCatalogCards();
    }

protected:
    // The administrator of the record form tests, in the first group of the template and in
    // its first period, the session put back after each test.
    void SetUp() override
    {
        RecordFormTest::SetUp();
        savedPeriod = CurrentPeriodID;
        savedSession = SessionInfo;
        UserDetails.GroupIDs = TQorUserDetails().GroupIDs;
        UserDetails.GroupID = Scalar(QStringLiteral("SELECT MIN(ID) FROM tblgroup")).toInt();
        CurrentPeriodID = 1;
    }
    void TearDown() override
    {
        RecordFormTest::TearDown();
        CurrentPeriodID = savedPeriod;
        SessionInfo = savedSession;
    }

    static TQorCardDetails details(TQorCardType AKind, const QString &ATable = QString())
    {
        TQorCardDetails d;
        d.CardType = AKind;
        d.TABLENAME = ATable;
        d.RightDetails.VIEW = d.RightDetails.INSERT = d.RightDetails.EDIT = d.RightDetails.DELETE = true;
        d.RightDetails.HasQuery = d.RightDetails.HasQueryCmdRights = true;
        return d;
    }

    // The card of the registered class, on the row AID (0: a new card).
    template <class T = TfrmDescribedCard>
    std::unique_ptr<T> open(const char *AClass, const TQorCardDetails &ADetails, qint64 AID = 0)
    {
        TQorFormClass cls = FindFormClass(QString::fromLatin1(AClass));
        EXPECT_NE(cls, nullptr) << AClass;
        if (!cls)
            return nullptr;
        auto *form = qobject_cast<T *>(CreateForm(cls));
        EXPECT_NE(form, nullptr) << AClass;
        if (!form)
            return nullptr;
        form->construct(nullptr, &cnn(), nullptr, ADetails, AID > 0, AID);
        return std::unique_ptr<T>(form);
    }

    static qint64 insert(const QString &ASQL)
    {
        cnn().ExecuteDirect(ASQL);
        return cnn().LastInsertID();
    }
    // The stored value as text, "\N" for NULL.
    static QString stored(const QString &ATable, const QString &AColumn, qint64 AID)
    {
        return Scalar(QStringLiteral("SELECT IFNULL(CAST(`%1` AS CHAR), '\\\\N') FROM %2 WHERE ID = %3")
                          .arg(AColumn, ATable)
                          .arg(AID))
            .toString();
    }
    static void save(TfrmCustomCard &ACard) { ACard.CardRecord()->RecordButton()->click(); }
    // Shows the widget and saves its picture under screenshots/ beside the test program.
    static void screenshot(QWidget &AWidget, const QString &AFile)
    {
        AWidget.show();
        const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
        QDir().mkpath(folder.path());
        EXPECT_TRUE(AWidget.grab().save(folder.filePath(AFile)));
    }

    int savedPeriod = 0;
    TLoginRecord savedSession;
};

} // namespace catalogtest
