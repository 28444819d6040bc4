#pragma once
// A tooltip of its own: a balloon or a plain box beside a parent window, with a title, a title
// icon, a prompt that may hold links, an optional close button, its own colours and font, and a
// hide after a delay counted on its own timer (window timers, so ui::clock() drives them). It can
// take a control's hint as its prompt or be shown at a point. A click can close it, a clicked
// link can be opened (http, https and mailto only), and it can delete itself when it closes.
// Only the thread that made it may use it.
#include "platform/win/WinHandles.h"
#include "platform/win/WinHooks.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QLabel;
class QToolButton;

enum TTooltipIcon : int {
    IconNONE,
    IconINFO,
    IconWARNING,
    IconERROR,
    IconINFO_LARGE,
    IconWARNING_LARGE,
    IconERROR_LARGE,
};

enum TTooltipStyle { ttsAuto, ttsTracking };

class TQorCustomToolTip;
class TQorTipWindow;

using TFNTimerProc = std::function<void(TQorCustomToolTip *Sender, int TimerCount, int TimerDuration)>;
using TOnClickLink = std::function<void(TQorCustomToolTip *Sender, const QString &ALink)>;
using TOnVisible = std::function<void(TQorCustomToolTip *Sender, bool AVisible)>;
using TOnWndProc = std::function<void(TQorCustomToolTip *Sender, win::WinMessage &Message)>;
using TNotifyEvent = std::function<void(TQorCustomToolTip *Sender)>;
using TMouseEvent = std::function<void(TQorCustomToolTip *Sender, Qt::MouseButton Button,
                                       Qt::KeyboardModifiers Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TQorCustomToolTip *Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;

// Opens a link that passed the scheme check; the default hands it to the desktop.
using TLinkOpener = std::function<bool(const QUrl &link)>;

class TQorCustomToolTip : public QObject
{
public:
    explicit TQorCustomToolTip(QObject *AOwner = nullptr);
    ~TQorCustomToolTip() override;

    // A new component without owner: Icon up to 6 is the title icon, above it an icon handle.
    static TQorCustomToolTip *CreateEx(win::HWND AParentHandle, const QString &APrompt, const QString &ATitle,
                                       std::int32_t AIcon);
    static TQorCustomToolTip *CreateEx(win::HWND AParentHandle, const QString &APrompt, const QString &ATitle,
                                       TTooltipIcon AIcon);

    // Shows the tip as a tracking tip: at the parent's bottom-right (X and Y 0 with a parent), at
    // the mouse cursor (no parent, or X and Y 0 or less), else at (X, Y) of the parent's client.
    void Show(win::HWND AParentHandle, int X, int Y, int ADelayTime, int AInterval);

    bool Active() const { return fActive; }
    void SetActive(bool Value);

    QString Title() const { return fTitle; }
    void SetTitle(const QString &Value);
    QString Prompt() const { return fPrompt; }
    void SetPrompt(const QString &Value);
    TTooltipIcon Icon() const { return fIcon; }
    void SetIcon(TTooltipIcon Value);
    win::HICON IconHandle() const { return fHIcon; }
    void SetIconHandle(win::HICON Value);

    bool AutoColor() const { return fAutoColor; }
    void SetAutoColor(bool Value);
    // The stored colour while there is no window; the window's own with AutoColor; else the
    // window's background.
    std::uint32_t BackColor() const;
    void SetBackColor(std::uint32_t Value);
    QFont Font() const { return FFont; }
    void SetFont(const QFont &Value);
    std::uint32_t FontColor() const { return fFontColor; }
    void SetFontColor(std::uint32_t Value);

    int DelayTime() const { return FDelayTime; }
    void SetDelayTime(int Value);
    int Interval() const { return FInterval; }
    void SetInterval(int Value);
    int TimeDue() const { return FTimeDue; }
    int TimeCount() const { return FTimeCount; }
    int IDEvent() const { return FIDEvent; }

    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value);
    bool Balloon() const { return fBalloon; }
    void SetBalloon(bool Value);
    bool btnClose() const { return fbtnClose; }
    void SetbtnClose(bool Value);
    TTooltipStyle TooltipStyle() const { return fTooltipStyle; }
    void SetTooltipStyle(TTooltipStyle Value);
    QWidget *Control() const { return FControl; }
    void SetControl(QWidget *Value);
    win::HWND ParentHandle() const { return fParentHandle; }
    void SetParentHandle(win::HWND Value);
    win::HWND Handle() const;
    QString Version() const { return fVersion; }

    bool AllowWndProc = false;
    bool ClickClose = true;
    bool OpenLink = true;
    bool FreeOnClose = false;

    TFNTimerProc OnTimer;
    TOnClickLink OnClickLink;
    TOnVisible OnVisible;
    TOnWndProc OnWndProc;
    TNotifyEvent OnClick;
    TNotifyEvent OnPaint;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;

    // The tip's window, null until it is made.
    QWidget *TipWindow() const;

    // Replaces the opener of links for the life of the returned previous one's restore.
    static TLinkOpener SetLinkOpener(TLinkOpener AOpener);
    // Whether a link may be opened: http, https and mailto only.
    static bool MayOpenLink(const QUrl &ALink);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    friend class TQorTipWindow;

    void CreateTipWindow();
    void UpdateToolInfo();
    void ApplyTitle();
    void ApplyColours();
    void MakeParentLayered();
    void RestoreParentStyle();
    void InstallHooks();
    void RemoveHooks();
    void SetVisible(bool Value);
    void Activate(bool Value);
    void StartTimer();
    void StopTimer();
    void MoveTipTo(const QPoint &APoint);
    void FreeSelf();

    // What the tip's window does with its messages and clicks.
    bool TooltipWndProc(win::WinMessage &Message);
    void DoClickLink(const QString &ALink);
    void DoMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, const QPoint &At);
    void DoMouseMove(Qt::KeyboardModifiers Shift, const QPoint &At);
    void DoPaint();

    QString fTitle;
    QString fPrompt;
    TTooltipIcon fIcon = IconNONE;
    win::HICON fHIcon = 0;
    bool fAutoColor = true;
    int FDelayTime = 5000;
    std::uint32_t fFontColor = 0;
    std::uint32_t fBackColor = 0;
    int FMaxWidth = 0;
    std::uint32_t fOriginalBackColor = 0;
    std::uint32_t fOriginalForeColor = 0;
    bool fActive = false;
    TTooltipStyle fTooltipStyle = ttsAuto;
    TTooltipStyle fPrevToolTiptyle = ttsAuto;
    win::HWND fParentHandle = 0;
    std::int32_t fPrevExStyle = 0;
    bool fPrevExStyleKept = false; // a style to put back, 0 included
    int FIDEvent = 1;
    int FTimeCount = 0;
    int FTimeDue = 10;
    QPointer<QWidget> FControl;
    bool fbtnClose = true;
    QString fVersion = QStringLiteral("1.0.0.0");
    int oldX = 0;
    int oldY = 0;
    int FInterval = 500;
    QFont FFont;
    bool fBalloon = true;
    bool fFreeing = false;
    QPointer<TQorTipWindow> FWindow;
    QPointer<QWidget> FHookedParent;
};
