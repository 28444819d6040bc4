#pragma once
// What a test of a window closed during its long run needs: a status bar that closes the window
// at a position of the run, and message boxes that answer the question to stop it.
#include "db/QorStatusProgress.h"
#include "platform/ui/MessageSink.h"
#include "platform/win/WinMessages.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QStringList>
#include <QWidget>

namespace testsupport {

// The status bar of the test: once the run has reached the position given (a row, a page, a
// share), it closes the window given as soon as the run lets the window's events through, as a
// user's click on its close button would. It keeps the highest position the run reached.
class CloseAtPosition : public TQorProgress
{
public:
    CloseAtPosition(QWidget *AWindow, int APosition) : FWindow(AWindow), FAt(APosition), FPrevious(SetStatusProgress(this)) {}
    ~CloseAtPosition() override { SetStatusProgress(FPrevious); }
    CloseAtPosition(const CloseAtPosition &) = delete;
    CloseAtPosition &operator=(const CloseAtPosition &) = delete;

    void SetPosition(int APosition) override
    {
        Highest = qMax(Highest, APosition);
        if (APosition < FAt || Pressed)
            return;
        Pressed = true;
        QTimer::singleShot(0, FWindow, [window = FWindow] {
            if (window)
                window->close();
        });
    }
    void ProcessEvents() override { QCoreApplication::processEvents(); }

    bool Pressed = false;
    int Highest = 0;

private:
    QPointer<QWidget> FWindow;
    int FAt;
    TQorProgress *FPrevious;
};

// Answers the question to stop a run as the case says and the question to save a changed window
// with No, every other box with OK; records every box with whether the window was on screen when
// it was told.
class StopAnswers : public ui::MessageSink
{
public:
    struct Told
    {
        QString text;
        bool windowShown;
    };

    int show(const ui::MessageRequest &ARequest) override
    {
        told << Told{ARequest.text, Window && Window->isVisible()};
        if (ARequest.text.startsWith(QStringLiteral("Chương trình đang")))
            return StopAnswer;
        return ARequest.text.contains(QStringLiteral("có sự thay đổi")) ? win::IDNO : win::IDOK;
    }

    QStringList texts() const
    {
        QStringList out;
        for (const Told &t : told)
            out << t.text;
        return out;
    }

    QPointer<QWidget> Window;
    int StopAnswer = win::IDNO;
    QList<Told> told;
};

} // namespace testsupport
