/*
 * Fills a bank's fields from the short name in an editable combo box and lets the user refresh the
 * names offered there. Picking an entry and leaving the box both end in edtCODEExit, which
 * compares the text with the list and with the entry remembered in FPrevIndex to decide whether to
 * clear, keep or fill the fields. Every rebuild of the list forgets that entry, because positions
 * may have shifted.
 */
#include "catalogs/QorBankDetails.h"

#include "catalogs/QorBuiltInTables.h"
#include "catalogs/QorCatalogDescriptions.h"
#include "controls/QorEdit.h"
#include "controls/QorGuard.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "platform/core/QorError.h"
#include "platform/win/WinMessages.h"
#include "reports/engine/qrcode/QorBankListDownload.h"
#include "util/QorNetworkHost.h"

#include <QComboBox>
#include <QEvent>
#include <QToolButton>

// The leading :: in the timeout's initializer names the constant outside the class; without it the
// member would be initialized from itself.
TfrmBankDetails::TfrmBankDetails(QWidget *AParent)
    : TfrmDescribedCard(AParent, BankDescription())
    , BankListHost(BankListServiceHost)
    , BankListTimeoutMs(::BankListTimeoutMs)
    , InternetConnected(&IsInternetConnected)
{
    QComboBox *combo = cbCode();
    cmdUpdateBankList = new QToolButton(ProfilePage());
    cmdUpdateBankList->setObjectName(QStringLiteral("cmdUpdateBankList"));
    cmdUpdateBankList->setText(QStringLiteral("↻"));
    cmdUpdateBankList->setToolTip(QStringLiteral("Update bank list from internet"));
    const QRect r = combo->geometry();
    cmdUpdateBankList->setGeometry(r.right() + 6, r.top(), 26, r.height());
    connect(cmdUpdateBankList, &QToolButton::clicked, this, [this] { Guarded([this] { cmdUpdateBankListClick(); }); });
    // This signal covers only picks from the list; typed text is caught by the event filter when
    // focus leaves the box.
    connect(combo, &QComboBox::activated, this, [this] { Guarded([this] { edtCODEExit(); }); });
    combo->installEventFilter(this);
}

QComboBox *TfrmBankDetails::cbCode() const { return ControlAs<QComboBox>(QStringLiteral("cbCode")); }

bool TfrmBankDetails::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == cbCode() && AEvent->type() == QEvent::FocusOut)
        Guarded([this] { edtCODEExit(); });
    return TfrmDescribedCard::eventFilter(AWatched, AEvent);
}

bool TfrmBankDetails::DoSetConnectionToCtrls()
{
    TfrmDescribedCard::DoSetConnectionToCtrls();
    FBankList = BuiltInBanks();
    RefreshBankCombo();
    return true;
}

void TfrmBankDetails::RefreshBankCombo()
{
    QComboBox *combo = cbCode();
    // Clearing the combo also empties its edit text, so the text is saved here and put back last,
    // after the index reset that undoes the automatic selection of the first entry.
    const QString text = combo->currentText();
    QStringList names;
    for (const TQorBankInfo &bank : FBankList)
        names << bank.shortName;
    names.sort(Qt::CaseInsensitive);
    combo->clear();
    combo->addItems(names);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
    FPrevIndex = -1;
}

void TfrmBankDetails::DoClear()
{
    FPrevIndex = -1;
    TfrmDescribedCard::DoClear();
}

void TfrmBankDetails::edtCODEExit()
{
    QComboBox *combo = cbCode();
    const QString text = combo->currentText();
    // The match takes the whole text without regard to case, so "abc" finds "ABC" but "ab"
    // doesn't. Empty text counts as no selection.
    const int selected = text.isEmpty() ? -1 : combo->findText(text, Qt::MatchFixedString);
    auto edit = [this](const char *AName) { return ControlAs<TQorEdit>(QString::fromLatin1(AName)); };
    auto *name = ControlAs<TQorMemo>(QStringLiteral("edtNAME"));
    // This happens once per replaced bank: FPrevIndex drops to -1, so leaving the box again with
    // the same text goes on to the checks below.
    if (FPrevIndex >= 0 && selected < 0) {
        // A chosen bank was replaced by a text of the user's own: its data no longer belong.
        edit("edtSHORTNAME")->clear();
        name->clear();
        edit("edtBIN")->clear();
        edit("edtSWIFTCODE")->clear();
        FPrevIndex = -1;
        return;
    }
    FPrevIndex = selected;
    if (text.isEmpty())
        return;
    // Text that isn't in the list leaves the card alone when short name, name and BIN are all
    // filled; a listed name goes on to overwrite them.
    if (selected < 0 && !edit("edtSHORTNAME")->text().isEmpty() && !name->toPlainText().isEmpty() &&
        !edit("edtBIN")->text().isEmpty())
        return;
    // The data come from the built-in table, not from a downloaded list.
    TQorBankInfo bank;
    if (FindBuiltInBank(text.trimmed(), bank) < 0)
        return;
    edit("edtSHORTNAME")->setText(bank.shortName);
    name->setPlainText(bank.name);
    edit("edtBIN")->setText(bank.bin);
    edit("edtSWIFTCODE")->setText(bank.swiftCode);
    TQorSQLLookup *country = ControlAs<TQorEdit>(QStringLiteral("ebtCOUNTRY_ID"))->SQLLookup();
    // A country already chosen is kept.
    if (country->ID() <= 0)
        country->SetID(1);
}

void TfrmBankDetails::cmdUpdateBankListClick()
{
    // An unset check counts as no connection.
    if (!InternetConnected || !InternetConnected())
        throw qor::Error(QStringLiteral("No Internet connection."));
    const int count = DownloadBankList(FBankList, BankListHost, BankListTimeoutMs);
    // With a count of 0 the combo keeps its entries and the message still appears, reporting 0
    // banks.
    if (count >= 1)
        RefreshBankCombo();
    MsgBox(QStringLiteral("Updated %1 banks.").arg(count), win::MB_ICONINFORMATION, QStringLiteral("Update bank list"));
}
