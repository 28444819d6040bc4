// The interface fonts saved in the registry, changed to one face and restored, as the program's
// own fonts: the messages to windows, the caption height and the face names' length.
#include "ConfigHomeScope.h"

#include "platform/win/Registry.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinHooks.h"
#include "util/QorSysFonts.h"

#include <QApplication>
#include <QMenu>
#include <QStatusBar>
#include <QWidget>

#include <gtest/gtest.h>

using namespace WindowUtils;

namespace {

// Counts the settings-changed messages a window receives.
class IniChangeSpy final : public win::WindowProcedure
{
public:
    int received = 0;

protected:
    bool WindowProc(win::WinMessage &message) override
    {
        if (message.message == win::WM_WININICHANGE && message.wParam == win::SPI_SETNONCLIENTMETRICS)
            ++received;
        return false;
    }
};

class SysFontsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        win::NonClientMetrics start{Face, Face, Face, Face, Face, 23};
        win::SetNonClientMetrics(start);
        spy.Subclass(win::HandleOf(&window));
    }

    static win::NonClientMetrics metrics()
    {
        win::NonClientMetrics now;
        win::GetNonClientMetrics(now);
        return now;
    }

    static QString registryFace(const char *value)
    {
        return win::RegReadString(win::Hive::CurrentUser, QString::fromUtf16(SysFontKey), QLatin1String(value))
            .value_or(QStringLiteral("<none>"));
    }

    const QString Face = QStringLiteral("DejaVu Sans");
    ConfigHomeScope home;
    QWidget window;
    IniChangeSpy spy;
};

} // namespace

TEST_F(SysFontsTest, SaveChangeAndRestoreBringTheFourFacesBackAndLeaveStatusAndHeight)
{
    EXPECT_TRUE(SaveFontSys());
    for (const char *value : {"lfCaptionFont", "lfSmCaptionFont", "lfMenuFont", "lfMessageFont", "lfStatusFont"})
        EXPECT_EQ(registryFace(value), Face) << value;

    QString old;
    EXPECT_NE(ChangeFont(QStringLiteral("DejaVu Serif"), old, win::HandleOf(&window)), 0);
    EXPECT_EQ(old, Face);
    win::NonClientMetrics changed = metrics();
    EXPECT_EQ(changed.CaptionFont, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(changed.SmCaptionFont, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(changed.MenuFont, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(changed.MessageFont, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(changed.StatusFont, Face);
    EXPECT_EQ(changed.CaptionHeight, 18);
    EXPECT_EQ(spy.received, 1);
    // The program's menus take the face; its status bars keep theirs.
    EXPECT_EQ(QApplication::font("QMenu").family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(QApplication::font("QStatusBar").family(), Face);

    EXPECT_NE(RestoreFontSys(win::HandleOf(&window)), 0);
    const win::NonClientMetrics restored = metrics();
    EXPECT_EQ(restored.CaptionFont, Face);
    EXPECT_EQ(restored.SmCaptionFont, Face);
    EXPECT_EQ(restored.MenuFont, Face);
    EXPECT_EQ(restored.MessageFont, Face);
    EXPECT_EQ(restored.StatusFont, Face);
    // The caption height is not put back.
    EXPECT_EQ(restored.CaptionHeight, 18);
    EXPECT_EQ(spy.received, 2);
    EXPECT_EQ(QApplication::font("QMenu").family(), Face);
}

TEST_F(SysFontsTest, NothingChangedMeansNothingWrittenAndNoMessage)
{
    QString old;
    ChangeFont(Face, old, win::HandleOf(&window));
    EXPECT_EQ(spy.received, 0);
    EXPECT_EQ(metrics().CaptionHeight, 23);

    // Restore without a saved key, then right after a save: no difference either way.
    RestoreFontSys(win::HandleOf(&window));
    EXPECT_FALSE(win::RegKeyExists(win::Hive::CurrentUser, QString::fromUtf16(SysFontKey)));
    SaveFontSys();
    RestoreFontSys(win::HandleOf(&window));
    EXPECT_EQ(spy.received, 0);

    // An empty saved value leaves its font as it is.
    win::RegWriteString(win::Hive::CurrentUser, QString::fromUtf16(SysFontKey), QStringLiteral("lfMenuFont"), QString());
    RestoreFontSys(win::HandleOf(&window));
    EXPECT_EQ(spy.received, 0);
}

TEST_F(SysFontsTest, ALongFaceIsCutToThirtyOneCharactersAndWindowZeroReachesEveryWindow)
{
    const QString longFace(40, u'F');
    window.show();
    QString old;
    ChangeFont(longFace, old, 0);
    EXPECT_EQ(metrics().CaptionFont, QString(31, u'F'));
    EXPECT_EQ(spy.received, 1);
    // Saved as the font holds it.
    SaveFontSys();
    EXPECT_EQ(registryFace("lfCaptionFont"), QString(31, u'F'));
}
