#pragma once
// The command component of voucher forms: the common commands, the voucher kind and five voucher
// commands (layout, journal, register, save as template, use a template), which check no right
// and pass a handler's error on unchanged.
#include "framework/QorCustomTransaction.h"

// Voucher kinds; the forms know their kind by the database's TRANSTYPE_ID, so this stays
// ttUnknown unless a form sets it.
enum TQorTransType : int {
    ttPurchase = 0,
    ttPurchaseService,
    ttSale,
    ttSaleService,
    ttReceive,
    ttPayment,
    ttCusReceive,
    ttVendorPayment,
    ttJournal,
    ttUnknown,
};

class TQorTransaction : public TQorCustomTransaction
{
    Q_OBJECT
public:
    explicit TQorTransaction(QObject *AOwner = nullptr)
        : TQorCustomTransaction(AOwner)
    {
    }

    TQorTransType TransType = ttUnknown;
    TOnClickButton OnLayout, OnSaveTmp, OnJournal, OnRegister, OnUserTmp;

    virtual void DoLayout() { Fire(OnLayout, false); }
    virtual void DoJournal() { Fire(OnJournal, false); }
    virtual void DoRegister() { Fire(OnRegister, false); }
    virtual void DoSaveTmp() { Fire(OnSaveTmp, false); }
    virtual void DoUserTmp() { Fire(OnUserTmp, false); }
};
