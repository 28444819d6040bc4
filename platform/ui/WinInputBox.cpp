/*
 * Builds a small prompt dialog and runs it modally, reporting its life and its button presses as
 * window messages. Clicks and Esc alike become WM_COMMAND through sendCommand, and onMessage
 * closes the box for OK and Cancel. After the loop, showModal reads the command recorded there and
 * the field's text, then deletes the box.
 */
#include "platform/ui/WinInputBox.h"

#include "platform/ui/ModalRunner.h"
#include "platform/ui/WinMessageBox.h"
#include "platform/win/WinHooks.h"
#include "platform/win/WinMessages.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

using namespace win;

InputBoxAnswer WinInputBox::showModal(QWidget *owner, const QString &prompt, const QString &title,
                                      const QString &defaultText, const QString &thirdButton)
{
    // Code run during the modal loop may delete the box, for instance along with its owner; the
    // guarded pointer then turns null and a default, unaccepted answer is returned.
    QPointer<WinInputBox> box = new WinInputBox(owner, prompt, title, defaultText, thirdButton);
    const win::HWND hwnd = HandleOf(box);
    SendMessageW(hwnd, WM_CREATE, 0, 0);
    runModal(*box);
    InputBoxAnswer answer;
    if (!box)
        return answer;
    answer.accepted = box->command() == IDOK;
    // The field holds 8-bit text: what has no 8-bit form is lost, as it is in the host's box.
    answer.text = QString::fromLatin1(box->edit()->text().toLatin1());
    // Sent while the box still exists, so that a receiver can use its handle.
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    delete box;
    return answer;
}

WinInputBox::WinInputBox(QWidget *owner, const QString &prompt, const QString &title, const QString &defaultText,
                         const QString &thirdButton)
    : WinDialog(owner ? owner->window() : nullptr)
    , m_bodyColor(palette().color(QPalette::Window))
{
    SetClassName(this, QStringLiteral("#32770"));
    setModal(true);
    setWindowTitle(title);
    auto *grid = new QGridLayout(this);
    m_prompt = new QLabel(prompt, this);
    m_prompt->setWordWrap(true);
    m_prompt->setMinimumWidth(260);
    SetDlgCtrlID(m_prompt, INPUT_IDPROMPT);
    m_edit = new QLineEdit(defaultText, this);
    grid->addWidget(m_prompt, 0, 0, 3, 1, Qt::AlignTop);
    const QList<std::pair<int, QString>> buttons = {
        {IDOK, QStringLiteral("OK")}, {IDCANCEL, QStringLiteral("Cancel")}, {INPUT_IDBUTTON3, thirdButton}};
    int row = 0;
    for (const auto &[id, caption] : buttons) {
        if (id == INPUT_IDBUTTON3 && caption.isEmpty())
            continue;
        auto *b = new QPushButton(caption, this);
        SetDlgCtrlID(b, id);
        // Only OK may be the default, so giving another button the focus does not make it the
        // default.
        b->setAutoDefault(id == IDOK);
        b->setDefault(id == IDOK);
        connect(b, &QPushButton::clicked, this, [this, id = id] { sendCommand(id); });
        grid->addWidget(b, row++, 1);
        m_buttons << b;
    }
    grid->addWidget(m_edit, 3, 0, 1, 2);
    m_edit->setFocus();
}

QPushButton *WinInputBox::button(int id) const
{
    for (QPushButton *b : m_buttons) {
        if (GetDlgCtrlID(b) == id)
            return b;
    }
    return nullptr;
}

void WinInputBox::sendCommand(int id)
{
    QWidget *control = button(id);
    SendMessageW(HandleOf(this), WM_COMMAND, std::uintptr_t(id), std::intptr_t(HandleOf(control)));
}

// Esc arrives here; sending Cancel's command instead of closing directly lets a receiver see it
// first. done() does not call reject(), so this cannot loop.
void WinInputBox::reject()
{
    sendCommand(IDCANCEL);
}

// The low word of wParam is the control id and the high word a notification code, zero for a
// click: a wParam of 2 is Cancel pressed. The third button's 4902 matches neither id, so it leaves
// the box open and the recorded command unchanged.
void WinInputBox::onMessage(WinMessage &message)
{
    // The box's own handling of a command: OK and Cancel close it.
    if (message.message != WM_COMMAND || (message.wParam >> 16) != 0)
        return;
    const int id = int(message.wParam & 0xFFFF);
    if (id == IDOK || id == IDCANCEL) {
        m_command = id;
        done(id == IDOK ? Accepted : Rejected);
    }
}

// Without a reply the body keeps its last colour. Colours set for the field and the buttons are
// not read back here.
void WinInputBox::askColours()
{
    const win::HWND hwnd = HandleOf(this);
    if (const auto colour = AskDialogColour(this))
        m_bodyColor = *colour;
    AskLabelColours(this, m_prompt);
    CtlColorDC editDc;
    SendMessageW(hwnd, WM_CTLCOLOREDIT, reinterpret_cast<std::uintptr_t>(&editDc), HandleOf(m_edit));
    for (QPushButton *b : std::as_const(m_buttons)) {
        CtlColorDC dc;
        SendMessageW(hwnd, WM_CTLCOLORBTN, reinterpret_cast<std::uintptr_t>(&dc), HandleOf(b));
    }
    update();
}

void WinInputBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_bodyColor);
}

} // namespace ui
