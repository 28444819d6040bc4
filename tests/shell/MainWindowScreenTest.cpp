// The main window without a database: the picture behind the tabs, the window's place kept in
// the settings file, the display formats after a change of the desktop's locale, and the
// helpers the command centres use.
#include "ShellFixture.h"

#include "platform/ini/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorMainForm.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysSettings.h"
#include "shell/QorSystemFormats.h"
#include "util/QorUtilsDates.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTest>

using namespace shelltest;

namespace {

class MainWindowScreenTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        programFolder = folder(QStringLiteral("program"));
        settingsPath = QDir(programFolder).filePath(QStringLiteral("sysinfo.ini"));
        SessionInfo[ProgramFolder] = programFolder + QLatin1Char('/');
        SessionInfo[SettingsFilePath] = settingsPath;
    }

    TIniFile settings() const { return TIniFile(settingsPath); }

    // A small picture file of the given colour.
    QString picture(const QString &relative, Qt::GlobalColor colour) const
    {
        const QString path = QDir(programFolder).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
        return path;
    }

    static QColor shownColour(TfrmMain &main, const char *label)
    {
        const QPixmap shown = main.findChild<QLabel *>(QString::fromLatin1(label))->pixmap();
        return shown.isNull() ? QColor() : shown.toImage().pixelColor(0, 0);
    }

    QString programFolder;
    QString settingsPath;
};

} // namespace

TEST_F(MainWindowScreenTest, TheStoredPictureIsFoundRelativeToTheProgramFolderWhenItExists)
{
    picture(QStringLiteral("Pics/Nen.png"), Qt::red);
    struct Case
    {
        QString stored;
        QColor shown; // invalid: no picture
    };
    const Case cases[] = {
        // As written on Windows: backslashes, another letter case.
        {QStringLiteral("pics\\NEN.PNG"), QColor(Qt::red)},
        {QDir(programFolder).filePath(QStringLiteral("Pics/Nen.png")), QColor(Qt::red)},
        {QStringLiteral("pics\\khong-co.png"), QColor()},
        {QString(), QColor()},
    };
    for (const Case &c : cases) {
        settings().WriteString(QStringLiteral("DISPLAY"), QStringLiteral("BackgoundPicture"), c.stored);
        TfrmMain main;
        main.LoadBackgroundPicture();
        EXPECT_EQ(shownColour(main, "imgBkg"), c.shown) << c.stored.toStdString();
        EXPECT_EQ(shownColour(main, "imgDHCD"), c.shown) << c.stored.toStdString();
    }
}

TEST_F(MainWindowScreenTest, AChosenPictureShowsAtOnceIsKeptAndCanBeCleared)
{
    const QString green = picture(QStringLiteral("xanh.png"), Qt::green);
    TfrmMain main;
    ui::ScriptedModalRunner runner;
    runner
        .then([&](QDialog &dialog) {
            auto &chooser = static_cast<QFileDialog &>(dialog);
            chooser.selectFile(green);
            static_cast<QDialog &>(chooser).accept();
        })
        .then([](QDialog &dialog) { dialog.reject(); });
    ui::ScopedModalRunner inUse(runner);

    // The screen's own menu offers both; a double click on the screen chooses too.
    QAction *choose = main.MenuAction(QStringLiteral("Chọn tệp ảnh làm nền"));
    ASSERT_TRUE(choose && main.MenuAction(QStringLiteral("Xóa ảnh nền")));
    EXPECT_TRUE(main.ScreenPanel()->actions().contains(choose));
    choose->trigger();
    EXPECT_EQ(shownColour(main, "imgDHCD"), QColor(Qt::green));
    // The picture panel stays in the middle of the screen.
    main.show();
    for (const QSize size : {QSize(900, 700), QSize(640, 520)}) {
        main.resize(size);
        QCoreApplication::processEvents();
        const QWidget *panel = main.findChild<QWidget *>(QStringLiteral("pnPic"));
        EXPECT_LE((panel->geometry().center() - main.ScreenPanel()->rect().center()).manhattanLength(), 2);
    }
    EXPECT_EQ(settings().ReadString(QStringLiteral("DISPLAY"), QStringLiteral("BackgoundPicture"), QString()), green);

    // A chooser closed without a file changes nothing.
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(main.ScreenPanel(), &click);
    EXPECT_EQ(runner.opened(), 2);
    EXPECT_EQ(shownColour(main, "imgBkg"), QColor(Qt::green));

    main.MenuAction(QStringLiteral("Xóa ảnh nền"))->trigger();
    EXPECT_FALSE(shownColour(main, "imgBkg").isValid());
    EXPECT_TRUE(settings().ValueExists(QStringLiteral("DISPLAY"), QStringLiteral("BackgoundPicture")));
    EXPECT_TRUE(settings().ReadString(QStringLiteral("DISPLAY"), QStringLiteral("BackgoundPicture"), QStringLiteral("x")).isEmpty());
}

TEST_F(MainWindowScreenTest, TheWindowOpensWhereAndAsItWasClosed)
{
    {
        TfrmMain main;
        main.setGeometry(40, 50, 900, 600);
        main.setWindowState(Qt::WindowMaximized);
    }
    {
        TfrmMain main;
        EXPECT_EQ(main.geometry(), QRect(40, 50, 900, 600));
        EXPECT_TRUE(main.windowState() & Qt::WindowMaximized);
        main.setWindowState(Qt::WindowNoState);
        main.setGeometry(60, 70, 840, 580);
    }
    TfrmMain normal;
    EXPECT_EQ(normal.geometry(), QRect(60, 70, 840, 580));
    EXPECT_FALSE(normal.windowState() & Qt::WindowMaximized);

    // A place that no screen shows any more is not taken; the state still is.
    TIniFile ini = settings();
    ini.WriteInteger(normal.objectName(), QStringLiteral("Left"), 50000);
    ini.WriteInteger(normal.objectName(), QStringLiteral("WindowState"), 2);
    TfrmMain away;
    EXPECT_LT(away.geometry().x(), 50000);
    EXPECT_TRUE(away.windowState() & Qt::WindowMaximized);
}

// The navigation keeps the width it was left at, start after start, maximised or not: it was laid
// out against the window's normal width (1,000 here, wider than the 800 of the test screen when
// maximised) and so changed at every start.
TEST_F(MainWindowScreenTest, TheNavigationKeepsItsWidthStartAfterStart)
{
    // The navigation and its splitter as after signing in.
    const auto splitterOf = [](TfrmMain &main) {
        auto *splitter = main.findChild<QSplitter *>(QStringLiteral("LeftSplitter"));
        splitter->show();
        splitter->widget(0)->show();
        return splitter;
    };
    // The window is laid out over a few passes of the events (shown, then maximised).
    const auto settle = [] {
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
    };
    for (const auto &[maximised, width] : {std::pair{true, 300}, std::pair{false, 320}}) {
        {
            TfrmMain main;
            splitterOf(main);
            main.setWindowState(maximised ? Qt::WindowMaximized : Qt::WindowNoState);
            main.setGeometry(0, 0, 1000, 700);
            main.show();
            settle();
            QSplitter *splitter = splitterOf(main);
            // The user drags the handle until the navigation is as wide as he wants it.
            QSplitterHandle *handle = splitter->handle(1);
            const QPoint grip(handle->width() / 2, handle->height() / 2);
            const QPoint to = grip + QPoint(width - splitter->sizes().value(0), 0);
            QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, grip);
            QTest::mouseMove(handle, to);
            QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, to);
            settle();
            ASSERT_EQ(splitter->sizes().value(0), width);
        }
        for (int start = 2; start <= 3; ++start) {
            TfrmMain main;
            splitterOf(main);
            main.show();
            settle();
            EXPECT_EQ(main.isMaximized(), maximised);
            EXPECT_EQ(splitterOf(main)->sizes().value(0), width) << "maximised " << maximised << ", start " << start;
            if (!maximised && start == 3) {  // and while the window is made wider
                main.resize(1100, 700);
                settle();
                EXPECT_EQ(splitterOf(main)->sizes().value(0), width) << "made wider";
            }
        }
    }
}

// A desktop that changes its language while the program runs gives its long time; the marks, the
// date format and its separator stay those the run started with, as texts already shown were
// written with them.
TEST_F(MainWindowScreenTest, ALocaleChangeTakesTheDesktopsTimeAndKeepsTheMarksAndDateFormatOfTheStart)
{
    writeFile(settingsPath, "[FORMAT]\r\nSHORTDATEFORMAT=dd/MM/yyyy\r\nQUANTITYDECIMALS=3\r\n");
    ReadStartFormats();
    TfrmMain main;
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(&main, &change);
    QLocale::setDefault(before);

    const TQorFormatSettings &fs = FormatSettings();
    EXPECT_EQ(fs.DateSeparator, QChar(u'/'));
    EXPECT_EQ(ShortDateText(QDate(2024, 12, 25)), QStringLiteral("25/12/2024"));
    EXPECT_EQ(fs.DecimalSeparator, QChar(u'.'));
    EXPECT_EQ(fs.LongTimeFormat, QStringLiteral("HH:mm:ss"));
    EXPECT_EQ(DateTimeText(QDateTime(QDate(2024, 12, 25), QTime(14, 5, 9))), QStringLiteral("25/12/2024 14:05:09"));
}

TEST(SystemFormats, QtPatternsReadInTheProgramsPatternLanguage)
{
    struct Case
    {
        const char *qt;
        char16_t date, time;
        const char *program;
    };
    const Case cases[] = {
        {"h:mm:ss AP", u'/', u':', "h:mm:ss AMPM"},
        {"h:mm ap", u'/', u':', "h:mm am/pm"},
        {"dd.MM.yy", u'.', u':', "dd/MM/yy"},
        {"HH:mm:ss t", u'/', u':', "HH:mm:ss"},
        {"HH.mm", u'/', u'.', "HH:mm"},
        {"d 'de' MMMM", u' ', u':', "d/\"de\"/MMMM"},
        {"yyyy-MM-dd", u'-', u':', "yyyy/MM/dd"},
        {"dd/MM", u'.', u':', "dd\"/\"MM"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProgramDatePattern(QString::fromLatin1(c.qt), QChar(c.date), QChar(c.time)), QString::fromLatin1(c.program))
            << c.qt;
}

TEST_F(MainWindowScreenTest, TheCentresHelpersTakeTheImageAndOpenAMenuUnderAControl)
{
    TfrmMain main;
    QPushButton withImage(QStringLiteral("Bán buôn"));
    withImage.setProperty(ImageIndexProperty, 17);
    QPushButton plain(QStringLiteral("Bán lẻ"));
    TQorCardDetails details;
    EXPECT_EQ(main.GetCommandImageIndex(&withImage, &details, 4), 17);
    EXPECT_EQ(details.CommandInfo.IMAGELIST_INDEX, 17);
    EXPECT_EQ(main.GetCommandImageIndex(&plain, &details, 4), 4);
    EXPECT_EQ(details.CommandInfo.IMAGELIST_INDEX, 4);
    EXPECT_EQ(main.GetCommandImageIndex(nullptr, nullptr, 4), 4);

    QWidget host;
    host.setGeometry(100, 100, 300, 200);
    auto *button = new QPushButton(QStringLiteral("Báo cáo"), &host);
    button->setGeometry(20, 30, 80, 24);
    host.show();
    QMenu menu;
    menu.addAction(QStringLiteral("Hướng dẫn hiển thị menu"));
    main.PopupMenuBelow(button, &menu);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.pos(), button->mapToGlobal(QPoint(0, 25)));
    menu.hide();
}
