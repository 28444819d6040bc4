#pragma once
// What the two period choosers share: the four pages of fields (a date range, a month of a year, a
// quarter of a year, a whole year), the dates of the chosen period, and the chooser's state in a
// section of a settings file. The full-size chooser (QorChoiceDate.h) picks the period type in a
// radio group, the one-line chooser (QorSmallChoiceDate.h) in a small combo box; each lays the
// pages out itself.
//
// BeginDate and EndDate recompute the dates of the chosen type on every read, so a month,
// quarter or year typed by the user counts at once. Switching the type never marks the form
// dirty; switching to the date range starts the range as the period chosen before.
#include "controls/QorDataControl.h"

#include <QDate>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class TIniFile;
class TQorDateEdit;
class TQorEdit;

enum TQorChoiceDateType : int { cdtDate, cdtMonth, cdtQuarter, cdtYear };
using TQorSmallChoiceDateType = TQorChoiceDateType;
using TOnClickItem = std::function<void(QObject *ASender, TQorChoiceDateType AType)>;

class TQorCustomChoiceDate : public QWidget, public TQorDataControl
{
    Q_OBJECT
public:
    TQorChoiceDateType ChoiceDateType() const { return FChoiceDateType; }
    void SetChoiceDateType(TQorChoiceDateType AValue);

    // The first and last day of the chosen period. A year text that is no year raises qor::Error.
    QDate BeginDate();
    QDate EndDate();
    void SetBeginDate(const QDate &AValue);
    void SetEndDate(const QDate &AValue);
    // 1-12 and 1-4 from the combos (a combo without a choice is given one first).
    int Month();
    int Quarter();
    // The year of the shown page: the month page's, the quarter page's, else the year page's.
    int Year();
    void SetMonth(int AValue);
    void SetQuarter(int AValue);
    // Sets the year of all three pages.
    void SetYear(int AValue);

    QString Caption() const { return FCaption; }
    virtual void SetCaption(const QString &AValue) { FCaption = AValue; }

    // Binds the settings file and section and loads the state from them at once.
    void SetIniFile(TIniFile *AIniFile, const QString &ASection);
    TIniFile *IniFile() const { return FIniFile; }
    QString Section() const { return FSection; }
    // Reads or writes the state in the bound section; nothing without a file. An error is raised
    // again as qor::Error with its message.
    virtual void DoLoadInfoToIni(TIniFile *AIniFile);
    virtual void DoSaveInfoToIni(TIniFile *AIniFile);

    bool IsEmptyForCheck() const override { return false; }
    QString CheckCaption() const override { return FCaption; }

    TQorDateEdit *edtDate1 = nullptr;
    TQorDateEdit *edtDate2 = nullptr;
    TQorEdit *edtM_Year = nullptr;
    QComboBox *cbbMonth = nullptr;
    TQorEdit *edtQ_Year = nullptr;
    QComboBox *cbbQuarter = nullptr;
    TQorEdit *edtYear = nullptr;
    // One page per period type.
    std::array<QWidget *, 4> FpnChoices{};

protected:
    // AMakeCombo makes the month and quarter combos (plain or the program's own).
    TQorCustomChoiceDate(QWidget *AParent, const std::function<QComboBox *(QWidget *)> &AMakeCombo);

    // Shows the type in the type selector (without it counting as the user's choice).
    virtual void ShowTypeInSelector(TQorChoiceDateType AType) = 0;
    // After the type was switched (the page shows).
    virtual void AfterTypeSet() {}
    // The item a combo without a choice is given when read.
    virtual int MonthWhenNone() const = 0;
    virtual int QuarterWhenNone() const = 0;
    // The dates of a section without them.
    virtual QDate DefaultBeginDate() const = 0;
    virtual QDate DefaultEndDate() const = 0;

    // Puts the dates of the chosen type into the date edits (a free range stays as typed).
    void ComputeDates();
    QLabel *AddLabel(QWidget *APage, const QString &AText, int ARight, int AHeight);
    // True while the program fills the selector, and while the dates are being recomputed.
    bool FShowingType = false;
    bool FComputing = false;

private:
    int YearOf(const TQorEdit *AEdit) const;

    TQorChoiceDateType FChoiceDateType = cdtDate;
    QString FCaption;
    QString FSection;
    TIniFile *FIniFile = nullptr;
};

// Hands one chooser's period to another: the type; the year of a month, quarter or year; the
// month or the quarter; then the two dates (a date range carries only the dates).
void CopyChoiceDatePeriod(TQorCustomChoiceDate *AFrom, TQorCustomChoiceDate *ATo);
