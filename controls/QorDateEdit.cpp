#include "controls/QorDateEdit.h"

#include "controls/QorEditLabel.h"
#include "controls/QorGuard.h"
#include "platform/core/QorError.h"
#include "util/QorDateText.h"

#include <QTimer>

namespace {

enum class BoxOrder { DayFirst, MonthFirst, YearFirst };

// The order of the settings' short date format: the box shows and reads its dates in it, so that
// what the user types into the box is read as the same date everywhere else ("01/03/24" under
// yy/MM/dd is 24 March 2001 here too). The run keeps the format it started with, so a box keeps
// the order it was made with.
BoxOrder boxOrder()
{
    for (const QChar c : FormatSettings().ShortDateFormat) {
        switch (c.toLower().unicode()) {
        case u'd': return BoxOrder::DayFirst;
        case u'm': return BoxOrder::MonthFirst;
        case u'y': return BoxOrder::YearFirst;
        default: break;
        }
    }
    return BoxOrder::DayFirst;
}

// Day and month digits may be left out, the year may not: typed with two digits, it is taken
// within 50 years of today.
QString boxMask()
{
    return boxOrder() == BoxOrder::YearFirst ? QStringLiteral("9999/00/00;_") : QStringLiteral("00/00/9999;_");
}

// The box writes its dates with a four-digit year in the settings' order and reads them back in
// that same order.
TQorFormatSettings boxSettings()
{
    TQorFormatSettings settings = FormatSettings();
    settings.DateSeparator = u'/';
    switch (boxOrder()) {
    case BoxOrder::DayFirst: settings.ShortDateFormat = QStringLiteral("dd/MM/yyyy"); break;
    case BoxOrder::MonthFirst: settings.ShortDateFormat = QStringLiteral("MM/dd/yyyy"); break;
    case BoxOrder::YearFirst: settings.ShortDateFormat = QStringLiteral("yyyy/MM/dd"); break;
    }
    return settings;
}

} // namespace

TQorDateEdit::TQorDateEdit(QWidget *AParent)
    : QLineEdit(AParent)
    , TQorLabelledControl(this, lpLeftCenter)
    , FValue(NullDate())
{
    EditLabel()->SetTransparent(true);
    setInputMask(boxMask());
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FEmptyValue = text();
    connect(this, &QLineEdit::textChanged, this, [this] { Dirty(); });
}

TQorDateEdit::~TQorDateEdit()
{
    FDestroying = true;
}

QString TQorDateEdit::DateText(const QDate &ADate) const
{
    const QString day = QStringLiteral("%1").arg(ADate.day(), 2, 10, QLatin1Char('0'));
    const QString month = QStringLiteral("%1").arg(ADate.month(), 2, 10, QLatin1Char('0'));
    const QString year = QStringLiteral("%1").arg(ADate.year(), 4, 10, QLatin1Char('0'));
    switch (boxOrder()) {
    case BoxOrder::MonthFirst: return month + u'/' + day + u'/' + year;
    case BoxOrder::YearFirst: return year + u'/' + month + u'/' + day;
    case BoxOrder::DayFirst: break;
    }
    return day + u'/' + month + u'/' + year;
}

bool TQorDateEdit::Parse(QDate &ADate) const
{
    return TryStrToDate(text(), ADate, boxSettings());
}

void TQorDateEdit::SetText(const QString &AText)
{
    if (FDestroying)
        return;
    // A text of the program's date format (a grid cell's), else one of the box's own.
    QDate date;
    const bool read = TryStrToDate(AText, date) || TryStrToDate(AText, date, boxSettings());
    if (read && date != NullDate())
        setText(DateText(date));
    else
        setText(FEmptyValue);
}

void TQorDateEdit::Validate()
{
    QDate date;
    if (Parse(date)) {
        FValue = date;
        return;
    }
    if (FDestroying)
        return;
    if (focusPolicy() != Qt::NoFocus && isEnabled())
        QTimer::singleShot(0, this, [this] { setFocus(); });
    throw qor::Error(QStringLiteral("\"%1\" không phải là ngày hợp lệ.").arg(text()));
}

QDate TQorDateEdit::Value()
{
    if (text() != FEmptyValue)
        Validate();
    return FValue;
}

void TQorDateEdit::SetValue(const QDate &AValue)
{
    if (FDestroying)
        return;
    FValue = AValue.isValid() ? AValue : NullDate();
    setText(FValue == NullDate() ? FEmptyValue : DateText(FValue));
}

bool TQorDateEdit::IsEmpty() const
{
    if (text() == FEmptyValue)
        return true;
    QDate date;
    return !Parse(date) || date == NullDate();
}

bool TQorDateEdit::IsBlank() const
{
    QDate date;
    return text() == FEmptyValue || (Parse(date) && date == NullDate());
}

void TQorDateEdit::ShowRefusedText()
{
    if (FExiting || FDestroying)
        return;
    FExiting = true;
    Guarded([this] { Validate(); });
    FExiting = false;
}

void TQorDateEdit::mouseReleaseEvent(QMouseEvent *AEvent)
{
    QLineEdit::mouseReleaseEvent(AEvent);
    if (text() == FEmptyValue && !hasSelectedText())
        setCursorPosition(0);
}

void TQorDateEdit::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    QLineEdit::mouseDoubleClickEvent(AEvent);
    if (text() == FEmptyValue) {
        deselect();
        setCursorPosition(0);
    }
}

void TQorDateEdit::focusOutEvent(QFocusEvent *AEvent)
{
    QLineEdit::focusOutEvent(AEvent);
    // The error box itself takes the focus away; that must not check the date a second time.
    if (FExiting || FDestroying)
        return;
    FExiting = true;
    Guarded([this] {
        // Only a blank edit or the null date counts as left empty here: a text that is no date
        // is checked, so the user sees the error instead of losing what he typed.
        QDate date;
        const bool blank = text() == FEmptyValue || (Parse(date) && date == NullDate());
        if (blank) {
            FValue = NullDate();
            emit Exit();
            return;
        }
        emit Exit();
        Validate();
    });
    FExiting = false;
}
