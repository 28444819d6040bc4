// The shift box of the main window: the company's shifts in the order of their start, the
// session's shift selected, and the entry that manages the shifts.
#include "shell/QorMainForm.h"

#include "controls/QorMsgBox.h"
#include "db/QorDatabase.h"
#include "platform/win/WinMessages.h"
#include "shell/QorCommandDispatch.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorSessionInfo.h"

#include <QAction>
#include <QComboBox>

void TfrmMain::DoLoadShifts(int ACurrentShiftID)
{
    if (!FConnection || !FConnection->Connected())
        return;
    bool failed = false;
    RunBracketed([&] {
        if (ACurrentShiftID == 0)
            GetCurrentShift(*FConnection);
        FShiftBoxAction->setVisible(SessionInfo[lrAllowShift].toBool());
        const QSignalBlocker block(cbShift);
        cbShift->clear();
        std::unique_ptr<TQorQuery> rows;
        FConnection->Execute(QStringLiteral("SELECT ID, NAME FROM tblshift ORDER BY STARTHOUR"), nullptr, &rows);
        if (rows) {
            for (rows->First(); !rows->Eof(); rows->Next())
                cbShift->addItem(rows->FieldByName(QStringLiteral("NAME")).AsString(),
                                 rows->FieldByName(QStringLiteral("ID")).AsInteger());
        }
        failed = !rows;
        cbShift->addItem(QString::fromUtf16(ManageShiftsEntry), 0);
        SelectSessionShift();
    });
    // An empty list would read as "no shifts": the user is told the list could not be read.
    if (failed)
        MsgBox(FConnection->LastError(), win::MB_ICONERROR);
}

void TfrmMain::DoUnloadShifts()
{
    const QSignalBlocker block(cbShift);
    cbShift->clear();
}

void TfrmMain::ShiftChosen(int AIndex)
{
    if (AIndex < 0)
        return;
    if (AIndex < cbShift->count() - 1) {
        SessionInfo[lrShiftID] = cbShift->itemData(AIndex).toInt();
        SessionInfo[lrShiftName] = cbShift->itemText(AIndex);
        return;
    }
    bool chosen = false;
    try {
        RunBracketed([&] { chosen = ChooseShift(*FConnection, this); });
    } catch (...) {
        // The box shows the session's shift again, then the error is told.
        SelectSessionShift();
        throw;
    }
    if (chosen)
        DoLoadShifts(SessionInfo[lrShiftID].toInt());
    else
        SelectSessionShift();
}

void TfrmMain::SelectSessionShift()
{
    const QSignalBlocker block(cbShift);
    const int shifts = cbShift->count() - 1;
    int current = 0;
    for (int i = 0; i < shifts; ++i)
        if (SessionInfo[lrShiftID].isValid() && cbShift->itemData(i).toInt() == SessionInfo[lrShiftID].toInt())
            current = i;
    cbShift->setCurrentIndex(current);
}
