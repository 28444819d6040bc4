#pragma once
// The command component of card and list forms: the common commands plus the catalog kind.
#include "framework/QorCustomTransaction.h"

class TQorTransCard : public TQorCustomTransaction
{
    Q_OBJECT
public:
    explicit TQorTransCard(QObject *AOwner = nullptr)
        : TQorCustomTransaction(AOwner)
    {
    }

    TQorCardType CardType = ctUnknown;
};
