#pragma once
// The catalog card that a description (QorCardDescription.h) makes: it lays out the described controls on
// the page "THÔNG TIN CHUNG", binds the lookups, clears, loads and writes the row with one INSERT
// or UPDATE whose values take the form each column needs, stamps it by the card's rule, and copies
// a card with " - Copy" after its name. Cards with behaviour of their own derive from it and add
// their controls below the described ones.
#include "catalogs/QorCardDescription.h"
#include "framework/QorCustomCardForm.h"

#include <QHash>

class QTabWidget;
class TQorEdit;

// A number as typed, for a statement: thousands separators dropped, '.' as the decimal point, 0
// for an empty text; a text that is no number raises with the label named.
QString SqlNumberText(const QString &AText, const QString &ALabel);

class TfrmDescribedCard : public TfrmCustomCard
{
    Q_OBJECT
public:
    TfrmDescribedCard(QWidget *AParent, const TQorCardDescription &ADescription);

    const TQorCardDescription &Description() const { return FDescription; }
    // The control of a described field by its object name, or null.
    QWidget *Control(const QString &AName) const { return FControls.value(AName); }
    template <class T> T *ControlAs(const QString &AName) const { return qobject_cast<T *>(Control(AName)); }
    QTabWidget *Pages() const { return FPages; }
    QWidget *ProfilePage() const { return FProfilePage; }
    // A described page by its object name; the first page for an empty name.
    QWidget *Page(const QString &AName) const;
    // The described field of a control, or null.
    const TQorCardField *Field(const QString &AName) const;

    bool DoSetConnectionToCtrls() override;
    void DoClear() override;
    bool DoLoadData() override;
    bool DoRecordData() override;
    void DoTranCardDetailsCopy(QObject *ASender, bool &ADefault) override;

    // The table the statement names.
    QString StatementTable() const;
    // "INSERT INTO `t` SET a = v,b = w<stamp> " or "UPDATE `t` SET ...<stamp> WHERE ID=n".
    QString BuildStatement() const;
    // The value of a field as the statement writes it.
    QString SqlValue(const TQorCardField &AField) const;

protected:
    // The top of the next free row of the profile page, for controls a derived card adds.
    int NextTop() const { return FNextTop; }
    void AdvanceTop(int AHeight) { FNextTop += AHeight; }
    // Runs the statement; answers whether the save may go on (a card that needs a row answers
    // false when the statement reached none).
    bool RunStatement(const QString &ASQL);
    // The row stamp tail by the card's rule.
    QString StampClause() const;
    // The copy's name: the name with " - Copy", made unique in the table AUniqueIn when one is
    // named; the name control takes the focus.
    void NameTheCopy(TQorEdit *AName, const QString &AUniqueIn);
    // Assignments a card writes besides its described columns (",PIC = ..."), after the stamp.
    virtual QString ExtraAssignments() const { return QString(); }
    // Whether a described field takes part on this card (a code column only when the kind has one).
    bool FieldUsed(const TQorCardField &AField) const;
    void PresetLookups();
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    // Fills the field's control from the stored row's column, or empties it.
    void LoadField(const TQorCardField &AField);
    void ClearField(const TQorCardField &AField);

private:
    QWidget *BuildControl(const TQorCardField &AField);
    void ProposeCode();
    // The chosen row's values into the card's boxes, once per row chosen.
    void CopyFromFound(const TQorCardField &AField);

    TQorCardDescription FDescription;
    QHash<QString, QWidget *> FControls;
    QTabWidget *FPages = nullptr;
    QWidget *FProfilePage = nullptr;
    int FNextTop = 12;
    int FControlLeft = 0; // where the described controls start, past the widest of their labels
    QHash<QString, int> FPageTops; // the next free row of the pages after the first
    QHash<QString, qint64> FCopiedFrom; // per box that copies on found: the row last copied or loaded
};
