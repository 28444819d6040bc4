#pragma once
// Choosing one card of a catalog (the working company, period or shift) in a list. The choice
// goes through one seam: the plain list below until the catalog list form can take its place.
#include "db/QorDatabase.h"
#include "db/QorTypes.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

// Shows the rows (ID, NAME, ...) of ACardDetails.SQL under the caption ACardDetails.CardListCaption
// with the row of ACardDetails.ID chosen and ASearchText in the search box. On a choice
// ACardDetails.ID and NAME take the chosen row's; true. False when the user chose none.
using TQorCardChooser = std::function<bool(TQorConnection &AConnection, QWidget *AParent,
                                           TQorCardDetails &ACardDetails, const QString &ASearchText)>;

// Puts another chooser in place (an empty one puts the plain list back); answers the one replaced.
TQorCardChooser SetCardChooser(TQorCardChooser AChooser);

// Lets the user choose a card through the chooser in place. A user whose rights in
// ACardDetails.RightDetails do not include VIEW is told so, and nothing is chosen. The server's
// error reaches the caller.
bool ChooseCard(TQorConnection &AConnection, QWidget *AParent, TQorCardDetails &ACardDetails,
                const QString &ASearchText);

// The plain chooser: a search box over a list of names. Typing keeps the rows whose name holds
// the text (without regard to letter case); Enter, a double click or "Chọn" chooses the current
// row. The search text it opens with is selected, so that typing replaces it; the list then
// shows every row, the matching one chosen.
class TfrmChooseCard : public QDialog
{
public:
    TfrmChooseCard(QWidget *AParent, dac::DataSet &ARows, const TQorCardDetails &ACardDetails,
                   const QString &ASearchText);

    // The chosen row; null when none.
    QListWidgetItem *Chosen() const;

    QLineEdit *edtSearch = nullptr;
    QListWidget *lstRows = nullptr;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void FilterRows(const QString &AText);
};
