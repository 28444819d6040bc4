#pragma once
// The options page of a report or of a voucher's print: the variants of the report command (or
// of the voucher type, TransTypeID) with add, rename and delete, the variant's title, template
// file and header-lines row, the four header lines, the hide-header flag and the signature titles
// and names. The page edits definitions every user shares, so writing needs the command's EDIT
// right; without it a variant chosen serves the next run only. Another card embeds the page with
// SetPatent, giving the command (card details) or the voucher type.
#include "framework/QorForm.h"

#include <array>

class QCheckBox;
class QPushButton;
class QToolButton;
class TQorComboBox;
class TQorEdit;
class TQorEditBtn;

class TfrmCustomReportOptions : public TfrmQorForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCustomReportOptions(QWidget *AParent = nullptr);

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;

    int TransTypeID() const { return FTransTypeID; }
    void SetTransTypeID(int AValue);
    int CommandNumber() const;
    // The variant chosen; 0 for none.
    int ReportID() const;
    // Whether the user may change the shared definitions (the command's EDIT right).
    bool CanEdit() const;

    void ReloadReportTypes();
    void DoLoadStockReportInfo();
    // Writes the whole page in one transaction; refused without the right.
    void DoSaveStockReportInfo();
    // The stored form of a template path: each backslash doubled once, whatever was typed.
    static QString StoredReportPath(const QString &APath);

    void cbbReportTypeFound();
    void cmdAddClick();
    void cmdEditClick();
    void cmdRemoveClick();
    void cmdSaveClick();
    void ebtReportFileClickBtn();
    void ebtREPORTINFO_IDFound();

    TQorComboBox *cbbReportType = nullptr;
    QToolButton *cmdAdd = nullptr;
    QToolButton *cmdRemove = nullptr;
    QToolButton *cmdEdit = nullptr;
    TQorEdit *edtTitle = nullptr;
    TQorEdit *ebtReportFile = nullptr;
    QToolButton *cmdReportFile = nullptr;
    TQorEditBtn *ebtREPORTINFO_ID = nullptr;
    std::array<TQorEdit *, 4> edtRIGHT{};
    QCheckBox *chbHideReportInfo = nullptr;
    // The signature columns of tblreportoptions, each with its edit.
    std::array<std::pair<const char *, TQorEdit *>, 14> Signatures{};
    QPushButton *cmdSave = nullptr;

    // The file picker; a test answers it. Empty: cancelled.
    std::function<QString(QWidget *AParent)> PickReportFile;

private:
    bool RefuseWithoutRight(bool ADeletes = false);
    // Which rows of tblreport are this page's variants: the voucher type's, or the command's.
    QString VariantsScope() const;
    void RunSQL(const QString &ASQL);

    int FTransTypeID = 0;
    bool FLoading = false;
};

void RegisterCustomReportOptions();
