#pragma once
// The catalog fixture with the construction-contract module's cards registered, and the module's
// tables emptied before each test, so that the codes a test expects depend on its own rows only.
#include "catalogs/CatalogFixture.h"

#include "catalogs/contract-module/QorContractModuleCards.h"
#include "catalogs/contract-module/QorModuleCard.h"
#include "controls/QorEdit.h"
#include "controls/QorMemo.h"
#include "framework/QorTransCard.h"

namespace moduletest {

class ModuleFixture : public catalogtest::CatalogFixture
{
public:
    static void SetUpTestSuite()
    {
        CatalogFixture::SetUpTestSuite();
        RegisterContractModuleCards();
    }

protected:
    void SetUp() override
    {
        CatalogFixture::SetUp();
        for (const char *table : {"dmcbnv", "dmda", "dmnv", "dmhh", "dmct", "dmkh", "dmnb", "dmpl", "dmkm", "dmhd", "data"})
            cnn().ExecuteDirect(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }

    // The card details a module list gives its cards: no card kind, the command and the table.
    static TQorCardDetails moduleDetails(int ACommand, const QString &ATable)
    {
        TQorCardDetails d = details(ctUnknown, ATable);
        d.CommandInfo.COMMAND_ID = ACommand;
        // The rights given are the command's: the card does not read them again.
        d.RightDetails.CommandInfo.COMMAND_ID = ACommand;
        return d;
    }
    template <class T = TfrmModuleCard>
    std::unique_ptr<T> card(const char *AClass, int ACommand, const QString &ATable, qint64 AID = 0)
    {
        return open<T>(AClass, moduleDetails(ACommand, ATable), AID);
    }

    static TQorEdit *edit(TfrmDescribedCard &ACard, const QString &AName) { return ACard.ControlAs<TQorEdit>(AName); }
    static TQorMemo *memo(TfrmDescribedCard &ACard, const QString &AName) { return ACard.ControlAs<TQorMemo>(AName); }
    static QString text(TfrmDescribedCard &ACard, const QString &AName)
    {
        QWidget *w = ACard.Control(AName);
        if (auto *memo = qobject_cast<TQorMemo *>(w))
            return memo->toPlainText();
        return static_cast<TQorEdit *>(w)->text();
    }
    // Chooses the row with that code in a code lookup, as picking it from the list does.
    static void choose(TfrmDescribedCard &ACard, const QString &AName, const QString &ACode)
    {
        edit(ACard, AName)->SQLLookup()->SetCODE(ACode);
    }
    static bool shown(TfrmDescribedCard &ACard, const QString &AName) { return !ACard.Control(AName)->isHidden(); }
    static qint64 lastId(const QString &ATable)
    {
        return Scalar(QStringLiteral("SELECT IFNULL(MAX(ID), 0) FROM ") + ATable).toLongLong();
    }
    QString messages() const { return texts().join(u'\n'); }
};

} // namespace moduletest
