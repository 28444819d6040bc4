#pragma once
// The card of a currency: its code, the words that read amounts aloud, the number of decimals,
// the rate and the numeric code payment QR codes need. Choosing a code of the built-in table
// fills its numeric code and shows its name.
#include "catalogs/QorDescribedCard.h"

class QComboBox;

class TfrmCurrency : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCurrency(QWidget *AParent = nullptr);

    QComboBox *cbCode() const;
    bool DoSetConnectionToCtrls() override;
    void DoClear() override;
    // The code chosen or left in the code box.
    void edtCODEExit();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    int FPrevIndex = -1;
};
