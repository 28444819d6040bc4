#pragma once
// The kinds of purchase and sale vouchers that the invoice form serves, as data: which command
// opens which voucher type, its side, whether it is a quote, an order, a service invoice or a
// retail voucher, where its lines are kept, the texts the screen shows for it, the voucher
// types of the stock and cash vouchers it makes with itself, and the settings sections that
// remember its last header values. Nothing here reads the database or the screen.
#include "reports/engine/QorTypesApp.h"

#include <QString>

// The invoice type (tblinvoicetype) that makes an invoice a return of goods.
inline constexpr int kReturnInvoiceType = 6;

enum class TInvoiceClass { Invoice, Order, Quote, Service, Return, Retail, RetailReturn };

// The voucher type a command opens, after the remaps the opener's Tag asks for (an order or
// quote opened from an order's command, an invoice opened from an invoice's), and its window
// caption. False for a command outside the family.
bool InvoiceTypeOfCommand(int ACommand, int ATag, int &ATransTypeID, QString &ACaption);

// What a voucher type decides.
struct TInvoiceKindInfo
{
    int TransTypeID = 0;
    bool IsPurchase = false;
    bool IsOrder = false;
    bool IsQuote = false;
    bool IsService = false;
    bool IsRetail = false;          // the counter screen's types
    bool StartsAsReturn = false;    // new vouchers of the type start with the return invoice type
    QString SalePriceField = QStringLiteral("SALEPRICE"); // the goods' price a sale line starts at
    TQorInvoiceKind InvoiceKind = ikInvoiceItem;
    QString DetailTable;            // where the voucher's lines are kept
    int ImportIssueType = 0;        // the stock voucher made with it (0: none)
    int ReceivePaymentType = 0;     // the cash voucher made with it (0: none)
    int CashNumberType = 0;         // the number series the cash voucher's number is drawn from
    int ScreenType = 0;             // SCREENTYPE_ID of the invoice's own row
    int ImportIssueScreenType = 0;  // ... of its stock voucher
    int ReceivePaymentScreenType = 0; // ... of its cash voucher
    QString SettingsSection;        // the remembered header values of the kind
    QString ImportIssueSection;
    QString ReceivePaymentSection;
};
TInvoiceKindInfo InvoiceKindOfType(int ATransTypeID);

// The texts of the screen for a voucher of the type, with or without the return invoice type,
// and with the company option for fuel quantities.
struct TInvoiceScreenTexts
{
    QString Title;              // the heading over the header (lbInvoice)
    QString Description;        // the default description (FsName)
    QString ReturnCaption;      // the window caption of a return; empty when not a return
    QString OrderLabel;         // the label of the source voucher lookup
    int OrderListCommand = 0;   // the list that lookup opens
    bool OrderFromInvoices = false; // a return looks up invoices, the others orders
    QString PromiseLabel;
    QString ObjectLabel;        // the partner's label
    QString PersonLabel;        // the buyer's or seller's label
    QString OtherAmountsLabel;  // the other costs (purchase) or revenue (sale)
    QString OtherAmountsHint;
    QString OtherAmountsColumn; // the heading of the other-costs column
    QString ImportIssueGroup;   // the captions of the two linked vouchers' groups
    QString ReceivePaymentGroup;
};
TInvoiceScreenTexts InvoiceScreenTexts(const TInvoiceKindInfo &AKind, bool AIsReturn, bool APetrol);
