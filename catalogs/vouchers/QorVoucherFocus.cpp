#include "catalogs/vouchers/QorVoucherFocus.h"

#include "controls/QorEditBtn.h"
#include "controls/QorSQLLookup.h"

namespace {

bool canTakeFocus(const QWidget *AWidget)
{
    return AWidget && AWidget->isVisible() && AWidget->isEnabled() && AWidget->focusPolicy() != Qt::NoFocus;
}

} // namespace

void FocusPastPartner(TQorEditBtn *APartner, TQorEditBtn *AStore, QWidget *AGrid)
{
    QObject::connect(APartner, &QLineEdit::editingFinished, APartner, [APartner, AStore, AGrid] {
        if (APartner->SQLLookup()->ID() <= 0)
            return;
        if (canTakeFocus(AStore) && AStore->SQLLookup()->ID() <= 0)
            AStore->setFocus(Qt::TabFocusReason);
        else if (canTakeFocus(AGrid))
            AGrid->setFocus(Qt::TabFocusReason);
    });
}
