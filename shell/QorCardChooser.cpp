/*
 * Lets the user pick one card and writes its ID and name back into the caller's card details.
 * ChooseCard checks the VIEW right and then calls whatever function the single chooser slot holds,
 * at first the one that runs the query and shows the dialog. The dialog copies the rows into list
 * items, the name as text and the ID as user data, and from then on filters by hiding items.
 * Chosen() decides throughout what counts as a choice.
 */
#include "shell/QorCardChooser.h"

#include "controls/QorMsgBox.h"
#include "db/QorDBUtils.h"
#include "platform/ui/ModalRunner.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The query runs before the dialog exists, so a server error reaches the caller with nothing
// shown. The card details are written only after a choice, so cancelling leaves them as they were.
bool chooseFromList(TQorConnection &AConnection, QWidget *AParent, TQorCardDetails &ACardDetails,
                    const QString &ASearchText)
{
    const auto rows = ExecuteOrRaise(AConnection, ACardDetails.SQL);
    TfrmChooseCard dialog(AParent, *rows, ACardDetails, ASearchText);
    if (ui::runModal(dialog) != QDialog::Accepted || !dialog.Chosen())
        return false;
    ACardDetails.ID = dialog.Chosen()->data(Qt::UserRole).toInt();
    ACardDetails.NAME = dialog.Chosen()->text();
    return true;
}

// Being local to the function, the slot is built at its first use and is ready however early
// SetCardChooser is called.
TQorCardChooser &cardChooser()
{
    static TQorCardChooser chooser = chooseFromList;
    return chooser;
}

} // namespace

TQorCardChooser SetCardChooser(TQorCardChooser AChooser)
{
    TQorCardChooser previous = cardChooser();
    // Calling an empty std::function throws, so the slot is never left empty.
    cardChooser() = AChooser ? std::move(AChooser) : TQorCardChooser(chooseFromList);
    return previous;
}

bool ChooseCard(TQorConnection &AConnection, QWidget *AParent, TQorCardDetails &ACardDetails,
                const QString &ASearchText)
{
    // RightDetails has to be filled beforehand, as SetupCardListDetails does. A refusal and a
    // cancelled choice both answer false.
    if (!ACardDetails.RightDetails.VIEW) {
        MsgUserNotExists();
        return false;
    }
    // A copy: the chooser may put another in place while it runs.
    const TQorCardChooser chooser = cardChooser();
    return chooser(AConnection, AParent, ACardDetails, ASearchText);
}

TfrmChooseCard::TfrmChooseCard(QWidget *AParent, dac::DataSet &ARows, const TQorCardDetails &ACardDetails,
                               const QString &ASearchText)
    : QDialog(AParent)
{
    setObjectName(QStringLiteral("frmChooseCard"));
    setWindowTitle(ACardDetails.CardListCaption);
    auto *layout = new QVBoxLayout(this);
    edtSearch = new QLineEdit(this);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    edtSearch->setPlaceholderText(QStringLiteral("Gõ để tìm"));
    edtSearch->setClearButtonEnabled(true);
    edtSearch->installEventFilter(this);
    layout->addWidget(edtSearch);
    lstRows = new QListWidget(this);
    lstRows->setObjectName(QStringLiteral("lstRows"));
    layout->addWidget(lstRows);

    const QString searched = ASearchText.toLower();
    QListWidgetItem *matching = nullptr;
    for (ARows.First(); !ARows.Eof(); ARows.Next()) {
        auto *item = new QListWidgetItem(ARows.FieldByName(QStringLiteral("NAME")).AsString(), lstRows);
        item->setData(Qt::UserRole, ARows.FieldByName(QStringLiteral("ID")).AsInteger());
        if (item->data(Qt::UserRole).toInt() == ACardDetails.ID)
            lstRows->setCurrentItem(item);
        // Every text contains the empty string, so without the isEmpty test an empty search would
        // count the first row as a match.
        if (!matching && !searched.isEmpty() && item->text().toLower().contains(searched))
            matching = item;
    }
    // The row to start on is the one with the current ID, else the first name holding the search
    // text, else the first row. An empty list has no item 0 and stays without a current row.
    if (!lstRows->currentItem())
        lstRows->setCurrentItem(matching ? matching : lstRows->item(0));

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *choose = buttons->addButton(QStringLiteral("&Chọn"), QDialogButtonBox::AcceptRole);
    choose->setObjectName(QStringLiteral("cmdChoose"));
    choose->setDefault(true);
    buttons->addButton(QStringLiteral("&Bỏ qua"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Chosen())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lstRows, &QListWidget::itemActivated, this, [this] { accept(); });
    // textEdited reports the user's typing but not setText, so the search text put in below does
    // not filter the list.
    connect(edtSearch, &QLineEdit::textEdited, this, &TfrmChooseCard::FilterRows);
    layout->addWidget(buttons);

    edtSearch->setText(ASearchText);
    edtSearch->selectAll();
    edtSearch->setFocus();
    resize(420, 360);
}

// A current row that the filter has hidden does not count, so the user cannot choose a row out of
// sight.
QListWidgetItem *TfrmChooseCard::Chosen() const
{
    QListWidgetItem *item = lstRows->currentItem();
    return item && !item->isHidden() ? item : nullptr;
}

void TfrmChooseCard::FilterRows(const QString &AText)
{
    const QString text = AText.toLower();
    QListWidgetItem *first = nullptr;
    for (int i = 0; i < lstRows->count(); ++i) {
        QListWidgetItem *item = lstRows->item(i);
        item->setHidden(!item->text().toLower().contains(text));
        if (!first && !item->isHidden())
            first = item;
    }
    // The current row moves only when the filter has hidden it. If no row matches, first is null,
    // the current row is cleared and the choose button does nothing.
    if (!Chosen())
        lstRows->setCurrentItem(first);
}

bool TfrmChooseCard::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // The arrows move in the list while the typing stays in the search box.
    if (AWatched == edtSearch && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_PageDown || key == Qt::Key_PageUp) {
            // The list handles the key at once, and answering true keeps the search box from
            // handling it too. Other keys, Enter among them, take their normal way.
            QCoreApplication::sendEvent(lstRows, AEvent);
            return true;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}
