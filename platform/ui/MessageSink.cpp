/*
 * Routes a Windows-style message box call to the sink in use, which one shared pointer names.
 * MessageBoxW masks and packs its arguments, then calls that sink, by default the one that opens a
 * dialog. A scoped object swaps the pointer for its lifetime, and the recording sink answers
 * without showing anything.
 */
#include "platform/ui/MessageSink.h"

#include "platform/core/Secrets.h"
#include "platform/ui/MessageBoxFlags.h"
#include "platform/ui/WinMessageBox.h"

#include <QApplication>
#include <QtGlobal>

namespace ui {

namespace {

class DialogMessageSink final : public MessageSink
{
public:
    int show(const MessageRequest &request) override
    {
        // Before the application exists (a failure at start) there is no window to show.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
            qWarning("%s: %s", qPrintable(request.title), qPrintable(request.text));
            return 0;
        }
        return WinMessageBox::showModal(request);
    }
};

// Returns the pointer by reference so that the scoped swap can write to it.
MessageSink *&currentSink()
{
    static DialogMessageSink dialogSink;
    static MessageSink *sink = &dialogSink;
    return sink;
}

} // namespace

int MessageBoxW(win::HWND owner, const QString &text, const QString &caption, std::uint32_t type)
{
    MessageRequest request;
    request.text = qor::Secrets::mask(text);
    request.title = qor::Secrets::mask(caption);
    request.flags = type;
    request.owner = win::WidgetOf(owner);
    return messageSink().show(request);
}

MessageSink &messageSink()
{
    return *currentSink();
}

// Nested replacements must end in reverse order, since each restores the sink it found; the
// replacement must outlive the scope.
ScopedMessageSink::ScopedMessageSink(MessageSink &replacement)
    : m_previous(currentSink())
{
    currentSink() = &replacement;
}

ScopedMessageSink::~ScopedMessageSink()
{
    currentSink() = m_previous;
}

RecordingMessageSink &RecordingMessageSink::answer(int buttonId)
{
    m_answers.append(buttonId);
    return *this;
}

int RecordingMessageSink::show(const MessageRequest &request)
{
    m_shown.append(request);
    // Queued answers are returned as given, without checking that the box has such a button.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    const MessageBoxLayout layout = DecodeMessageBoxFlags(request.flags);
    return layout.valid ? layout.defaultAnswer() : 0;
}

} // namespace ui
