#pragma once
// Every message box of the program goes through ui::MessageBoxW and from there to the message
// sink in use. The program's sink shows the box (ui::WinMessageBox) through the modal runner; a
// test puts a RecordingMessageSink in place, which answers each box from the test's script and
// keeps what it would have shown, so that no box ever waits for a person.
#include "platform/win/WinHandles.h"

#include <QList>
#include <QString>

#include <cstdint>

class QWidget;

namespace ui {

struct MessageRequest
{
    QString text;  // as shown: every known password replaced by "***"
    QString title; // the same
    std::uint32_t flags = 0; // message-box type flags (buttons, icon, default button, help)
    QWidget *owner = nullptr; // the window the box belongs to and stays above; may be none
};

// The platform's message box: masks the passwords in text and caption, then hands the request to
// the sink in use. Answers the chosen button's id (IDOK, IDYES, ...), 0 when no box was shown.
int MessageBoxW(win::HWND owner, const QString &text, const QString &caption, std::uint32_t type);

class MessageSink
{
public:
    virtual ~MessageSink() = default;
    virtual int show(const MessageRequest &request) = 0;
};

MessageSink &messageSink();

class ScopedMessageSink
{
public:
    explicit ScopedMessageSink(MessageSink &replacement);
    ~ScopedMessageSink();
    ScopedMessageSink(const ScopedMessageSink &) = delete;
    ScopedMessageSink &operator=(const ScopedMessageSink &) = delete;

private:
    MessageSink *m_previous;
};

// For tests: answers every box with the next queued answer, or when none is queued with what
// Enter would answer (the default button), and records each request in order.
class RecordingMessageSink final : public MessageSink
{
public:
    RecordingMessageSink &answer(int buttonId);
    int show(const MessageRequest &request) override;

    const QList<MessageRequest> &shown() const { return m_shown; }
    const MessageRequest &last() const { return m_shown.last(); }
    void clear() { m_shown.clear(); m_answers.clear(); }

private:
    QList<int> m_answers;
    QList<MessageRequest> m_shown;
};

} // namespace ui
