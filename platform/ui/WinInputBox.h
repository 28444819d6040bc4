#pragma once
// The input box a spreadsheet macro shows: a dialog of window class "#32770" with a prompt
// (control 4901), an edit field of 8-bit text (class "Edit"), OK (1), Cancel (2) and, when asked,
// a third button (4902). Like the message box it tells whatever hooks or subclasses it about its
// life through window messages: WM_CREATE, WM_SHOWWINDOW and WM_ACTIVATE when first shown, then
// WM_CTLCOLORDLG, WM_CTLCOLORSTATIC (the prompt), WM_CTLCOLOREDIT (the edit) and WM_CTLCOLORBTN
// (each button); a button sends WM_COMMAND with its id, which closes the box when nobody
// answered it first; WM_DESTROY after it closed.
#include "platform/ui/WinMessageBox.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

inline constexpr int INPUT_IDPROMPT = 4901;
inline constexpr int INPUT_IDBUTTON3 = 4902;

struct InputBoxAnswer
{
    bool accepted = false; // closed with OK
    QString text;          // the edit's text as 8-bit text keeps it
};

class WinInputBox final : public WinDialog
{
    Q_OBJECT

public:
    // Shows the box through ui::runModal() over owner.
    static InputBoxAnswer showModal(QWidget *owner, const QString &prompt, const QString &title,
                                    const QString &defaultText, const QString &thirdButton = QString());

    WinInputBox(QWidget *owner, const QString &prompt, const QString &title, const QString &defaultText,
                const QString &thirdButton);

    QLineEdit *edit() const { return m_edit; }
    QLabel *prompt() const { return m_prompt; }
    QPushButton *button(int id) const;
    int command() const { return m_command; }

protected:
    void onMessage(win::WinMessage &message) override;
    void paintEvent(QPaintEvent *event) override;
    void reject() override;

private:
    void askColours() override;
    void sendCommand(int id);

    QLabel *m_prompt = nullptr;
    QLineEdit *m_edit = nullptr;
    QList<QPushButton *> m_buttons;
    QColor m_bodyColor;
    int m_command = 0;
};

} // namespace ui
