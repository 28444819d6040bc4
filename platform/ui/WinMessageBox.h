#pragma once
// The message box: a dialog of window class "#32770" laid out by the Windows rules from its type
// flags, with its text as control IDPROMPT, its icon (when the flags ask for one) as control
// IDICON and each button as the control of its button id, English captions at first. Whatever
// hooks or subclasses it learns its life through window messages: WM_CREATE once it is built,
// WM_SHOWWINDOW and WM_ACTIVATE when it is first shown (WM_ACTIVATE again at each later change
// of activation), then WM_CTLCOLORDLG, WM_CTLCOLORSTATIC (text and icon) and WM_CTLCOLORBTN
// (each button) for its colours, and WM_DESTROY after it closed. Every text it shows is masked.
#include "platform/ui/MessageBoxFlags.h"
#include "platform/ui/MessageSink.h"

#include <QColor>
#include <QDialog>
#include <QFont>

#include <optional>

class QLabel;
class QPushButton;

namespace win {
class WinMessage;
}

namespace ui {

// Stands for the device context of a colour message: the procedure that answers the message
// may set the text colour and select a font; the answer itself is a brush (or 0).
struct CtlColorDC
{
    QColor textColor;
    std::optional<QFont> font;
};

// What the program's "#32770" dialogs (this box, the input box) tell their hooks and procedures.
// A change of activation after the first showing: WM_ACTIVATE.
void SendActivationChange(QWidget *dialog, const QEvent *event);
// The first showing, announced by the dialog itself so that it is ready (captions, timers) by the
// time anything can answer it: WM_SHOWWINDOW, then WM_ACTIVATE.
void AnnounceFirstShow(QWidget *dialog);
// WM_CTLCOLORDLG: the colour of the brush answered, if any.
std::optional<QColor> AskDialogColour(QWidget *dialog);
// WM_CTLCOLORSTATIC for a text or icon of the dialog; the answer's colours and font are applied.
void AskLabelColours(QWidget *dialog, QLabel *label);

// The base of those dialogs: it passes activation changes on after the first showing, announces
// that showing itself and then asks for its colours; a window message it gets is answered by
// onMessage (0 unless a dialog answers otherwise).
class WinDialog : public QDialog
{
public:
    using QDialog::QDialog;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    virtual void onMessage(win::WinMessage &message);
    virtual void askColours() = 0;

private:
    bool m_shown = false;
};

class WinMessageBox final : public WinDialog
{
    Q_OBJECT

public:
    // Builds the box for the request, runs it through ui::runModal() and answers the chosen
    // button's id; 0 when the flags name no button set or the box was closed by other means.
    static int showModal(const MessageRequest &request);

    WinMessageBox(const MessageRequest &request, const MessageBoxLayout &layout);

    const MessageBoxLayout &layout() const { return m_layout; }
    QLabel *prompt() const { return m_prompt; }
    QLabel *iconControl() const { return m_icon; } // null when the flags ask for no icon
    QPushButton *button(int id) const;              // null when the box has no such button
    int answer() const { return m_answer; }

    void setTitleText(const QString &text);
    // The text of a control by id (the prompt, a button): false when there is no such control.
    bool setControlText(int id, const QString &text);

    void done(int result) override;
    void reject() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void layOut();
    void askColours() override;

    MessageBoxLayout m_layout;
    QLabel *m_prompt = nullptr;
    QLabel *m_icon = nullptr;
    QList<QPushButton *> m_buttons;
    QColor m_bodyColor;
    QColor m_bandColor;
    int m_answer = 0;
};

} // namespace ui
