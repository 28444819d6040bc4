#pragma once
// The card of one goods item (materials, products and merchandise alike): seven pages of its
// columns, its picture, its stock on hand per store, and two forms embedded in their pages, the
// item's unit conversions and its plans, both saved with the item in the card's one transaction.
// Values marked to be kept stay from one new item to the next, so a run of similar items is
// entered quickly.
#include "catalogs/QorDescribedCard.h"

class QLabel;
class QTableWidget;
class TQorImage;
class TfrmCustomItemUnitCalc;
class TfrmEmbeddedForm;
class TfrmItemPlans;

class TfrmInventDetails : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmInventDetails(QWidget *AParent = nullptr);
    ~TfrmInventDetails() override;

    enum TPage { pgProfile, pgFeatures, pgPurchase, pgSales, pgUnitCalc, pgPicture, pgPlan };

    QTabWidget *tabThuoctinh() const { return Pages(); }
    QWidget *Page(TPage APage) const { return FPages[APage]; }
    TQorImage *imgPIC = nullptr;
    TQorImage *imgPIC2 = nullptr;
    QTableWidget *vleOnhands = nullptr;

    // The embedded forms, made (and on a stored item loaded) on first need when ACreate.
    TfrmCustomItemUnitCalc *ItemUnitCalc(bool ACreate);
    TfrmItemPlans *ItemPlans(bool ACreate);

    // The units chosen on the card, 0 for none.
    qint64 UnitID(const char *AControl) const;
    qint64 BaseUnitID() const { return UnitID("ebtUnit_ID"); }
    qint64 SecondUnitID() const { return UnitID("ebtUnit2_ID"); }
    QString ItemName() const;

    bool DoSetConnectionToCtrls() override;
    void DoClear() override;
    bool DoLoadData() override;
    bool DoCheckData() override;
    bool DoRecordData() override;
    void DoTranCardDetailsCopy(QObject *ASender, bool &ADefault) override;
    void DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails) override;

    // Fills the stock-on-hand grid from the balances of the working period.
    void DoShowOnHands();

    // The largest picture the PIC column holds, and whether a picture of ASize bytes travels to
    // the server in one statement of AStatementBytes under the packet limit APacketLimit.
    static constexpr qint64 kPictureColumnLimit = 16777215;
    static bool PictureFitsPacket(qint64 ASize, qint64 AStatementBytes, qint64 APacketLimit);

protected:
    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;

private:
    void LayOut();
    void UnitFound();
    void ShowPicturePage(bool AShow);
    void PageChanged(int AIndex);
    void PrepareEmbedded(TfrmEmbeddedForm *AForm);
    void Embed(TfrmEmbeddedForm *AForm, TPage APage);
    bool CheckStoredConversions();
    bool AskMissingConversions();
    void RunItemStatement(const QString &ASQL);
    void SetRefreshVisible(bool AVisible);

    QWidget *FPages[7] = {};
    TfrmCustomItemUnitCalc *FItemUnitCalc = nullptr;
    TfrmItemPlans *FItemPlans = nullptr;
    QLabel *FBarcodeHint = nullptr;
};
