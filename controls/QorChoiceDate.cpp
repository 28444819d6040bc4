/*
 * Lays out the base class's fields under a radio group and turns the user's edits into OnChange
 * calls. A click on a type goes to TypeClicked, which switches the page and reports at once; an
 * edit of a date, month, quarter or year goes to CheckChange, which reports only a period other
 * than FPrevDate1 to FPrevDate2. Code that fills the fields without wanting a report has to hold
 * CheckChange back and refresh that pair, as Assign does.
 */
#include "controls/QorChoiceDate.h"

#include "controls/QorDateEdit.h"
#include "controls/QorDatePeriods.h"
#include "controls/QorEdit.h"
#include "controls/QorGuard.h"
#include "controls/QorRadioGroup.h"
#include "platform/core/QorError.h"

#include <QComboBox>
#include <QLabel>

namespace {

constexpr int PageTop = 44;   // the radio group's height, unless its captions need more
constexpr int PageHeight = 36;
constexpr int FieldTop = 8;
constexpr int FieldHeight = 21;

} // namespace

TQorChoiceDate::TQorChoiceDate(QWidget *AParent)
    : TQorCustomChoiceDate(AParent, [](QWidget *APage) { return new QComboBox(APage); })
{
    FrgChoices = new TQorRadioGroup(this);
    FrgChoices->SetItems({QStringLiteral("Ngày"), QStringLiteral("Tháng"), QStringLiteral("Quý"), QStringLiteral("Năm")});
    FrgChoices->SetColumns(4);
    FrgChoices->SetAllowDirtyForm(false);
    SetCaption(QStringLiteral("Chọn ngày"));
    // Captions that need more than PageTop push the pages down and make the control taller: at 44
    // the whole is 44 + 38 = 82 high, at 50 it is 88.
    const int groupHeight = qMax(PageTop, FrgChoices->sizeHint().height());
    FrgChoices->setGeometry(0, 0, 385, groupHeight);
    for (QWidget *page : FpnChoices)
        page->setGeometry(0, groupHeight, 385, PageHeight + 2);
    resize(385, groupHeight + PageHeight + 2);

    auto place = [](QWidget *AControl, int ALeft, int AWidth) {
        AControl->setGeometry(ALeft, FieldTop, AWidth, FieldHeight);
    };
    auto addLabel = [this](QWidget *APage, const QString &AText, int ARight) {
        QLabel *l = AddLabel(APage, AText, ARight, FieldHeight);
        l->move(l->x(), FieldTop);
    };
    place(edtDate1, 96, 89);
    addLabel(FpnChoices[cdtDate], QStringLiteral("Từ ngày: "), 96);
    place(edtDate2, 226, 89);
    addLabel(FpnChoices[cdtDate], QStringLiteral("đến: "), 226);
    addLabel(FpnChoices[cdtMonth], QStringLiteral("Tháng:"), 160);
    place(cbbMonth, 160, 41);
    place(edtM_Year, 241, 48);
    addLabel(FpnChoices[cdtMonth], QStringLiteral("Năm:"), 241);
    addLabel(FpnChoices[cdtQuarter], QStringLiteral("Quý:"), 160);
    place(cbbQuarter, 160, 41);
    place(edtQ_Year, 241, 48);
    addLabel(FpnChoices[cdtQuarter], QStringLiteral("Năm:"), 241);
    place(edtYear, 191, 48);
    addLabel(FpnChoices[cdtYear], QStringLiteral("Năm:"), 191);

    FPrevDate1 = edtDate1->Value();
    FPrevDate2 = edtDate2->Value();
    ShowTypeInSelector(cdtDate);

    connect(FrgChoices, &TQorRadioGroup::ItemIndexChanged, this, [this](int AIndex) {
        if (!FShowingType)
            Guarded([&] { TypeClicked(AIndex); });
    });
    auto check = [this] { Guarded([this] { CheckChange(); }); };
    connect(edtDate1, &TQorDateEdit::Exit, this, check);
    connect(edtDate2, &QLineEdit::textChanged, this, check);
    for (TQorEdit *year : {edtM_Year, edtQ_Year, edtYear})
        connect(year, &QLineEdit::editingFinished, this, check);
    // activated comes only from the user's choice, so setCurrentIndex in Month, SetMonth or Assign
    // does not lead to CheckChange.
    connect(cbbMonth, &QComboBox::activated, this, check);
    connect(cbbQuarter, &QComboBox::activated, this, check);
}

void TQorChoiceDate::SetCaption(const QString &AValue)
{
    TQorCustomChoiceDate::SetCaption(AValue);
    FrgChoices->setTitle(AValue);
}

void TQorChoiceDate::ShowTypeInSelector(TQorChoiceDateType AType)
{
    FrgChoices->SetItemIndex(AType);
}

int TQorChoiceDate::MonthWhenNone() const
{
    return QDate::currentDate().month() - 1;
}

int TQorChoiceDate::QuarterWhenNone() const
{
    return QuarterOfMonth(QDate::currentDate().month()) - 1;
}

void TQorChoiceDate::TypeClicked(int AIndex)
{
    if (AIndex < cdtDate || AIndex > cdtYear || AIndex == ChoiceDateType())
        return;
    SetChoiceDateType(TQorChoiceDateType(AIndex));
    // SetChoiceDateType keeps the switch from marking the form, so the user's click calls Dirty
    // itself. The dates are computed before DoChange, so that a handler finds the new period in
    // the date edits.
    Dirty();
    ComputeDates();
    DoChange();
    if (OnClickItem)
        OnClickItem(this, ChoiceDateType());
}

void TQorChoiceDate::DoChange()
{
    if (OnChange)
        OnChange(this);
}

void TQorChoiceDate::CheckChange()
{
    TQorDirtyForm *form = FindDirtyForm(this);
    // ComputeDates writes edtDate2, whose textChanged leads here; without the FComputing test a
    // mere read of BeginDate could fire OnChange.
    if (FDisableEvents || FComputing || (form && form->IsReading()))
        return;
    const QDate begin = BeginDate();
    const QDate end = EndDate();
    if (begin == FPrevDate1 && end == FPrevDate2)
        return;
    // The pair is stored after the handler returns, so if the handler throws, the same dates are
    // reported again at the next check.
    DoChange();
    FPrevDate1 = begin;
    FPrevDate2 = end;
}

void TQorChoiceDate::Assign(QObject *ASource)
{
    auto *source = qobject_cast<TQorChoiceDate *>(ASource);
    if (!source)
        throw qor::Error(QStringLiteral("Parampeter is invalid."));
    FDisableEvents = true;
    // Clears the flag on a throw too, since reading the source's dates raises on a bad year text.
    struct Enable
    {
        bool &f;
        ~Enable() { f = false; }
    } enable{FDisableEvents};
    SetChoiceDateType(source->ChoiceDateType());
    // The source's period as it reads now (its month, quarter or year may have been typed since).
    const QDate begin = source->BeginDate();
    const QDate end = source->EndDate();
    edtDate1->SetValue(begin);
    edtDate2->SetValue(end);
    edtM_Year->setText(source->edtM_Year->text());
    edtQ_Year->setText(source->edtQ_Year->text());
    edtYear->setText(source->edtYear->text());
    // Copied after the source's dates were read, because that read gives the source's month or
    // quarter combo an item if it had no choice.
    cbbMonth->setCurrentIndex(source->cbbMonth->currentIndex());
    cbbQuarter->setCurrentIndex(source->cbbQuarter->currentIndex());
    FPrevDate1 = begin;
    FPrevDate2 = end;
}
