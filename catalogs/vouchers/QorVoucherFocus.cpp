/*
 * Moves the focus on from a voucher's header boxes. FocusPastPartner acts directly when editing of
 * the partner box finishes. The other two functions install event filters that watch for plain Tab
 * or Enter, let the key through, and choose the target in a zero-delay timer once the key has been
 * handled. Each filter is a child of its box and goes with it.
 */
#include "catalogs/vouchers/QorVoucherFocus.h"

#include "controls/QorEditBtn.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorSearchHook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace {

bool canTakeFocus(const QWidget *AWidget)
{
    // isVisible and isEnabled also take the parents into account, so a box on a hidden page or in
    // a disabled group does not qualify.
    return AWidget && AWidget->isVisible() && AWidget->isEnabled() && AWidget->focusPolicy() != Qt::NoFocus;
}

// Enter or Tab in a stock voucher's header box: the box's own handling of the key (its lookup, the
// search by the typed text, Tab's move along the tab order) runs first; then, unless that handling
// opened a list or a dialog, the focus goes where the voucher wants it.
class TStockHeaderKeys : public QObject
{
public:
    // The store and the grid are held by QPointer because they may be destroyed before the box;
    // the box itself outlives its child filter.
    TStockHeaderKeys(TQorEditBtn *ABox, TQorEditBtn *AStore, QWidget *AGrid)
        : QObject(ABox), FBox(ABox), FStore(AStore), FGrid(AGrid)
    {
    }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(AEvent);
            // The keypad flag is ignored because the numeric pad's Enter carries it. With Shift,
            // Ctrl or Alt held the key is left alone.
            const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
            if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
                QTimer::singleShot(0, this, [this] { afterKey(); });
        }
        // The base answers false, so the key still reaches the box; answering true would swallow
        // it.
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    void afterKey();

    TQorEditBtn *FBox;
    QPointer<TQorEditBtn> FStore;
    QPointer<QWidget> FGrid;
};

// Tab (and Enter) in a header box: the first of its next stops that can take the focus gets it,
// once the box has handled the key.
class TBoxNextKeys : public QObject
{
public:
    TBoxNextKeys(QWidget *ABox, bool AWithEnter, std::initializer_list<QWidget *> ANext)
        : QObject(ABox), FBox(ABox), FWithEnter(AWithEnter)
    {
        // The array behind an initializer list lasts only for the call, so the pointers are
        // copied.
        for (QWidget *next : ANext)
            FNext << QPointer<QWidget>(next);
    }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(AEvent);
            const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (plain && (key->key() == Qt::Key_Tab || (FWithEnter && enter)))
                QTimer::singleShot(0, this, [this] { afterKey(); });
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    void afterKey()
    {
        // If the key opened a popup or a modal dialog, moving the focus now would take it away
        // from there.
        if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
            return;
        // The box may be any widget; only a TQorEditBtn has a search window to ask about.
        if (auto *box = qobject_cast<TQorEditBtn *>(FBox); box && box->SearchWindow() && box->SearchWindow()->Showing())
            return;
        // Focus that has gone to another window is left there; no focus at all does not stop the
        // move.
        const QWidget *focus = QApplication::focusWidget();
        if (focus && focus->window() != FBox->window())
            return;
        // Widgets destroyed meanwhile read as null here and are passed over.
        for (const QPointer<QWidget> &next : FNext)
            if (canTakeFocus(next)) {
                next->setFocus(Qt::TabFocusReason);
                return;
            }
    }

    QWidget *FBox;
    bool FWithEnter;
    QList<QPointer<QWidget>> FNext;
};

void moveToStoreOrGrid(TQorEditBtn *AStore, QWidget *AGrid)
{
    // The focus test comes first because it also rejects a null store, which must not be asked for
    // its ID.
    if (canTakeFocus(AStore) && AStore->SQLLookup()->ID() <= 0)
        AStore->setFocus(Qt::TabFocusReason);
    else if (canTakeFocus(AGrid))
        AGrid->setFocus(Qt::TabFocusReason);
}

} // namespace

void FocusPastPartner(TQorEditBtn *APartner, TQorEditBtn *AStore, QWidget *AGrid)
{
    // QLineEdit sends this signal on Enter and on losing the focus, so a mouse click elsewhere
    // moves the focus on too.
    QObject::connect(APartner, &QLineEdit::editingFinished, APartner, [APartner, AStore, AGrid] {
        if (APartner->SQLLookup()->ID() > 0)
            moveToStoreOrGrid(AStore, AGrid);
    });
}

void TStockHeaderKeys::afterKey()
{
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return;
    if (FBox->SearchWindow() && FBox->SearchWindow()->Showing())
        return;
    const QWidget *focus = QApplication::focusWidget();
    if (focus && focus->window() != FBox->window())
        return;
    // The store's ID is read only now: a store just found by this key already counts, and the
    // focus goes to the grid.
    moveToStoreOrGrid(FStore, FGrid);
}

void FocusPastStockHeader(TQorEditBtn *APartner, TQorEditBtn *AStore, QWidget *AGrid)
{
    // Either box may be null and is then skipped; each one present gets its own filter.
    for (TQorEditBtn *box : {APartner, AStore})
        if (box)
            box->installEventFilter(new TStockHeaderKeys(box, AStore, AGrid));
}

void FocusNextOnKeys(QWidget *ABox, bool AWithEnter, std::initializer_list<QWidget *> ANext)
{
    ABox->installEventFilter(new TBoxNextKeys(ABox, AWithEnter, ANext));
}
