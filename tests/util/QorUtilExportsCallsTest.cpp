// Every export of libqorutil beyond the window, icon and font family, called as a program
// outside the project calls it: the library loaded with dlopen, texts as BSTRs and variants,
// objects as the library's handles.
#include "ConfigHomeScope.h"
#include "UtilExportsLibrary.h"

#include "platform/office/Workbook.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <thread>

namespace {

// The COM code E_FAIL, cast to the result type so that the comparisons below are between like
// types.
constexpr QORHRESULT Fail = QORHRESULT(0x80004005);

// Answers the next modal box the library shows: notes its title and button captions, then
// clicks the button whose caption is given (the first button when none is).
class BoxAnswer
{
public:
    // A modal box blocks the calling test inside its own event loop, so only a timer that fires in
    // that loop can press a button. The object must therefore be created before the call that
    // shows the box, and live until that call returns.
    explicit BoxAnswer(QString button = QString()) : m_button(std::move(button))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }
    QString title;
    QStringList texts;   // of its labels
    QStringList buttons;
    bool answered = false;

private:
    // Runs every 5 ms and does nothing until a modal widget is up. It answers one box only; a
    // second box in the same scope would be left waiting.
    void answer()
    {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || answered)
            return;
        title = box->windowTitle();
        for (QLabel *l : box->findChildren<QLabel *>())
            texts.append(l->text());
        QPushButton *chosen = nullptr;
        for (QPushButton *b : box->findChildren<QPushButton *>()) {
            // Hidden buttons are neither noted nor pressed, so the captions compared by the tests
            // are those a user would see.
            if (!b->isVisible())
                continue;
            buttons.append(b->text());
            // The caption must match in full, with its "&" mark. The loop goes on after a match so
            // that the list of captions is complete.
            if (!chosen && (m_button.isEmpty() || b->text() == m_button))
                chosen = b;
        }
        // Set before the click, because the click may run handlers and events, and another timer
        // tick must not answer the box again.
        answered = true;
        // When no caption matches, the dialog is rejected, so a wrong caption ends in a failed
        // check and not in a test that hangs.
        if (chosen)
            chosen->click();
        else if (auto *dialog = qobject_cast<QDialog *>(box))
            dialog->reject();
    }
    QString m_button;
    QTimer m_timer;
};

// Adds helpers that read an answer and give its memory back through the library. A symbol loaded
// by name carries no types, so the function type written at each call has to match the export
// exactly; the compiler cannot check it.
class UtilExportsCalls : public UtilExportsLibrary
{
protected:
    static QORVARIANT textOf(const QString &value) { return textValue(bstr(value)); }
    // The text a variant answer holds; the variant is cleared.
    static QString take(QORVARIANT value)
    {
        // A wrong type is reported, but the test goes on with an empty text and the variant is
        // still cleared. The parameter is a copy, so the caller's variant keeps a stale pointer
        // after this and must not be cleared or read again.
        EXPECT_EQ(value.vt, QOR_VT_BSTR);
        const QString t = value.vt == QOR_VT_BSTR ? text(value.value.bstrVal) : QString();
        clear(&value);
        return t;
    }
    static QString takeBstr(QORBSTR value)
    {
        // The text is copied out before the BSTR is freed.
        const QString t = text(value);
        freeBstr(value);
        return t;
    }
    static void clear(QORVARIANT *value) { fn<void(QORVARIANT *)>("QorVariantClear")(value); }
    static QByteArray utf8(const QString &s) { return s.toUtf8(); }
};

} // namespace

TEST_F(UtilExportsCalls, UrlsDatesRowsAndFolders)
{
    // Points the configuration folder at one of the test's own for as long as it lives, so the
    // path checks below can compare with a known place.
    ConfigHomeScope home;
    // Percent-encoding over UTF-8 with only the unreserved characters plain.
    const QPair<QString, QString> encoded[] = {{"a b", "a%20b"}, {"100%", "100%25"}, {"ă", "%C4%83"}, {"A-Z_a.z~", "A-Z_a.z~"}};
    // Each text goes through both forms of the export, the one answering a variant and the one
    // answering a code with an out parameter. The letter ă is two bytes in UTF-8, C4 83, and so
    // becomes two escapes.
    for (const auto &[plain, code] : encoded) {
        EXPECT_EQ(take(fn<QORVARIANT(QORVARIANT)>("URLEncode")(textOf(plain))), code) << plain.toStdString();
        QORBSTR out = nullptr;
        EXPECT_EQ(fn<QORHRESULT(QORBSTR, QORBSTR *)>("URLEncodeSafecall")(bstr(plain), &out), 0);
        EXPECT_EQ(takeBstr(out), code);
    }
    // A plus sign stays a plus and is not read as a blank. An escape that is not hexadecimal, %zz,
    // is passed through as it stands, as is the cut-off %4 below.
    EXPECT_EQ(take(fn<QORVARIANT(QORVARIANT)>("URLDecode")(textOf("a+b%C4%83%zz"))), QStringLiteral("a+bă%zz"));
    QORBSTR decoded = nullptr;
    EXPECT_EQ(fn<QORHRESULT(QORBSTR, QORBSTR *)>("URLDecodeSafecall")(bstr("%4"), &decoded), 0);
    EXPECT_EQ(takeBstr(decoded), QStringLiteral("%4"));

    // The zone is not applied: 6 November 1994 08:49:37 as written, as a day number.
    QORVARIANT date{};
    // The blanks around the date are accepted.
    EXPECT_EQ(fn<QORHRESULT(QORBSTR, QORVARIANT *)>("InternetToDateTimeSafecall")(bstr(" Sun, 06 Nov 1994 08:49:37 GMT "), &date), 0);
    ASSERT_EQ(date.vt, QOR_VT_DATE);
    // Day numbers count from 30 December 1899, which gives 34644 for this date. The time is a
    // fraction of a day: 31777 seconds / 86400, about 0.3678.
    const double day = QDate(1899, 12, 30).daysTo(QDate(1994, 11, 6)) + (8 * 3600 + 49 * 60 + 37) / 86400.0;
    // The tolerance of 1e-8 day is just under a millisecond, room enough for rounding but not for
    // a wrong second.
    EXPECT_NEAR(date.value.dblVal, day, 1e-8);
    // An empty text is no failure: the call succeeds with day number 0.
    EXPECT_EQ(fn<QORHRESULT(QORBSTR, QORVARIANT *)>("InternetToDateTimeSafecall")(bstr(""), &date), 0);
    EXPECT_EQ(date.value.dblVal, 0.0);

    // Starts at a value that is neither true nor false, so the call has to write it. Whether the
    // machine is online is unknown, so the two forms are only required to agree: 1 from one, -1
    // from the other.
    int16_t connected = 5;
    EXPECT_EQ(fn<QORHRESULT(int16_t *)>("InternetConnectedStateSafecall")(&connected), 0);
    EXPECT_EQ(fn<int32_t()>("InternetConnectedState")() == 1, connected == -1);

    int32_t row = 7;
    EXPECT_EQ(fn<QORHRESULT(QORBSTR, int32_t *)>("GetLastRowSafecall")(bstr("Sheet1!$B$12"), &row), 0);
    EXPECT_EQ(row, 12);
    // The row number does not fit 32 bits; the answer is 0 with a success code, not a wrapped
    // number.
    EXPECT_EQ(fn<QORHRESULT(QORBSTR, int32_t *)>("GetLastRowSafecall")(bstr("B99999999999"), &row), 0);
    EXPECT_EQ(row, 0);

    // The user's roaming folder is the configuration folder; the folder for writing lies under it.
    const QString roaming = take(fn<QORVARIANT()>("GetRoamingUserAppDataPath")());
    // Comparing as QDir ignores differences in spelling such as a trailing slash.
    EXPECT_EQ(QDir(roaming), QDir(home.path()));
    EXPECT_EQ(take(fn<QORVARIANT(int32_t)>("GetUserPath")(26)), roaming);
    fn<QORVARIANT()>("GetRoamingAllUsersAppDataPath")();
    const QString forWrite = take(fn<QORVARIANT()>("GetPathForWrite")());
    // Asking for the path also creates the folder, as the isDir check shows.
    EXPECT_TRUE(forWrite.endsWith(QStringLiteral("ZentabSys"))) << forWrite.toStdString();
    EXPECT_TRUE(QFileInfo(forWrite).isDir());

    // A library without the registration entry, or none at all: E_FAIL.
    EXPECT_EQ(fn<QORHRESULT(const char *)>("RegisterDLL")("/nonexistent/lib.so"), Fail);
    EXPECT_EQ(fn<QORHRESULT(const char *)>("RegisterDLL")(QORUTIL_LIBRARY), Fail);
    EXPECT_EQ(fn<QORHRESULT(const char *)>("UnRegisterDLL")(QORUTIL_LIBRARY), Fail);

    // A call another thread queued for the main thread runs at the check, and only once.
    bool ran = false;
    std::thread worker([&] { QMetaObject::invokeMethod(qApp, [&] { ran = true; }, Qt::QueuedConnection); });
    // Joining first makes certain the call is already queued when CheckSynchronize looks. It also
    // ends the worker before the variable it captured by reference is read.
    worker.join();
    // The answer is -1 when something queued was run and 0 when nothing was waiting, as at the
    // second call.
    EXPECT_EQ(fn<int32_t()>("CheckSynchronize")(), -1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(fn<int32_t()>("CheckSynchronize")(), 0);
}

TEST_F(UtilExportsCalls, FilesFoldersAndTheShell)
{
    QTemporaryDir dir;
    // Three nested folders with accented names, none of which exists yet: one call must create
    // them all. Truth values in these exports are 16-bit, -1 for true and 0 for false.
    const QString tree = dir.filePath(QStringLiteral("một/hai/ba"));
    EXPECT_EQ(fn<int16_t(QORVARIANT)>("ForceDirectories")(textOf(tree)), -1);
    EXPECT_EQ(fn<int16_t(QORVARIANT)>("IsDirectory")(textOf(tree)), -1);
    EXPECT_EQ(fn<int16_t(QORVARIANT)>("IsDirectoryEmpty")(textOf(tree)), -1);
    EXPECT_EQ(fn<int16_t(QORVARIANT, int16_t)>("DirectoryExists")(textOf(tree), -1), -1);
    for (const char *name : {"a.txt", "b.txt"}) {
        // The file object closes at the end of each pass, leaving an empty file on disk for the
        // checks that follow.
        QFile f(tree + u'/' + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(fn<int16_t(QORVARIANT, int16_t)>("FileExists")(textOf(tree + "/a.txt"), -1), -1);
    // A folder does not count as a file, although the path exists.
    EXPECT_EQ(fn<int16_t(QORVARIANT, int16_t)>("FileExists")(textOf(tree), -1), 0);
    EXPECT_EQ(fn<int16_t(QORVARIANT)>("IsDirectoryEmpty")(textOf(tree)), 0);
    EXPECT_EQ(fn<int16_t(QORVARIANT)>("ExeIs64")(textOf(tree + "/a.txt")), 0);
    // Answers how many files were removed, here a.txt and b.txt. The folder itself stays, and is
    // found empty by the next check.
    EXPECT_EQ(fn<int32_t(QORVARIANT)>("DeleteAllFiles")(textOf(tree)), 2);
    EXPECT_EQ(fn<int16_t(QORVARIANT)>("IsDirectoryEmpty")(textOf(tree)), -1);
    // Called on the topmost of the three folders, so the deepest one must be gone with it.
    EXPECT_EQ(fn<int16_t(QORVARIANT)>("DelTree")(textOf(dir.filePath(QStringLiteral("một")))), -1);
    EXPECT_EQ(fn<int16_t(QORVARIANT)>("IsDirectory")(textOf(tree)), 0);
    // The path comes back unchanged, there being no separate short form here.
    EXPECT_EQ(take(fn<QORVARIANT(QORVARIANT)>("GetShortPath")(textOf(dir.path()))), dir.path());

    const QString temp = takeBstr(fn<QORBSTR()>("GetPathTemp")());
    // The trailing slash matters to callers who append a file name directly.
    EXPECT_TRUE(temp.endsWith(u'/'));
    QORBSTR folder = nullptr;
    EXPECT_EQ(fn<QORHRESULT(QORBSTR *)>("GetPathTempSafeCall")(&folder), 0);
    EXPECT_EQ(takeBstr(folder), temp);
    const QString made = takeBstr(fn<QORBSTR(QORBSTR)>("GetFileTemp")(bstr("txt")));
    EXPECT_TRUE(made.startsWith(temp) && made.endsWith(QStringLiteral(".txt"))) << made.toStdString();
    // The export creates the file and does not merely propose a name, so the test has to remove it
    // afterwards.
    EXPECT_TRUE(QFile::exists(made));
    QORBSTR name = nullptr;
    EXPECT_EQ(fn<QORHRESULT(QORBSTR, QORBSTR *)>("GetFileTempSafeCall")(bstr("pdf"), &name), 0);
    const QString second = takeBstr(name);
    EXPECT_TRUE(second.endsWith(QStringLiteral(".pdf")));
    QFile::remove(made);
    QFile::remove(second);

    // This test program is running under its own name.
    EXPECT_GE(fn<int32_t(QORVARIANT)>("CountFileInProcess")(textOf(QCoreApplication::applicationFilePath())), 1);
    // A program started with its arguments, never through a shell: a file the program makes.
    QORVARIANT started{};
    // The name contains blanks and a semicolon. The quotes put around it in the call keep it one
    // argument, and the file must appear under the whole name.
    const QString touched = dir.filePath(QStringLiteral("đã chạy; rm -rf x"));
    EXPECT_EQ(fn<QORHRESULT(QORVARIANT, QORBSTR, QORBSTR, QORBSTR, QORBSTR, int32_t, QORVARIANT *)>("_ShellExecute")(
                  number(0), bstr("open"), bstr("touch"), bstr("\"" + touched + "\""), bstr(dir.path()), 1, &started),
              0);
    EXPECT_EQ(started.vt, QOR_VT_I4);
    // Follows the ShellExecute convention: a value above 32 means the program was started.
    EXPECT_GT(started.value.lVal, 32);
    // The program runs on its own after the call returns, so its file is awaited for up to 200 ×
    // 10 ms, two seconds, and no longer than needed.
    for (int i = 0; i < 200 && !QFile::exists(touched); ++i)
        QThread::msleep(10);
    EXPECT_TRUE(QFile::exists(touched));

    // Folder pickers: a cancelled one leaves the folder alone; a chosen one hands it back.
    {
        BoxAnswer cancel(QStringLiteral("Cancel"));
        // Filled beforehand so that a cancelled picker can be seen to leave the old text in place.
        QORVARIANT chosen = textOf(QStringLiteral("cũ"));
        EXPECT_EQ(fn<int16_t(QORVARIANT, QORVARIANT *, uint32_t, uint8_t)>("BrowseForFolder")(textOf("Chọn"), &chosen, 0, 1), 0);
        EXPECT_TRUE(cancel.answered);
        EXPECT_EQ(take(chosen), QStringLiteral("cũ"));
    }
    {
        // This picker needs a folder chosen before it is accepted, which BoxAnswer cannot do, so
        // it has a timer of its own working in the same way.
        QTimer pick;
        QObject::connect(&pick, &QTimer::timeout, [&] {
            if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                d->setDirectory(dir.path());
                d->selectFile(dir.path());
                // accept() is protected in QFileDialog; calling the slot by its name gets round
                // that.
                QMetaObject::invokeMethod(d, "accept");
            }
        });
        pick.start(5);
        QORBSTR path = bstr(QString());
        int16_t picked = 0;
        EXPECT_EQ(fn<QORHRESULT(QORBSTR *, QORBSTR, QORVARIANT, uint8_t, int16_t *)>("_BrowseForFolder")(
                      &path, bstr("Chọn"), QORVARIANT{}, 1, &picked),
                  0);
        EXPECT_EQ(picked, -1);
        EXPECT_EQ(QDir(takeBstr(path)), QDir(dir.path()));
    }
    {
        BoxAnswer cancel(QStringLiteral("Cancel"));
        QORBROWSEFOLDERPARAMS params{};
        params.title = textOf("Thư mục");
        EXPECT_EQ(fn<int32_t(QORBROWSEFOLDERPARAMS *)>("BrowseForFolderEx")(&params), 0);
        // A cancelled picker leaves the zeroed folder field an empty variant, so there is nothing
        // to clear.
        EXPECT_EQ(params.folder.vt, QOR_VT_EMPTY);
    }
    {
        BoxAnswer cancel(QStringLiteral("Cancel"));
        QORBROWSEFOLDERPARAMSEX params{};
        // Starts at 9 so that the 0 of a cancelled picker is known to have been written by the
        // call.
        int32_t length = 9;
        EXPECT_EQ(fn<QORHRESULT(QORBROWSEFOLDERPARAMSEX *, int32_t *)>("_BrowseForFolderEx")(&params, &length), 0);
        EXPECT_EQ(length, 0);
    }
}

TEST_F(UtilExportsCalls, VietnameseEncodingsRoundTrip)
{
    const QString vietnamese = QStringLiteral("Tiếng Việt có dấu");
    const QString tcvn3 = take(fn<QORVARIANT(QORVARIANT)>("UnicodeToTCVN3")(textOf(vietnamese)));
    const QString vni = take(fn<QORVARIANT(QORVARIANT)>("UnicodeToVni")(textOf(vietnamese)));
    // Without these two checks, converters that handed their input back unchanged would pass the
    // whole round trip.
    EXPECT_NE(tcvn3, vietnamese);
    EXPECT_NE(vni, vietnamese);
    EXPECT_EQ(take(fn<QORVARIANT(QORVARIANT)>("Tcvn3ToUnicode")(textOf(tcvn3))), vietnamese);
    EXPECT_EQ(take(fn<QORVARIANT(QORVARIANT)>("UNC")(textOf(tcvn3))), vietnamese);
    EXPECT_EQ(take(fn<QORVARIANT(QORVARIANT)>("VniToUnicode")(textOf(vni))), vietnamese);
    // The direct conversions between the two old encodings must give the same text as going by way
    // of Unicode, in both directions.
    EXPECT_EQ(take(fn<QORVARIANT(QORVARIANT)>("Tcvn3ToVNI")(textOf(tcvn3))), vni);
    EXPECT_EQ(take(fn<QORVARIANT(QORVARIANT)>("VniToTcvn3")(textOf(vni))), tcvn3);
    // Modes 2 (Unicode to TCVN3) and 4 (VNI to Unicode); any other mode gives the empty text.
    EXPECT_EQ(take(fn<QORVARIANT(QORVARIANT, int32_t)>("ConvertStr")(textOf(vietnamese), 2)), tcvn3);
    EXPECT_EQ(take(fn<QORVARIANT(QORVARIANT, int32_t)>("ConvertStr")(textOf(vietnamese), 9)), QString());
    QORBSTR out = nullptr;
    EXPECT_EQ(fn<QORHRESULT(QORBSTR, int32_t, QORBSTR *)>("_ConvertStr")(bstr(vni), 4, &out), 0);
    EXPECT_EQ(takeBstr(out), vietnamese);
    // A null cannot be read as text: the empty text, no error out of the library.
    QORVARIANT null{};
    null.vt = QOR_VT_NULL;
    EXPECT_EQ(take(fn<QORVARIANT(QORVARIANT)>("Tcvn3ToUnicode")(null)), QString());

    // The 8-bit code page: Đ is 0xD0 and â 0xE2 in it.
    const QString day = QStringLiteral("Đây");
    char *ansi = fn<char *(const uint16_t *)>("WtoA")(reinterpret_cast<const uint16_t *>(day.utf16()));
    ASSERT_NE(ansi, nullptr);
    // The literal is safe to write in one piece because "y" is not a hexadecimal digit and so ends
    // the \xE2 escape.
    EXPECT_EQ(QByteArray(ansi), QByteArray("\xD0\xE2y"));
    EXPECT_EQ(takeBstr(fn<QORBSTR(const char *)>("AtoW")(ansi)), day);
    // The buffer came from the library and goes back through its own free function, after AtoW has
    // read it.
    fn<void(char *)>("QorTextFree")(ansi);
}

TEST_F(UtilExportsCalls, ButtonCaptionsAndFonts)
{
    // Captions are kept inside the library from call to call. This puts them at the known
    // Vietnamese set, whatever was there before.
    fn<void(uint8_t, uint8_t)>("DefButton")(0, 1);
    EXPECT_EQ(take(fn<QORVARIANT(uint32_t, int16_t)>("GetButtonText")(6, 0)), QStringLiteral("Đồ&ng ý"));
    // The flag chooses between the caption in force and the system's own: the same button 6 reads
    // "&Yes" with -1.
    EXPECT_EQ(take(fn<QORVARIANT(uint32_t, int16_t)>("GetButtonText")(6, -1)), QStringLiteral("&Yes"));
    // An unknown button number gives this fixed text and no failure.
    EXPECT_EQ(take(fn<QORVARIANT(uint32_t, int16_t)>("GetButtonText")(99, 0)), QStringLiteral("Loi"));
    // Takes the copy that RestoreButtons puts back below, so it has to come before the captions
    // are changed.
    fn<void()>("SaveButtons")();
    fn<void(uint32_t, QORVARIANT)>("SetButtonText")(1, textOf("Được"));
    EXPECT_EQ(fn<QORHRESULT(uint32_t, QORBSTR)>("_SetButtonText")(2, bstr("Thôi")), 0);
    QORBSTR caption = nullptr;
    EXPECT_EQ(fn<QORHRESULT(uint32_t, int16_t, QORBSTR *)>("_GetButtonText")(2, 0, &caption), 0);
    EXPECT_EQ(takeBstr(caption), QStringLiteral("Thôi"));
    fn<void()>("RestoreButtons")();
    EXPECT_EQ(take(fn<QORVARIANT(uint32_t, int16_t)>("GetButtonText")(1, 0)), QStringLiteral("&Chấp nhận"));
    // From here the captions in force are the system's English ones, as button 2 shows.
    fn<void(uint8_t)>("RestoreButtonText")(1);
    EXPECT_EQ(take(fn<QORVARIANT(uint32_t, int16_t)>("GetButtonText")(2, 0)), QStringLiteral("Cancel"));
    // Saves again, this time with the English captions in force; that is why the later restore
    // brings back "OK" and not the Vietnamese caption.
    EXPECT_EQ(fn<QORHRESULT()>("_SaveButtons")(), 0);
    // All thirteen at once: an empty one keeps its caption.
    QORVARIANT keep{};
    // The thirteen variants stand for buttons 1 to 13 in order. Only the first and the last carry
    // a text, so button 2 has to keep "Cancel".
    fn<void(QORVARIANT, QORVARIANT, QORVARIANT, QORVARIANT, QORVARIANT, QORVARIANT, QORVARIANT, QORVARIANT, QORVARIANT,
            QORVARIANT, QORVARIANT, QORVARIANT, QORVARIANT)>("SetButtonTextExt")(
        textOf("Một"), keep, keep, keep, keep, keep, keep, keep, keep, keep, keep, keep, textOf("Mười ba"));
    EXPECT_EQ(take(fn<QORVARIANT(uint32_t, int16_t)>("GetButtonText")(1, 0)), QStringLiteral("Một"));
    EXPECT_EQ(take(fn<QORVARIANT(uint32_t, int16_t)>("GetButtonText")(2, 0)), QStringLiteral("Cancel"));
    EXPECT_EQ(take(fn<QORVARIANT(uint32_t, int16_t)>("GetButtonText")(13, 0)), QStringLiteral("Mười ba"));
    EXPECT_EQ(fn<QORHRESULT()>("_RestoreButtons")(), 0);
    EXPECT_EQ(take(fn<QORVARIANT(uint32_t, int16_t)>("GetButtonText")(1, 0)), QStringLiteral("OK"));
    // From an array: the answer is the index of its last entry.
    QORVARIANT items[2] = {textOf("Có"), textOf("Không")};
    // The array and its entries live on the test's stack and are only lent to the call, so the
    // variant pointing at them must not be passed to clear.
    QORARRAY array{2, 0, items};
    QORVARIANT list{};
    list.vt = QOR_VT_ARRAY | QOR_VT_VARIANT;
    list.value.parray = &array;
    // Entries count from 0 and buttons from 1: entry 1, "Không", goes to button 2, and 1 is the
    // answer.
    EXPECT_EQ(fn<int32_t(QORVARIANT *)>("SetButtonTextArr")(&list), 1);
    EXPECT_EQ(take(fn<QORVARIANT(uint32_t, int16_t)>("GetButtonText")(2, 0)), QStringLiteral("Không"));
    // Puts the captions back to the Vietnamese set, so the array's texts do not stay in the
    // library.
    fn<void(uint8_t, uint8_t)>("DefButton")(0, 1);

    const uint32_t bold = fn<uint32_t(uint32_t)>("CreateHFont")(0);
    const uint32_t face = fn<uint32_t(uint32_t, const char *, uint8_t, int16_t, int16_t, int16_t, int16_t)>("CreateFontEx")(
        0, "DejaVu Sans", 10, 0, -1, 0, 0);
    EXPECT_NE(bold, 0u);
    EXPECT_NE(face, 0u);
    QORVARIANT deleted{};
    // Both kinds of font are given back through the same export, which answers true, -1, for each
    // handle it deleted.
    for (uint32_t font : {bold, face}) {
        EXPECT_EQ(fn<QORHRESULT(QORVARIANT, QORVARIANT *)>("_DeleteObject")(number(font), &deleted), 0);
        EXPECT_EQ(deleted.value.boolVal, -1);
    }
}

TEST_F(UtilExportsCalls, MessageBoxesAnswerTheButtonPressed)
{
    // The boxes below are answered by caption, so the captions must be the Vietnamese set
    // whichever test ran before.
    fn<void(uint8_t, uint8_t)>("DefButton")(0, 1);
    {
        // Unicode texts (input type 2); the only button of an OK box reads "Đó&ng".
        BoxAnswer answer;
        // Button type 0 gives a single OK button, and its number, 1, is the answer even though the
        // caption reads otherwise.
        EXPECT_EQ((fn<int32_t(QORVARIANT, uint32_t, QORVARIANT, uint8_t, int32_t, int32_t, uint32_t)>("MsgBoxW")(
                      textOf("Đã lưu."), 0, textOf("Thông báo"), 2, 0, 0, 0)),
                  1);
        EXPECT_EQ(answer.title, QStringLiteral("Thông báo"));
        EXPECT_EQ(answer.buttons, QStringList{QStringLiteral("Đó&ng")});
    }
    {
        // A yes/no box: "&Không" is No (7).
        BoxAnswer answer(QStringLiteral("&Không"));
        int32_t result = 0;
        // The answer depends on the button's number, not on its wording: type 4 shows Yes and No,
        // and No is 7 under any caption. The visible captions are compared in their order as well.
        EXPECT_EQ((fn<QORHRESULT(QORBSTR, uint32_t, QORBSTR, uint8_t, int32_t, int32_t, uint32_t, int32_t *)>("_MsgBoxW")(
                      bstr("Xóa?"), 4, bstr("Hỏi"), 2, 0, 0, 0, &result)),
                  0);
        EXPECT_EQ(result, 7);
        EXPECT_EQ(answer.buttons, (QStringList{QStringLiteral("Đồ&ng ý"), QStringLiteral("&Không")}));
    }
    {
        // TCVN3 texts (input type 3) come up in Unicode.
        const QString tcvn3 = take(fn<QORVARIANT(QORVARIANT)>("UnicodeToTCVN3")(textOf("Cảnh báo")));
        // Created only after the conversion, and waits for the OK button of a box with OK and
        // Cancel, type 1.
        BoxAnswer answer(QStringLiteral("&Chấp nhận"));
        QORMSGTIMERSTRUCT timer{};
        EXPECT_EQ((fn<int32_t(QORMSGTIMERSTRUCT *, QORVARIANT, uint32_t, QORVARIANT, uint8_t, int32_t, int32_t, uint32_t)>(
                      "MsgBoxTimer")(&timer, textOf("x"), 1, textOf(tcvn3), 3, 0, 0, 0)),
                  1);
        // The title went in as TCVN3 and is read back from the window as Unicode, which shows the
        // conversion happened before the box was shown.
        EXPECT_EQ(answer.title, QStringLiteral("Cảnh báo"));
    }
    {
        BoxAnswer answer(QStringLiteral("&Hủy bỏ"));
        QORMSGTIMERSTRUCT timer{};
        int32_t result = 0;
        EXPECT_EQ((fn<QORHRESULT(QORMSGTIMERSTRUCT *, QORBSTR, uint32_t, QORBSTR, uint8_t, int32_t, int32_t, uint32_t,
                                 int32_t *)>("_MsgBoxTimer")(&timer, bstr("x"), 1, bstr("y"), 2, 0, 0, 0, &result)),
                  0);
        // Cancel is button number 2, here through the form that answers in an out parameter.
        EXPECT_EQ(result, 2);
    }
    {
        BoxAnswer answer;
        EXPECT_EQ((fn<int32_t(QORVARIANT, int32_t, QORVARIANT, int32_t)>("MsgBoxW2")(textOf("Một"), 0, textOf("Hai"), 0)), 1);
        EXPECT_EQ(answer.title, QStringLiteral("Hai"));
    }
    {
        // The shared hook: its input type is read back; boxes under it convert by it.
        fn<void(int32_t, uint8_t, int32_t, int32_t, uint32_t)>("StartHookMsgBox")(2, 0, 0, 0, 0);
        // The hook stays in force for later boxes until it is stopped, so each start in this test
        // has its stop, or the boxes after it would be converted by its input type too.
        EXPECT_EQ(fn<int32_t()>("GetInputType")(), 2);
        BoxAnswer answer;
        EXPECT_EQ((fn<int32_t(QORVARIANT, uint32_t, QORVARIANT)>("MsgBoxEx")(textOf("Ba"), 0, textOf("Bốn"))), 1);
        EXPECT_EQ(answer.title, QStringLiteral("Bốn"));
        fn<void()>("StopHookMsgBox")();
    }
    {
        QORMSGBOXPARAMS params{};
        // The same hook started from a structure; the fields left at zero ask for nothing beyond
        // the input type.
        params.InputType = 2;
        fn<void(QORMSGBOXPARAMS *)>("StartHookMsgBoxEx")(&params);
        BoxAnswer answer;
        EXPECT_EQ((fn<int32_t(QORVARIANT, uint32_t, QORVARIANT)>("MsgBoxEx")(textOf("Năm"), 0, textOf("Sáu"))), 1);
        EXPECT_EQ(answer.title, QStringLiteral("Sáu"));
        fn<void()>("StopHookMsgBox")();
    }
    {
        // Callers outside the program fill this structure by its byte layout. A field added or
        // resized before one of these offsets stops the build here, before a caller's values can
        // be read from the wrong place.
        static_assert(offsetof(QORMSGBOXPARAMSVBA, inputType) == 24 && offsetof(QORMSGBOXPARAMSVBA, callback) == 80
                      && offsetof(QORMSGBOXPARAMSVBA, icon) == 104, "the macros' layout");
        QORMSGBOXPARAMSVBA params{};
        params.inputType = 2;
        BoxAnswer answer(QStringLiteral("&Không"));
        int32_t result = 0;
        EXPECT_EQ((fn<QORHRESULT(QORBSTR, uint32_t, QORBSTR, QORMSGBOXPARAMSVBA *, int32_t *)>("_MsgBoxParams")(
                      bstr("Bảy"), 4, bstr("Tám"), &params, &result)),
                  0);
        // Type 4 again, so the caption "&Không" has to come back as 7, with the input type taken
        // from the structure.
        EXPECT_EQ(result, 7);
        EXPECT_EQ(answer.title, QStringLiteral("Tám"));
    }
    {
        BoxAnswer answer;
        fn<void()>("ShowMe")();
        // Nothing is returned, so the only evidence is that a box came up and could be closed.
        EXPECT_TRUE(answer.answered);
    }
    EXPECT_EQ(fn<int32_t(QORVARIANT, uint32_t)>("ChangeMsgIcon")(QORVARIANT{}, 0), 0);
}

TEST_F(UtilExportsCalls, InputBoxPiecesAndWindowFinders)
{
    // A real window for the finders to find; it is shown, and its title is the one searched for
    // below.
    QWidget form;
    form.setWindowTitle(QStringLiteral("Nhập liệu"));
    form.resize(300, 200);
    form.show();
    QORVARIANT found{};
    EXPECT_EQ(fn<QORHRESULT(QORBSTR, QORBSTR, QORVARIANT *)>("_FindWindow")(bstr("QWidget"), bstr("Nhập liệu"), &found), 0);
    const uint32_t window = found.value.ulVal;
    // The handle is needed by everything that follows, so the test stops here without one.
    ASSERT_NE(window, 0u);

    // The Unicode edit made over a dialog, control 4904, its text set without its own handling.
    const QString start = QStringLiteral("Hà Nội");
    const uint32_t edit = fn<uint32_t(uint32_t, int32_t, int32_t, int32_t, int32_t, const uint16_t *)>("CreateEditUni")(
        window, 10, 10, 200, 30, reinterpret_cast<const uint16_t *>(start.utf16()));
    ASSERT_NE(edit, 0u);
    // The edit is a real QLineEdit placed under the form, so the test can read its text directly
    // and not through the library.
    auto *line = form.findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), start);
    const QString changed = QStringLiteral("Huế");
    // The control is addressed by its parent window and its number, 4904, and not by the handle
    // just returned.
    fn<int32_t(uint32_t, int32_t, const uint16_t *)>("SetCtrlTextW")(window, 4904,
                                                                       reinterpret_cast<const uint16_t *>(changed.utf16()));
    EXPECT_EQ(line->text(), changed);
    // The class name is spelt out as 16-bit units with a closing zero, the form the export reads.
    // A null title then matches on the class alone, and the handle must be that of the edit.
    const uint16_t editClass[] = {'E', 'd', 'i', 't', 0};
    EXPECT_EQ(fn<uint32_t(uint32_t, const uint16_t *, const uint16_t *)>("FindHwnd")(window, editClass, nullptr), edit);

    // A hook that caught no box hands back the empty text.
    QORINPUTBOXPARAMSVBA params{};
    // Started and stopped with no input box between, so there is no entered text to hand back.
    fn<void(QORINPUTBOXPARAMSVBA *, uint8_t, int16_t)>("StartHookInputBox")(&params, 2, -1);
    EXPECT_EQ(take(fn<QORVARIANT()>("StopHookInputBox")()), QString());

    // No office program and no taskbar run on this desktop: every finder answers 0.
    QORVARIANT none{};
    // The finders are grouped by their parameters, because every name in one loop is called
    // through the same function type; a name moved to another group would be called with the wrong
    // arguments.
    for (const char *name : {"GetHwndXLS", "GetHwndShellTraybar", "GetHwndTraybar", "GetHwndTrayIcon", "GetHwndTrayClock",
                             "GetHwndFml", "GetHwndMenubar"})
        EXPECT_EQ(fn<uint32_t()>(name)(), 0u) << name;
    for (const char *name : {"GetHwndXLS2", "GetHwndStatusXLS", "GetHwndStatusWord", "GetHwndStatusAccess",
                             "GetHwndStatusPPT", "GetHwndAppStatus"})
        EXPECT_EQ(fn<uint32_t(QORVARIANT)>(name)(none), 0u) << name;
    for (const char *name : {"GetHwndInEXCEL2", "GetHwndInWord", "GetHwndInAccess", "GetHwndInPPT", "GetHwndTaskPane"})
        EXPECT_EQ(fn<uint32_t(QORVARIANT, QORVARIANT)>(name)(none, textOf("Task Pane")), 0u) << name;
    EXPECT_EQ(fn<uint32_t(uint32_t, QORVARIANT, int32_t)>("GetHwndTaskPaneClient")(0, none, 12), 0u);
    EXPECT_EQ(fn<uint32_t(const char *, const char *, uint32_t)>("GetHwndInXLS")("EXCEL7", "", 0), 0u);
    EXPECT_EQ(fn<uint32_t(const char *, uint8_t)>("GetHwnd")("Nhập liệu", 0), 0u);   // not a user form
    EXPECT_EQ(fn<uint32_t(QORVARIANT, int32_t)>("GetHwndW")(textOf("Nhập liệu"), 0), 0u);
    // Holds a number of another type beforehand, so the checks on type and value prove that a
    // search without a match still writes its answer.
    QORVARIANT result = number(5);
    EXPECT_EQ(fn<QORHRESULT(QORVARIANT, int32_t, QORVARIANT *)>("_GetHwnd")(textOf("Không có"), 0, &result), 0);
    EXPECT_EQ(result.vt, QOR_VT_UI4);
    EXPECT_EQ(result.value.ulVal, 0u);
    // Selector 7 is its own answer.
    EXPECT_EQ(fn<QORHRESULT(QORVARIANT, int32_t, QORVARIANT *)>("_GetHwndWhenChoose")(none, 7, &result), 0);
    EXPECT_EQ(result.value.ulVal, 7u);
}

TEST_F(UtilExportsCalls, ServerSettingsConnectionsAndQueries)
{
    // The stored server: an empty server is kept as "(local)".
    fn<void(QORVARIANT, QORVARIANT, QORVARIANT, uint8_t, QORVARIANT)>("SetServer")(textOf(""), textOf("sa"), textOf("mật khẩu"), 0,
                                                                                 textOf("KhoHang"));
    // The settings are held by the library between calls, and each is read back through a getter
    // of its own.
    EXPECT_EQ(take(fn<QORVARIANT()>("GetServer")()), QStringLiteral("(local)"));
    EXPECT_EQ(take(fn<QORVARIANT()>("GetSvrUserID")()), QStringLiteral("sa"));
    EXPECT_EQ(take(fn<QORVARIANT()>("GetSvrPass")()), QStringLiteral("mật khẩu"));
    EXPECT_EQ(fn<uint8_t()>("IsAuthSvrWinNT")(), 0);
    // Switched on and then off, so both values are seen to be stored and the header setting is
    // left at 0 for the queries below.
    fn<void(uint8_t)>("SetExcelHDR")(1);
    EXPECT_EQ(fn<uint8_t()>("GetExcelHDR")(), 1);
    fn<void(uint8_t)>("SetExcelHDR")(0);
    EXPECT_EQ(fn<uint8_t()>("GetExcelHDR")(), 0);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kho hàng.xlsx"));
    {
        // Builds the source file in a scope of its own, so the workbook object is gone before the
        // library opens the file.
        office::Workbook made;
        office::Worksheet *s = made.addSheet(QStringLiteral("Hàng"));
        const QVariantList rows[] = {{QStringLiteral("Tên"), QStringLiteral("Số lượng")},
                                     {QStringLiteral("Bút"), 3.0},
                                     {QStringLiteral("Vở"), 10.0},
                                     {QStringLiteral("Thước"), 4.0}};
        // Sheet rows and columns count from 1, the array from 0.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 2; ++c)
                s->setValue(r + 1, c + 1, rows[r][c]);
        // The name covers the header and the three records, rows 1 to 4 and columns 1 to 2, and
        // serves as a table name in the queries.
        made.setName({QStringLiteral("DuLieu"), QStringLiteral("='Hàng'!R1C1:R4C2"), {}});
        made.addSheet(QStringLiteral("Báo cáo"));
        made.Save(path);
    }
    // Some exports take their path as UTF-8 bytes; the array is kept in a variable so that its
    // pointer stays valid through the calls.
    const QByteArray file = utf8(path);

    QOROBJECT *xls = fn<QOROBJECT *(QORVARIANT, uint8_t)>("GetConnXLS")(textOf(path), 0);
    ASSERT_NE(xls, nullptr);
    QORVARIANT connection{};
    connection.vt = QOR_VT_DISPATCH;
    // The variant takes over the one reference to the connection. Clearing it further down gives
    // that up, so xls is not released separately and must not be used afterwards.
    connection.value.pdispVal = xls;
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(
                  fn<const uint16_t *(const QORVARIANT *, int16_t)>("MyTypeName")(&connection, 0))),
              QStringLiteral("Connection"));
    int32_t code = 0;
    EXPECT_EQ(fn<uint8_t(QOROBJECT *, QORVARIANT, int32_t *)>("ObjectHasMethod")(xls, textOf("Open"), &code), 0);
    // The answer 0 alone would not say why; the code tells that the name is unknown, not that the
    // call itself failed.
    EXPECT_EQ(code, QORHRESULT(0x80020006));   // DISP_E_UNKNOWNNAME

    // The connection is passed by value but stays in use for the later queries; only the answer is
    // cleared after each one.
    QORVARIANT rs = fn<QORVARIANT(QORVARIANT, QORVARIANT, int32_t, int32_t, int32_t, uint8_t)>("GetRS")(
        textOf("SELECT Tên FROM DuLieu WHERE [Số lượng] > 3"), connection, 0, 4, 3, 0);
    ASSERT_EQ(rs.vt, QOR_VT_DISPATCH);
    EXPECT_EQ(fn<int32_t(QOROBJECT *)>("CountRecordsetRows")(rs.value.pdispVal), 2);   // Vở 10, Thước 4
    clear(&rs);
    // A statement the source refuses: an error value, or the failure through the Safecall form.
    rs = fn<QORVARIANT(QORVARIANT, QORVARIANT, int32_t, int32_t, int32_t, uint8_t)>("GetRS")(textOf("SELEC x"), connection, 0, 4,
                                                                                          3, 0);
    EXPECT_EQ(rs.vt, QOR_VT_ERROR);
    // Holds a number so that the failing call can be seen to reset it to empty.
    QORVARIANT out = number(1);
    EXPECT_NE((fn<QORHRESULT(QORVARIANT, QORVARIANT, int32_t, int32_t, int32_t, uint8_t, QORVARIANT *)>("GetRSSafecall")(
                  textOf("SELEC x"), connection, 0, 4, 3, 1, &out)),
              0);
    EXPECT_EQ(out.vt, QOR_VT_EMPTY);
    EXPECT_EQ((fn<QORHRESULT(QORVARIANT, QORVARIANT, int32_t, int32_t, int32_t, uint8_t, QORVARIANT *)>("GetRSSafecall")(
                  textOf("SELECT * FROM DuLieu"), connection, 0, 4, 3, 1, &out)),
              0);
    // All three records are counted, the header row not being one.
    EXPECT_EQ(fn<int32_t(QOROBJECT *)>("CountRecordsetRows")(out.value.pdispVal), 3);
    clear(&out);
    clear(&connection);

    // The other openers: a file source through each road, missing sources give none.
    QORVARIANT db = fn<QORVARIANT(QORVARIANT, QORVARIANT, uint8_t)>("GetConnDB")(textOf(path), QORVARIANT{}, 0);
    EXPECT_EQ(db.vt, QOR_VT_DISPATCH);
    clear(&db);
    // Each answer is cleared before the variable is used again, since the next call writes over it
    // and the reference would be lost.
    EXPECT_EQ((fn<QORHRESULT(QORVARIANT, QORVARIANT, uint8_t, QORVARIANT *)>("GetConnDBSafecall")(textOf(path), QORVARIANT{}, 0, &db)),
              0);
    EXPECT_EQ(db.vt, QOR_VT_DISPATCH);
    clear(&db);
    db = fn<QORVARIANT(QORVARIANT, uint8_t)>("GetConnDB3")(textOf(path), 0);
    EXPECT_EQ(db.vt, QOR_VT_DISPATCH);
    clear(&db);
    QOROBJECT *opened = nullptr;
    // Here the object comes back bare through a pointer, not in a variant, so it is given up with
    // QorObjectRelease.
    EXPECT_EQ((fn<int32_t(QORVARIANT, QOROBJECT **, QORVARIANT, uint8_t)>("GetConnDB2")(textOf(path), &opened, QORVARIANT{}, 0)), -1);
    ASSERT_NE(opened, nullptr);
    fn<void(QOROBJECT *)>("QorObjectRelease")(opened);
    const QString missing = dir.filePath(QStringLiteral("không có.mdb"));
    // A source that is not there answers null, with no object to release.
    EXPECT_EQ((fn<QOROBJECT *(QORVARIANT, QORVARIANT, uint8_t)>("GetConnMDB")(textOf(missing), QORVARIANT{}, 1)), nullptr);
    const QString noFolder = dir.filePath(QStringLiteral("không có"));
    EXPECT_EQ((fn<QOROBJECT *(const uint16_t *, uint8_t)>("GetConnDBF")(reinterpret_cast<const uint16_t *>(noFolder.utf16()), 0)),
              nullptr);
    // No server is expected on this port of the local machine, so the attempt should fail without
    // depending on a network.
    EXPECT_EQ((fn<QOROBJECT *(QORVARIANT, QORVARIANT, QORVARIANT, QORVARIANT, uint8_t, uint8_t)>("GetConnSQL")(
                  textOf("127.0.0.1:1"), textOf("x"), textOf("sa"), textOf(""), 0, 0)),
              nullptr);
    // No object is handed out: the library itself keeps the open database, and the matching close
    // takes no argument.
    EXPECT_EQ(fn<uint8_t(QORVARIANT, QORVARIANT)>("_OpenDatabase")(textOf(path), QORVARIANT{}), 1);
    fn<void()>("_CloseDatabase")();

    // Query results into a workbook, named; the target becomes the whole result.
    QOROBJECT *book = nullptr;
    // A second opening of the same file, now as a workbook to write into; the query still reads
    // the file by its path.
    ASSERT_EQ(fn<QORHRESULT(const char *, QOROBJECT **)>("QorWorkbookOpen")(file.constData(), &book), 0);
    QOROBJECT *target = nullptr;
    ASSERT_EQ(fn<QORHRESULT(QOROBJECT *, const char *, QOROBJECT **)>("QorWorkbookRange")(book, "'Báo cáo'!B2", &target), 0);
    // Answers the number of records, 3, without the header row. The pointer is passed by address
    // because the one-cell target B2 becomes the whole result, four rows by two columns, B2 to C5.
    EXPECT_EQ((fn<int32_t(QOROBJECT **, QORVARIANT, QORVARIANT, QORVARIANT, int16_t)>("RunSqlA")(
                  &target, textOf("SELECT Tên, [Số lượng] FROM DuLieu ORDER BY Tên"), QORVARIANT{}, textOf("KetQua"), -1)),
              3);
    QORBSTR address = nullptr;
    ASSERT_EQ(fn<QORHRESULT(QOROBJECT *, QORBSTR *)>("QorRangeAddress")(target, &address), 0);
    // A header row and three records.
    EXPECT_EQ(takeBstr(address), QStringLiteral("'[Kho hàng.xlsx]Báo cáo'!$B$2:$C$5"));
    QORVARIANT cell{};
    // Rows and columns count from the range's own corner: row 2, column 1 is cell B3, the first
    // record in sorted order.
    ASSERT_EQ(fn<QORHRESULT(QOROBJECT *, int32_t, int32_t, QORVARIANT *)>("QorRangeValue")(target, 2, 1, &cell), 0);
    EXPECT_EQ(take(cell), QStringLiteral("Bút"));
    QORBSTR refers = nullptr;
    ASSERT_EQ(fn<QORHRESULT(QOROBJECT *, const char *, const char *, QORBSTR *)>("QorWorkbookName")(book, "KetQua", "", &refers), 0);
    EXPECT_FALSE(takeBstr(refers).isEmpty());

    // Names: given to the workbook or a sheet, none with a blank, removed again.
    QORVARIANT owner{};
    owner.vt = QOR_VT_DISPATCH;
    // The variant stands for the workbook in the calls below and is cleared at the very end, which
    // gives the workbook up; until then book stays usable.
    owner.value.pdispVal = book;
    fn<void(QORVARIANT, QORVARIANT, QORVARIANT)>("CreateName")(owner, textOf("Vung"), textOf("'Hàng'!R1C1:R2C2"));
    fn<void(QORVARIANT, QORVARIANT, QORVARIANT)>("CreateName")(owner, textOf("Vung Hai"), textOf("'Hàng'!R1C1:R2C2"));
    // The result code is not looked at: a name that does not exist need only read as the empty
    // text, which the checks for absence rely on.
    const auto nameOf = [&](const char *name, const char *sheet) {
        QORBSTR r = nullptr;
        fn<QORHRESULT(QOROBJECT *, const char *, const char *, QORBSTR *)>("QorWorkbookName")(book, name, sheet, &r);
        return takeBstr(r);
    };
    // The reference was given without a leading "=" and is stored with one.
    EXPECT_EQ(nameOf("Vung", ""), QStringLiteral("='Hàng'!R1C1:R2C2"));
    EXPECT_EQ(nameOf("Vung Hai", ""), QString());
    // The export's name is spelt this way, and the string has to match it letter for letter.
    fn<void(QORVARIANT, QORVARIANT)>("DeleleName")(owner, textOf("Vung"));
    EXPECT_EQ(nameOf("Vung", ""), QString());
    QOROBJECT *sheet = nullptr;
    ASSERT_EQ(fn<QORHRESULT(QOROBJECT *, const char *, QOROBJECT **)>("QorWorkbookSheet")(book, "Hàng", &sheet), 0);
    QORVARIANT sheetOwner{};
    sheetOwner.vt = QOR_VT_DISPATCH;
    sheetOwner.value.pdispVal = sheet;
    // With a sheet as the owner the name belongs to that sheet, so it is looked up with the
    // sheet's name and not with the empty one.
    fn<void(QORVARIANT, QORVARIANT, QORVARIANT)>("CreateName")(sheetOwner, textOf("Rieng"), textOf("'Hàng'!R2C1"));
    EXPECT_EQ(nameOf("Rieng", "Hàng"), QStringLiteral("='Hàng'!R2C1"));
    clear(&sheetOwner);

    // One name for the table and one per column: the prefix "A" gives A_1, A_2.
    fn<void(QOROBJECT *, QORVARIANT, QORVARIANT, QORVARIANT, int16_t)>("CreateAutoNames")(target, QORVARIANT{}, textOf("A"),
                                                                                        QORVARIANT{}, 0);
    // The target has two columns, so the table's name and two numbered ones are expected.
    EXPECT_FALSE(nameOf("A", "").isEmpty());
    EXPECT_FALSE(nameOf("A_1", "").isEmpty());
    EXPECT_FALSE(nameOf("A_2", "").isEmpty());
    EXPECT_EQ(fn<uint8_t(QORVARIANT)>("StrIsExcelName")(textOf("Sheet1!A1:B2")), 1);
    EXPECT_EQ(fn<uint8_t(QORVARIANT)>("StrIsExcelName")(textOf("A1+B1=C1")), 0);

    // Saved and read back: the result is in the file.
    const QByteArray saved = utf8(dir.filePath(QStringLiteral("kết quả.xlsx")));
    ASSERT_EQ(fn<QORHRESULT(QOROBJECT *, const char *)>("QorWorkbookSave")(book, saved.constData()), 0);
    auto reread = office::Workbook::Open(QString::fromUtf8(saved));
    // Row 5, column 2 of the sheet is B5: the header is in B2, and Bút, Thước and Vở follow in B3
    // to B5.
    EXPECT_EQ(reread->sheet(QStringLiteral("Báo cáo"))->value(5, 2), QVariant(QStringLiteral("Vở")));
    fn<void(QOROBJECT *)>("QorObjectRelease")(target);

    // A kept query: bound to A1 of the report sheet and run again when the cell changes.
    QOROBJECT *limit = nullptr;
    ASSERT_EQ(fn<QORHRESULT(QOROBJECT *, const char *, QOROBJECT **)>("QorWorkbookRange")(book, "'Báo cáo'!A1", &limit), 0);
    // The limit must be in its cell before the query first runs, since the statement reads it from
    // there.
    ASSERT_EQ(fn<QORHRESULT(QOROBJECT *, int32_t, int32_t, QORVARIANT)>("QorRangeSetValue")(limit, 1, 1, number(5)), 0);
    QOROBJECT *kept = nullptr;
    ASSERT_EQ(fn<QORHRESULT(QOROBJECT *, const char *, QOROBJECT **)>("QorWorkbookRange")(book, "'Báo cáo'!E2", &kept), 0);
    // RANGE(...) stands for the value of the cell it names, so with 5 in A1 the condition reads as
    // more than 5. The table is the sheet itself, written as its name with a dollar sign.
    const QString sql = QStringLiteral("SELECT Tên FROM [Hàng$] WHERE [Số lượng] > RANGE(Báo cáo!A1) ORDER BY Tên");
    // Above 5: Vở (10) alone, under its header. (No box may come up: a box answered here fails.)
    BoxAnswer noBox;
    // The answer is 2 for one record and its header, whereas RunSqlA above answered 3 for three
    // records under a header.
    EXPECT_EQ((fn<int32_t(QOROBJECT **, QORVARIANT, QORVARIANT, QORVARIANT, int16_t, uint8_t)>("RunSqlW")(
                  &kept, textOf(sql), QORVARIANT{}, QORVARIANT{}, -1, 1)),
              2);
    // Reads the result by rows counted from its top cell, E2. A cell that holds no text reads as
    // empty, so the row below the last record can be checked in the same way.
    const auto keptCell = [&](int row) {
        QORVARIANT v{};
        fn<QORHRESULT(QOROBJECT *, int32_t, int32_t, QORVARIANT *)>("QorRangeValue")(kept, row, 1, &v);
        return v.vt == QOR_VT_BSTR ? take(v) : QString();
    };
    EXPECT_EQ(keptCell(2), QStringLiteral("Vở"));
    EXPECT_EQ(keptCell(3), QString());
    // Above 3: Thước (4) and Vở (10).
    ASSERT_EQ(fn<QORHRESULT(QOROBJECT *, int32_t, int32_t, QORVARIANT)>("QorRangeSetValue")(limit, 1, 1, number(3)), 0);
    // Nothing asks for the query to run again: writing 3 into the cell was enough, and the new
    // rows are in place by the time that call has returned.
    EXPECT_EQ(keptCell(2), QStringLiteral("Thước"));
    EXPECT_EQ(keptCell(3), QStringLiteral("Vở"));
    // Any modal box shown since noBox was created would have been closed by it and its label texts
    // kept, so a failure prints what the box said.
    EXPECT_FALSE(noBox.answered) << noBox.texts.join(u'|').toStdString();
    fn<void(QOROBJECT *)>("QorObjectRelease")(kept);
    fn<void(QOROBJECT *)>("QorObjectRelease")(limit);
    // The ranges are released first, then the workbook through the variant that holds it.
    clear(&owner);
}
