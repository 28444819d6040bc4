// The main window's size, position and state, kept in the settings file under the window's name
// so that the program opens as the user left it. A place that no screen shows any more (a
// monitor that was taken away) is not restored; a window closed minimised opens normally.
#include "shell/QorMainForm.h"

#include "shell/QorSessionInfo.h"
#include "shell/QorSysInfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <QEvent>
#include <QSplitter>
#include <QTabWidget>

#include <algorithm>

namespace {

// Values of the window state as the file keeps them.
enum TStoredWindowState { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kState = QStringLiteral("WindowState");
const QString kNavWidth = QStringLiteral("NavWidth");

bool onSomeScreen(const QRect &ARect)
{
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(ARect))
            return true;
    return false;
}

// Holds the navigation at the width it was left at while the window is laid out (shown,
// maximised, signed in) until the user moves the handle. Sizes given before the layout are spread
// in proportion over the room the splitter gets later, so the navigation changed width at every
// start (wider at each start of a maximised window).
class NavigationWidthKeeper : public QObject
{
public:
    NavigationWidthKeeper(QSplitter *ASplitter, int AWidth) : QObject(ASplitter), FSplitter(ASplitter), FWidth(AWidth)
    {
        ASplitter->installEventFilter(this);
        // The user's own width from then on, also over a pass of the layout already waiting.
        connect(ASplitter, &QSplitter::splitterMoved, this, [this] {
            FWidth = 0;
            deleteLater();
        });
    }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        const QEvent::Type type = AEvent->type();
        // After the splitter has laid itself out for the event, which would spread the width again.
        if (AWatched == FSplitter && (type == QEvent::Resize || type == QEvent::LayoutRequest || type == QEvent::Show))
            QMetaObject::invokeMethod(this, [this] { Apply(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void Apply()
    {
        if (FWidth <= 0 || FSplitter->count() < 2 || FSplitter->widget(0)->isHidden())
            return;
        const int room = FSplitter->width() - FSplitter->handleWidth();
        if (room > FWidth && FSplitter->sizes().value(0) != FWidth)
            FSplitter->setSizes({FWidth, room - FWidth});
    }

    QSplitter *FSplitter;
    int FWidth;
};

} // namespace

void TfrmMain::RestoreWindowPlacement()
{
    const QString file = SessionInfo[SettingsFilePath].toString();
    if (file.isEmpty())
        return;
    const TIniFile ini = SysInfoIni();
    const QString section = objectName();
    if (!ini.SectionExists(section))
        return;
    const QRect place(ini.ReadInteger(section, kLeft, x()), ini.ReadInteger(section, kTop, y()),
                      ini.ReadInteger(section, kWidth, width()), ini.ReadInteger(section, kHeight, height()));
    if (place.width() >= minimumWidth() && place.height() >= minimumHeight() && place.width() > 0 && place.height() > 0
        && onSomeScreen(place))
        setGeometry(place);
    if (ini.ReadInteger(section, kState, wsNormal) == wsMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    const int navigation = ini.ReadInteger(section, kNavWidth, 0);
    if (navigation >= NavigationMinWidth)
        new NavigationWidthKeeper(LeftSplitter, navigation);
}

void TfrmMain::SaveWindowPlacement() const
{
    if (SessionInfo[SettingsFilePath].toString().isEmpty())
        return;
    try {
        TIniFile ini = SysInfoIni();
        const QString section = objectName();
        // A maximised window keeps the place it had before, for when it is restored.
        const QRect place = normalGeometry().isValid() ? normalGeometry() : geometry();
        ini.WriteInteger(section, kLeft, place.x());
        ini.WriteInteger(section, kTop, place.y());
        ini.WriteInteger(section, kWidth, place.width());
        ini.WriteInteger(section, kHeight, place.height());
        ini.WriteInteger(section, kState, isMaximized() ? wsMaximized : isMinimized() ? wsMinimized : wsNormal);
        // The navigation's width as the user left it; none while it was not shown.
        if (!pnNavigation->isHidden())
            ini.WriteInteger(section, kNavWidth, LeftSplitter->sizes().value(0));
    } catch (const std::exception &e) {
        // The window is going away; a settings file that cannot be written costs only the place.
        qWarning("%s", e.what());
    }
}
