/*
 * Ties the currency code box to the numeric code box: a code that the built-in table knows fills
 * the number and puts the currency's name in the tooltip. DoSetConnectionToCtrls fills the list,
 * and edtCODEExit does the matching, both when an entry is picked and when the box loses focus.
 * FPrevIndex carries the last match from one call to the next, and DoClear resets it.
 */
#include "catalogs/QorCurrency.h"

#include "catalogs/QorBuiltInTables.h"
#include "catalogs/QorCatalogDescriptions.h"
#include "controls/QorEdit.h"
#include "controls/QorGuard.h"
#include "util/QorFormat.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>

TfrmCurrency::TfrmCurrency(QWidget *AParent)
    : TfrmDescribedCard(AParent, CurrencyDescription())
{
    QWidget *number = Control(QStringLiteral("edtCODENUMBER"));
    auto *hint = new QLabel(QStringLiteral("(Cần có nếu tạo QRCode cho Napas247)"), ProfilePage());
    hint->setGeometry(number->geometry().right() + 8, number->y() + 3, 250, 18);
    connect(cbCode(), &QComboBox::activated, this, [this] { Guarded([this] { edtCODEExit(); }); });
    cbCode()->installEventFilter(this);
}

QComboBox *TfrmCurrency::cbCode() const { return ControlAs<QComboBox>(QStringLiteral("cbCode")); }

bool TfrmCurrency::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Typed text raises no activated signal, so leaving the box is what gets it matched.
    if (AWatched == cbCode() && AEvent->type() == QEvent::FocusOut)
        Guarded([this] { edtCODEExit(); });
    return TfrmDescribedCard::eventFilter(AWatched, AEvent);
}

bool TfrmCurrency::DoSetConnectionToCtrls()
{
    TfrmDescribedCard::DoSetConnectionToCtrls();
    QStringList codes = BuiltInCurrencyCodes();
    codes.sort();
    cbCode()->clear();
    cbCode()->addItems(codes);
    cbCode()->setCurrentIndex(0);
    return true;
}

void TfrmCurrency::DoClear()
{
    FPrevIndex = -1;
    TfrmDescribedCard::DoClear();
    // In the marks the user reads numbers with: "1,00" under the decimal comma.
    ControlAs<TQorEdit>(QStringLiteral("ebtTYLE"))->setText(TypedNumber(1, 2));
}

void TfrmCurrency::edtCODEExit()
{
    QComboBox *combo = cbCode();
    const QString text = combo->currentText().trimmed();
    // MatchFixedString ignores case, so "usd" finds "USD"; blank text counts as no match.
    const int selected = text.isEmpty() ? -1 : combo->findText(text, Qt::MatchFixedString);
    if (selected < 0) {
        combo->setToolTip(QString());
        // The number is cleared only when a listed code was left. A number typed for an unlisted
        // code therefore survives further exits from the box.
        if (FPrevIndex >= 0)
            ControlAs<TQorEdit>(QStringLiteral("edtCODENUMBER"))->clear();
    } else {
        QString number, name;
        if (FindBuiltInCurrency(text, number, name)) {
            ControlAs<TQorEdit>(QStringLiteral("edtCODENUMBER"))->setText(number);
            combo->setToolTip(name);
        }
    }
    FPrevIndex = selected;
}
