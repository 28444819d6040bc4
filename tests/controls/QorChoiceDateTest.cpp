// The two period choosers: the dates of a month, quarter or year (leap years, year ends), the
// switch to a free range, their state in the settings file, Assign and the change events.
#include "DirtyFormDouble.h"

#include "controls/QorChoiceDate.h"
#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorRadioGroup.h"
#include "controls/QorSmallChoiceDate.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"

#include <QComboBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct PeriodCase
{
    TQorChoiceDateType type;
    int number;   // month or quarter
    int year;
    QDate begin, end;
};

const PeriodCase kPeriods[] = {
    {cdtMonth, 2, 2024, QDate(2024, 2, 1), QDate(2024, 2, 29)},    // leap year
    {cdtMonth, 2, 2100, QDate(2100, 2, 1), QDate(2100, 2, 28)},    // a century that is no leap year
    {cdtMonth, 2, 2000, QDate(2000, 2, 1), QDate(2000, 2, 29)},    // one that is
    {cdtMonth, 12, 2023, QDate(2023, 12, 1), QDate(2023, 12, 31)}, // the year's end
    {cdtQuarter, 1, 2024, QDate(2024, 1, 1), QDate(2024, 3, 31)},
    {cdtQuarter, 2, 2023, QDate(2023, 4, 1), QDate(2023, 6, 30)},
    {cdtQuarter, 3, 2023, QDate(2023, 7, 1), QDate(2023, 9, 30)},
    {cdtQuarter, 4, 2023, QDate(2023, 10, 1), QDate(2023, 12, 31)},
    {cdtYear, 0, 2025, QDate(2025, 1, 1), QDate(2025, 12, 31)},
};

template <typename Chooser>
void expectPeriods()
{
    Chooser c;
    for (const PeriodCase &p : kPeriods) {
        c.SetChoiceDateType(p.type);
        c.SetYear(p.year);
        if (p.type == cdtMonth)
            c.SetMonth(p.number);
        if (p.type == cdtQuarter)
            c.SetQuarter(p.number);
        EXPECT_EQ(c.BeginDate(), p.begin) << p.type << " " << p.number << "/" << p.year;
        EXPECT_EQ(c.EndDate(), p.end) << p.type << " " << p.number << "/" << p.year;
        EXPECT_EQ(c.Year(), p.year);
    }
}

TEST(QorChoiceDateTest, PeriodsGiveTheirFirstAndLastDays)
{
    expectPeriods<TQorChoiceDate>();
    expectPeriods<TQorSmallChoiceDate>();
}

TEST(QorChoiceDateTest, TheFreeRangeStartsAsThePeriodChosenWithoutMarkingTheFormDirty)
{
    DirtyFormDouble form;
    auto *c = new TQorSmallChoiceDate(&form);
    c->SetChoiceDateType(cdtMonth);
    c->SetMonth(3);
    c->SetYear(2024);
    form.reports.clear();
    c->SetChoiceDateType(cdtDate);
    EXPECT_EQ(c->edtDate1->Value(), QDate(2024, 3, 1));
    EXPECT_EQ(c->edtDate2->Value(), QDate(2024, 3, 31));
    EXPECT_TRUE(form.reports.isEmpty());
    EXPECT_FALSE(form.notDirty);   // held back only during the switch

    // A year typed by the user counts at the next read; a year that is none is refused.
    c->SetChoiceDateType(cdtYear);
    c->edtYear->setText(QStringLiteral("2031"));
    EXPECT_EQ(c->BeginDate(), QDate(2031, 1, 1));
    c->edtYear->setText(QString());
    EXPECT_THROW(c->BeginDate(), qor::Error);
}

TEST(QorChoiceDateTest, AFreshChooserOnAnEmptySectionAndTheRoundTripThroughTheSettings)
{
    QTemporaryDir dir;
    TIniFile ini(dir.filePath(QStringLiteral("sysinfo.ini")));
    const QDate today = QDate::currentDate();

    TQorSmallChoiceDate compact;
    compact.SetIniFile(&ini, QStringLiteral("INVOICE"));
    EXPECT_EQ(compact.ChoiceDateType(), cdtDate);
    EXPECT_EQ(compact.BeginDate(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(compact.EndDate(), QDate(today.year(), today.month(), today.daysInMonth()));
    EXPECT_EQ(compact.cbbMonth->currentText(), QStringLiteral("1"));
    EXPECT_EQ(compact.cbbQuarter->currentText(), QStringLiteral("1"));
    EXPECT_EQ(compact.edtYear->text(), today.toString(QStringLiteral("yyyy")));

    TQorChoiceDate full;
    full.SetIniFile(&ini, QStringLiteral("REPORT"));
    EXPECT_EQ(full.BeginDate(), today);
    EXPECT_EQ(full.EndDate(), today);

    // Quarter 2 of 2022 is kept under the chooser's keys and comes back whole.
    compact.SetChoiceDateType(cdtQuarter);
    compact.SetQuarter(2);
    compact.edtQ_Year->setText(QStringLiteral("2022"));
    compact.SetBeginDate(QDate(2022, 4, 1));
    compact.SetEndDate(QDate(2022, 6, 30));
    compact.DoSaveInfoToIni(&ini);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("INVOICE"), QStringLiteral("radReport"), -1), 2);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("INVOICE"), QStringLiteral("cbbQuarter"), -1), 1);
    EXPECT_EQ(ini.ReadString(QStringLiteral("INVOICE"), QStringLiteral("edtQ_Year"), QString()), QStringLiteral("2022"));
    // 1 April 2022 counted in days from 30 December 1899.
    EXPECT_EQ(ini.ReadFloat(QStringLiteral("INVOICE"), QStringLiteral("edtDate1"), 0), 44652.0);

    TQorChoiceDate back;
    back.SetIniFile(&ini, QStringLiteral("INVOICE"));
    EXPECT_EQ(back.ChoiceDateType(), cdtQuarter);
    EXPECT_EQ(back.Quarter(), 2);
    EXPECT_EQ(back.Year(), 2022);
    EXPECT_EQ(back.BeginDate(), QDate(2022, 4, 1));
    EXPECT_EQ(back.EndDate(), QDate(2022, 6, 30));
}

TEST(QorChoiceDateTest, AssignCopiesThePeriodWithoutAChangeEvent)
{
    TQorChoiceDate source;
    source.SetChoiceDateType(cdtYear);
    source.SetYear(2019);
    TQorChoiceDate target;
    int changes = 0;
    target.OnChange = [&](QObject *) { ++changes; };
    target.Assign(&source);
    EXPECT_EQ(target.ChoiceDateType(), cdtYear);
    EXPECT_EQ(target.Year(), 2019);
    EXPECT_EQ(target.BeginDate(), QDate(2019, 1, 1));
    EXPECT_EQ(changes, 0);

    TQorSmallChoiceDate other;
    try {
        target.Assign(&other);
        ADD_FAILURE() << "no error";
    } catch (const qor::Error &e) {
        EXPECT_STREQ(e.what(), "Parampeter is invalid.");
    }

    // The user's pick of a type reports the new dates once, and the type.
    QList<TQorChoiceDateType> clicked;
    target.OnClickItem = [&](QObject *, TQorChoiceDateType t) { clicked.append(t); };
    target.RadioGroup()->SetItemIndex(cdtMonth);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicked, QList<TQorChoiceDateType>{cdtMonth});
    target.RadioGroup()->SetItemIndex(cdtMonth);
    EXPECT_EQ(changes, 1);
}

TEST(QorChoiceDateTest, TheOneLineChooserFollowsItsFields)
{
    TQorSmallChoiceDate c;
    QList<TQorChoiceDateType> reported;
    c.OnChoiceDateType = [&](QObject *, TQorChoiceDateType t) { reported.append(t); };
    // The date edits up to 122 + 89, after the type combo (68 wide unless its captions need
    // more), plus 6.
    const int combo = c.TypeCombo()->width();
    EXPECT_GE(combo, 68);
    EXPECT_EQ(c.width(), 122 + 89 + combo + 6);
    c.SetChoiceDateType(cdtYear);
    // The year edit at 2 (48 wide).
    EXPECT_EQ(c.width(), 2 + 48 + combo + 6);
    EXPECT_EQ(reported, QList<TQorChoiceDateType>{cdtYear});
    c.SetShowChoiceDateType(false);
    EXPECT_EQ(c.width(), 2 + 48 + 6);
    EXPECT_FALSE(c.TypeCombo()->isVisibleTo(&c));
}

} // namespace
