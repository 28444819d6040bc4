/*
 * Reads and writes the text of an input widget found from its window handle. GetWindowTextEx and
 * SetWindowTextEx try the known widget classes in turn and fall back to the window title. With
 * AUseFormulaBar set, reading does nothing and writing goes through PasteTextToWindow, which
 * borrows the clipboard and reads the widget back to check the result.
 */
#include "util/sheet/QorHostWindowText.h"

#include "platform/win/WinHooks.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

QString textOf(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        return e->toPlainText();
    if (auto *e = qobject_cast<QTextEdit *>(w))
        return e->toPlainText();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    return w->windowTitle();
}

void setTextOf(QWidget *w, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(text);
    else if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        e->setPlainText(text);
    else if (auto *e = qobject_cast<QTextEdit *>(w))
        e->setPlainText(text);
    else if (auto *c = qobject_cast<QComboBox *>(w); c && c->isEditable())
        c->setEditText(text);
    else
        w->setWindowTitle(text);
}

// Selects everything and pastes the clipboard over it, as Ctrl+Home, Ctrl+Shift+End and a paste
// would.
void pasteInto(QWidget *w)
{
    // Widgets of other classes, and combo boxes without a line edit, are left as they are.
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->selectAll();
        e->paste();
    } else if (auto *e = qobject_cast<QPlainTextEdit *>(w)) {
        e->selectAll();
        e->paste();
    } else if (auto *e = qobject_cast<QTextEdit *>(w)) {
        e->selectAll();
        e->paste();
    } else if (auto *c = qobject_cast<QComboBox *>(w); c && c->lineEdit()) {
        c->lineEdit()->selectAll();
        c->lineEdit()->paste();
    }
}

} // namespace

std::int32_t LPenHelper(std::int32_t, void *) { return 32; }

void GetWindowTextEx(win::HWND AWindow, bool AUseFormulaBar, QString &AText)
{
    if (AUseFormulaBar)
        return;   // no formula bar is being edited: the text stays
    if (QWidget *w = win::WidgetOf(AWindow))
        AText = textOf(w);
}

int SetWindowTextEx(win::HWND AWindow, const QString &AText, bool AUseFormulaBar)
{
    if (AUseFormulaBar)
        return PasteTextToWindow(AWindow, AText) ? 1 : 0;
    QWidget *w = win::WidgetOf(AWindow);
    if (!w)
        return 0;
    setTextOf(w, AText);
    // Sent after the text is in place, so a receiver that reads the window gets the new text. The
    // paste road returns earlier and does not send it.
    win::SendMessageW(AWindow, kTextSetMessage, 0, 0);
    return 0;
}

bool PasteTextToWindow(win::HWND AWindow, const QString &AText)
{
    QWidget *w = win::WidgetOf(AWindow);
    if (!w)
        return false;
    QClipboard *clipboard = QApplication::clipboard();
    // Only the text form of the clipboard is saved. If there was none, AText stays on the
    // clipboard afterwards.
    const QString saved = clipboard->text();
    const bool hadText = !saved.isEmpty();
    for (int attempt = 0; attempt < 3; ++attempt) {
        clipboard->setText(AText);
        w->setFocus();
        pasteInto(w);
        // Pending events are handled before the read-back, so a change still queued counts for
        // this attempt.
        QCoreApplication::processEvents();
        QString now;
        GetWindowTextEx(AWindow, false, now);
        if (now == AText)
            break;
    }
    if (hadText)
        clipboard->setText(saved);
    // Also reached when three attempts did not bring the text in; false means only that the handle
    // has no widget.
    return true;
}
