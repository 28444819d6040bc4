#pragma once
// The window procedure of a hooked message box. A hook catches the box as it is made and puts
// this procedure in front of it; the procedure then captions, colours, fits and counts down the
// box on its own messages, and gives everything back when the box goes. The utility library's
// two installations (one hook object per box, and the hook shared by every box of a span) and
// the controls' message box all run this procedure; what differs between them is data, a
// TMsgBoxFlavour.
#include "util/QorMsgBoxCaptions.h"
#include "util/QorMsgBoxTypes.h"
#include "util/QorProgressBar.h"

#include <QHash>
#include <QList>

#include <functional>
#include <memory>

namespace ui {
class WinMessageBox;
struct CtlColorDC;
}

namespace WindowUtils {

// Control id of the prompt of a box that has no IDPROMPT control.
inline constexpr int EXCEL_IDPROMPT = 4001;

// The caption of the only button of a one-button box.
extern const QString msgButton_Close;

struct TMsgBoxFlavour
{
    TButtonCaptionList *Captions = nullptr; // where the button captions come from
    bool ConvertsTexts = false;   // reads the title and prompt back and converts them and the
                                  // captions by the input type; makes the Tahoma prompt font
    bool ScalesToScreen = false;  // the bar's band (and the icon) scale with the window's density
    bool SizesIcon = false;       // a replaced icon is sized to 32 pixels square
    bool Positions = false;       // the box moves to Pos when shown
    int BarWidthCut = 0;          // the bar is this much narrower than the prompt
    std::uint32_t FixedTimerId = 0; // 0: a random id below 65536 for each box
    QList<int> OneButtonIds;      // the first of these that the box has takes msgButton_Close
    QString MissingButtonText;    // "%s": the English caption of the missing button
    QString MissingUnknownText;   // for a missing button beyond id 13
    // Puts the icon into the box's icon control; answers its handle, 0 for none.
    std::function<win::HICON(const QVariant &icon, win::HWND box)> ChangeIcon;
};

// What the procedure keeps while it runs on one box.
struct TMsgBoxRuntime
{
    win::HWND FHwnd = 0;
    win::HFONT FFont = 0;     // the bold button font
    std::unique_ptr<TProgress> oCtrl;
    bool TimerRunning = false;
    std::uint32_t MBTIMERID = 0;
    std::uintptr_t nTimerID = 0;
    int TimerCountDown = 0;
    QHash<std::int32_t, win::HBRUSH> Brushes; // one per colour, deleted with the box
};

class TMsgBoxProc final : public win::WindowProcedure
{
public:
    TMsgBoxProc(const TMsgBoxFlavour &flavour, TMsgBoxStruct &box, TMsgTimerStruct &timer,
                TMsgBoxRuntime &runtime);

protected:
    bool WindowProc(win::WinMessage &message) override;

private:
    ui::WinMessageBox *box() const;
    win::HBRUSH brushOf(std::int32_t colour);
    void onCreate();
    bool onColourDialog(win::WinMessage &message);
    bool onColourStatic(win::WinMessage &message);
    bool onColourButton(win::WinMessage &message);
    void onFirstActivation();
    void onShow();
    void onTimer(const win::WinMessage &message);
    void onExpiry(std::uintptr_t timerId);
    void onDestroy();
    void readPromptBack(QWidget *control, ui::CtlColorDC *dc);
    void setDisabledButtonsEnabled(bool enabled, bool onlyEnabledOnes);

    const TMsgBoxFlavour &m_flavour;
    TMsgBoxStruct &m_box;
    TMsgTimerStruct &m_timer;
    TMsgBoxRuntime &m_runtime;
};

// The icon a text names: a file (links followed), loaded as the new iconObject (the old one is
// destroyed first); else an icon of the program (":/icons/<name>", or "MAINICON" for the
// program's own). 0 when there is none.
win::HICON IconFromName(const QString &name, win::HICON &iconObject);

// Puts the icon into the box's icon control; false when the box has none or icon is no icon.
bool ShowMsgIcon(win::HWND box, win::HICON icon);

// Whether the value holds a number (an icon handle) rather than a text.
bool IsHandleValue(const QVariant &value);

// Where a window is on the screen, with its frame for a top-level window.
QRect ScreenRect(const QWidget *window);

// Where a box of that size goes against the reference rectangle by the position codes: x -5000
// left edges aligned, -5001 right edges aligned, -5005 centred; y -5002 top edges aligned,
// -5003 bottom edges aligned, -5004 centred; any other value is a screen coordinate.
QPoint PlacedByCodes(const QPoint &pos, const QRect &reference, const QSize &box);

// The button ids of a disabled-buttons value: one id or a list of them; 0 entries are skipped.
QList<int> ButtonIdList(const QVariant &ids);

} // namespace WindowUtils
