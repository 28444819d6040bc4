#pragma once
// The editors of a template's QR objects: a text editor for the plain code's text, a dialog for
// the plain code and a larger one for the NAPAS 247 payment code, both with a live preview, and
// the list of a template's QR objects that opens them and writes the template back.
#include "reports/engine/core/ReportModel.h"
#include "reports/engine/qrcode/QorCustomBarcode.h"
#include "reports/engine/qrcode/QorNapasTypes.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace rpt {
class Report;
class ExprContext;
}

// Asks for a report expression over the report's data sets and variables, starting from the
// given text; an empty text when the user gives up.
QString PickReportExpression(QWidget *owner, rpt::Report *report, const QString &initial);

// A text with its expressions: "Expr" puts the chosen expression in brackets at the cursor.
class TfrmQorMemoEditor : public QDialog
{
    Q_OBJECT
public:
    TfrmQorMemoEditor(QWidget *parent, rpt::Report *report);

    QToolButton *ExprB = nullptr;
    QToolButton *CancelB = nullptr;
    QToolButton *OkB = nullptr;
    QPlainTextEdit *Memo = nullptr;

    void SetText(const QString &text);
    QString Text() const;
    bool Modified() const { return FModified; }

    void done(int result) override;

private:
    rpt::Report *FReport;
    bool FModified = false;
};

class TfrmQorQRcodeEditorForm : public QDialog
{
    Q_OBJECT
public:
    // Opens the dialog the object's class has, modally; on OK the object takes the dialog's
    // values. True when OK closed it.
    static bool Edit(QWidget *owner, rpt::QRCodeView &view, rpt::Report *report);

    TfrmQorQRcodeEditorForm(QWidget *parent, rpt::QRCodeView &view, rpt::Report *report);
    // Builds the controls and fills them from the object (call once, after construction).
    void construct();

    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;
    QGroupBox *grpPreview = nullptr;
    QLabel *pnBarcodeImage = nullptr;     // "No QR code" while there is nothing to show
    QLabel *imgQrCode = nullptr;
    QLabel *lblText = nullptr;
    QPlainTextEdit *edtText = nullptr;
    QToolButton *imgFx = nullptr;
    QGroupBox *grpFormat = nullptr;
    QComboBox *cbColor = nullptr;
    QLineEdit *edtOutlineWidth = nullptr;
    QLineEdit *edtOutlineCorner = nullptr;
    QLineEdit *edtOutlineWithMargin = nullptr;
    QLineEdit *edtPicturePath = nullptr;
    QAction *acESC = nullptr;
    QAction *acFX = nullptr;

    bool Modified() const { return FModified; }
    TQorCustomBarcode &Preview() { return FBarcode; }
    // Writes the controls' raw texts into the object.
    virtual void Apply();

    void done(int result) override;

protected:
    virtual void BuildControls();
    virtual bool HasData();
    virtual void SetModified();
    virtual void LoadCenterPicture();
    virtual void UpdatePreview();
    virtual void ReadControls();
    virtual void SetupBarcode();
    virtual void LoadFromView();
    virtual void SaveToView();
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The text's value now: its expressions worked out over the report's current rows.
    QString EvaluateText(const QString &text);
    // Puts "[expression]" in place of the focused control's selection.
    void InsertExpression(QWidget *control);
    // Calls the slot when the line edit's text is left changed; typing marks the dialog modified.
    void WatchEdit(QLineEdit *edit, bool updateOnChange);
    void UpdateIfDiffers(bool differs);

    rpt::QRCodeView &FView;
    rpt::Report *FReport;
    TQorCustomBarcode FBarcode;
    bool FEventsEnabled = false;
    bool FModified = false;
    bool FAllowClose = false;
    QWidget *FLastFocus = nullptr;
};

class TfrmQorQRcodeNapas247EditorForm : public TfrmQorQRcodeEditorForm
{
    Q_OBJECT
public:
    TfrmQorQRcodeNapas247EditorForm(QWidget *parent, rpt::NapasQRCodeView &view, rpt::Report *report);

    QComboBox *cbBank = nullptr;
    QLabel *lbBank = nullptr;
    QLineEdit *edtBIN = nullptr;
    QToolButton *cmdUpdateBankList = nullptr;
    QLineEdit *edtAccountCode = nullptr;
    QCheckBox *IsCardCode = nullptr;
    QLineEdit *edtAccountOwner = nullptr;
    QLineEdit *edtAmount = nullptr;
    QPlainTextEdit *mmContent = nullptr;
    QLabel *lblLinkDataset = nullptr;
    QToolButton *imgFx2 = nullptr;

    QString BankListHost;            // the bank-list service "Update bank list" asks
    const TQorBankList &BankList() const { return FBankList; }
    const TQorBankInfo &ActiveBank() const { return FActiveBank; }

    void UpdateBankList();
    void LinkData();

protected:
    void BuildControls() override;
    bool HasData() override;
    void ReadControls() override;
    void SetupBarcode() override;
    void LoadFromView() override;
    void SaveToView() override;
    virtual void LoadBankCombo();
    void BankChanged();

private:
    rpt::NapasQRCodeView &FNapas;
    TQorBankList FBankList;
    TQorBankInfo FActiveBank;
    int FPrevBankIndex = -1;
};

// The QR objects of a loaded template: "Sửa" opens the chosen object's editor, "Sửa chuỗi" the
// text of a plain code; each change made is written into the template file at once.
class TfrmQorQRObjects : public QDialog
{
    Q_OBJECT
public:
    TfrmQorQRObjects(QWidget *parent, rpt::Report &report);

    QListWidget *lstObjects = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdEditText = nullptr;
    QPushButton *cmdClose = nullptr;

    void EditCurrent();
    void EditCurrentText();

private:
    void Save();
    rpt::QRCodeView *Current() const;

    rpt::Report &FReport;
    std::vector<rpt::QRCodeView *> FObjects;
};

// Opens the list of the report's QR objects; a template without any says so.
void EditTemplateQRObjects(QWidget *owner, rpt::Report &report);
