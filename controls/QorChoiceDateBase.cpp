/*
 * Keeps the fields of all period types side by side and derives the period from those of the
 * chosen type. The two date edits are the shared result: ComputeDates overwrites them from the
 * month, quarter or year fields, and BeginDate and EndDate call it before reading them. For a free
 * range it leaves them alone, so there they are the input. A switch to the free range fills the
 * dates from the former type, so the type has to be set before the dates; loading and
 * CopyChoiceDatePeriod keep that order.
 */
#include "controls/QorChoiceDateBase.h"

#include "controls/QorDateEdit.h"
#include "controls/QorGuard.h"
#include "controls/QorDatePeriods.h"
#include "controls/QorEdit.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"

#include <QComboBox>
#include <QIntValidator>
#include <QLabel>

namespace {

const QString kType = QStringLiteral("radReport");
const QString kDate1 = QStringLiteral("edtDate1");
const QString kDate2 = QStringLiteral("edtDate2");
const QString kMonth = QStringLiteral("cbbMonth");
const QString kMonthYear = QStringLiteral("edtM_Year");
const QString kQuarter = QStringLiteral("cbbQuarter");
const QString kQuarterYear = QStringLiteral("edtQ_Year");
const QString kYear = QStringLiteral("edtYear");

TQorEdit *makeYearEdit(QWidget *APage)
{
    auto *edit = new TQorEdit(APage);
    edit->SetEditType(etNumeric);
    // The validator lets an empty field or 0 stand and does not check setText, so YearOf tests the
    // text again.
    edit->setValidator(new QIntValidator(0, 9999, edit));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setText(QDate::currentDate().toString(QStringLiteral("yyyy")));
    return edit;
}

// The number i stands at index i - 1, which Month, Quarter and their setters rely on.
QComboBox *fillCombo(QComboBox *ACombo, int ACount)
{
    for (int i = 1; i <= ACount; ++i)
        ACombo->addItem(QString::number(i));
    return ACombo;
}

// The date as the settings file keeps it: a day count from 30 December 1899.
double dayNumberOf(const QDate &ADate)
{
    return TIniFile::DateTimeToDayNumber(ADate.startOfDay());
}

QDate dateOfDayNumber(double ADays)
{
    return TIniFile::DayNumberToDateTime(ADays).date();
}

} // namespace

// The combo maker comes as an argument because a derived class's virtual function cannot be
// reached from this constructor. Today gives the start values: on 15 May the range is 1 to 31 May
// and the month index 4.
TQorCustomChoiceDate::TQorCustomChoiceDate(QWidget *AParent, const std::function<QComboBox *(QWidget *)> &AMakeCombo)
    : QWidget(AParent)
    , TQorDataControl(this)
{
    for (QWidget *&page : FpnChoices) {
        page = new QWidget(this);
        page->hide();
    }
    edtDate1 = new TQorDateEdit(FpnChoices[cdtDate]);
    edtDate2 = new TQorDateEdit(FpnChoices[cdtDate]);
    cbbMonth = fillCombo(AMakeCombo(FpnChoices[cdtMonth]), 12);
    edtM_Year = makeYearEdit(FpnChoices[cdtMonth]);
    cbbQuarter = fillCombo(AMakeCombo(FpnChoices[cdtQuarter]), 4);
    edtQ_Year = makeYearEdit(FpnChoices[cdtQuarter]);
    edtYear = makeYearEdit(FpnChoices[cdtYear]);
    const QDate today = QDate::currentDate();
    edtDate1->SetValue(FirstDateOfMonth(today));
    edtDate2->SetValue(LastDateOfMonth(today));
    cbbMonth->setCurrentIndex(today.month() - 1);
    cbbQuarter->setCurrentIndex(QuarterOfMonth(today.month()) - 1);
    FpnChoices[cdtDate]->show();
}

QLabel *TQorCustomChoiceDate::AddLabel(QWidget *APage, const QString &AText, int ARight, int AHeight)
{
    auto *label = new QLabel(AText, APage);
    label->adjustSize();
    label->setGeometry(ARight - label->width() - 2, 0, label->width(), AHeight);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// ------------------------------------------------------------------------------------------------
// Type and dates

void TQorCustomChoiceDate::SetChoiceDateType(TQorChoiceDateType AValue)
{
    TQorDirtyForm *form = FindDirtyForm(this);
    const bool wasNotDirty = form && form->NotDirty();
    if (form)
        form->SetNotDirty(true);
    // Puts the form's flag back on every way out, also when ComputeDates raises on a bad year.
    struct Restore
    {
        TQorDirtyForm *f;
        bool v;
        ~Restore()
        {
            if (f)
                f->SetNotDirty(v);
        }
    } restore{form, wasNotDirty};

    FpnChoices[FChoiceDateType]->hide();
    // The free range starts as the period that was chosen.
    if (AValue == cdtDate)
        ComputeDates();
    // Set only now because ComputeDates above still needs the old type: leaving quarter 2 of 2024
    // gives the range 1 April to 30 June 2024.
    FChoiceDateType = AValue;
    FShowingType = true;
    ShowTypeInSelector(AValue);
    FShowingType = false;
    FpnChoices[AValue]->show();
    SetIsDirty(true);
    AfterTypeSet();
}

int TQorCustomChoiceDate::YearOf(const TQorEdit *AEdit) const
{
    bool ok = false;
    const int year = AEdit->text().trimmed().toInt(&ok);
    if (!ok || year < 1 || year > 9999)
        throw qor::Error(QStringLiteral("Năm '%1' không hợp lệ.").arg(AEdit->text()));
    return year;
}

void TQorCustomChoiceDate::ComputeDates()
{
    // Reading the dates is no change of them.
    const bool wasComputing = FComputing;
    // Writing the edits signals a change; the flag lets a listener such as
    // TQorChoiceDate::CheckChange ignore it. The former value is restored rather than false, so a
    // nested call does not end the outer one's state.
    FComputing = true;
    struct Restore
    {
        bool &f;
        bool v;
        ~Restore() { f = v; }
    } restore{FComputing, wasComputing};
    switch (FChoiceDateType) {
    case cdtDate:
        return;
    case cdtMonth: {
        // The year is checked before either edit is written, so a bad one leaves both dates as
        // they were. Month 2 of 2024 gives 1 to 29 February.
        const int year = YearOf(edtM_Year);
        edtDate1->SetValue(QDate(year, Month(), 1));
        edtDate2->SetValue(LastDateOfAMonth(Month(), year));
        return;
    }
    case cdtQuarter: {
        const int year = YearOf(edtQ_Year);
        edtDate1->SetValue(QuarterBeginDate(Quarter(), year));
        edtDate2->SetValue(QuarterEndDate(Quarter(), year));
        return;
    }
    case cdtYear: {
        const int year = YearOf(edtYear);
        edtDate1->SetValue(QDate(year, 1, 1));
        edtDate2->SetValue(QDate(year, 12, 31));
        return;
    }
    }
}

QDate TQorCustomChoiceDate::BeginDate()
{
    ComputeDates();
    return edtDate1->Value();
}

QDate TQorCustomChoiceDate::EndDate()
{
    ComputeDates();
    return edtDate2->Value();
}

// Lasts only for the free range; with another type the next BeginDate or EndDate overwrites it
// from the page's fields.
void TQorCustomChoiceDate::SetBeginDate(const QDate &AValue)
{
    edtDate1->SetValue(AValue);
}

void TQorCustomChoiceDate::SetEndDate(const QDate &AValue)
{
    edtDate2->SetValue(AValue);
}

int TQorCustomChoiceDate::Month()
{
    // No choice is index -1; the item given stays set in the combo, so later reads and a save see
    // the same month.
    if (cbbMonth->currentIndex() < 0 || cbbMonth->currentIndex() > 11)
        cbbMonth->setCurrentIndex(MonthWhenNone());
    return cbbMonth->currentIndex() + 1;
}

int TQorCustomChoiceDate::Quarter()
{
    if (cbbQuarter->currentIndex() < 0 || cbbQuarter->currentIndex() > 3)
        cbbQuarter->setCurrentIndex(QuarterWhenNone());
    return cbbQuarter->currentIndex() + 1;
}

// Gives 0 for a text that is no number, where YearOf raises; for the free range it reads the year
// page.
int TQorCustomChoiceDate::Year()
{
    switch (FChoiceDateType) {
    case cdtQuarter:
        return edtQ_Year->text().toInt();
    case cdtMonth:
        return edtM_Year->text().toInt();
    default:
        return edtYear->text().toInt();
    }
}

void TQorCustomChoiceDate::SetMonth(int AValue)
{
    cbbMonth->setCurrentIndex(AValue - 1);
}

void TQorCustomChoiceDate::SetQuarter(int AValue)
{
    cbbQuarter->setCurrentIndex(AValue - 1);
}

void TQorCustomChoiceDate::SetYear(int AValue)
{
    const QString text = QString::number(AValue);
    for (TQorEdit *edit : {edtM_Year, edtQ_Year, edtYear})
        edit->setText(text);
}

// ------------------------------------------------------------------------------------------------
// Settings

void TQorCustomChoiceDate::SetIniFile(TIniFile *AIniFile, const QString &ASection)
{
    FIniFile = AIniFile;
    FSection = ASection;
    DoLoadInfoToIni(AIniFile);
}

void TQorCustomChoiceDate::DoLoadInfoToIni(TIniFile *AIniFile)
{
    if (!AIniFile)
        return;
    RethrowPlain([&] {
        const QString year = QDate::currentDate().toString(QStringLiteral("yyyy"));
        const int type = AIniFile->ReadInteger(FSection, kType, 0);
        // A stored type outside 0 to 3 becomes the date range. The type goes before the dates,
        // because switching to the range would overwrite dates already loaded.
        SetChoiceDateType(type >= cdtDate && type <= cdtYear ? TQorChoiceDateType(type) : cdtDate);
        edtDate1->SetValue(dateOfDayNumber(AIniFile->ReadFloat(FSection, kDate1, dayNumberOf(DefaultBeginDate()))));
        edtDate2->SetValue(dateOfDayNumber(AIniFile->ReadFloat(FSection, kDate2, dayNumberOf(DefaultEndDate()))));
        cbbMonth->setCurrentIndex(AIniFile->ReadInteger(FSection, kMonth, 0));
        edtM_Year->setText(AIniFile->ReadString(FSection, kMonthYear, year));
        cbbQuarter->setCurrentIndex(AIniFile->ReadInteger(FSection, kQuarter, 0));
        edtQ_Year->setText(AIniFile->ReadString(FSection, kQuarterYear, year));
        edtYear->setText(AIniFile->ReadString(FSection, kYear, year));
    });
}

void TQorCustomChoiceDate::DoSaveInfoToIni(TIniFile *AIniFile)
{
    if (!AIniFile)
        return;
    RethrowPlain([&] {
        // Fields of the hidden pages are saved too. The dates go as the edits hold them, without
        // ComputeDates; for a month, quarter or year, BeginDate works them out again after a load.
        AIniFile->WriteInteger(FSection, kType, FChoiceDateType);
        AIniFile->WriteFloat(FSection, kDate1, dayNumberOf(edtDate1->Value()));
        AIniFile->WriteFloat(FSection, kDate2, dayNumberOf(edtDate2->Value()));
        AIniFile->WriteInteger(FSection, kMonth, cbbMonth->currentIndex());
        AIniFile->WriteString(FSection, kMonthYear, edtM_Year->text());
        AIniFile->WriteInteger(FSection, kQuarter, cbbQuarter->currentIndex());
        AIniFile->WriteString(FSection, kQuarterYear, edtQ_Year->text());
        AIniFile->WriteString(FSection, kYear, edtYear->text());
    });
}

void CopyChoiceDatePeriod(TQorCustomChoiceDate *AFrom, TQorCustomChoiceDate *ATo)
{
    if (!AFrom || !ATo)
        return;
    const TQorChoiceDateType type = AFrom->ChoiceDateType();
    ATo->SetChoiceDateType(type);
    if (type != cdtDate)
        ATo->SetYear(AFrom->Year());
    if (type == cdtMonth)
        ATo->SetMonth(AFrom->Month());
    if (type == cdtQuarter)
        ATo->SetQuarter(AFrom->Quarter());
    // For a date range this replaces what the switch above filled in from ATo's former type, say 1
    // to 30 June 2024 from its month page.
    ATo->SetBeginDate(AFrom->BeginDate());
    ATo->SetEndDate(AFrom->EndDate());
}
