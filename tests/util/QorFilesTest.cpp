/*
 * Exercises the file helpers on real files: temporary names, deleting, questions about paths,
 * searching, folder pickers and program files. FilesFixture gives each test its own temporary
 * folder, and PickerFixture adds a scripted folder picker in place of a dialog. Many calls pass
 * backslashes or the wrong case on purpose, because the helpers must find files by Windows-style
 * names on a file system that tells case apart.
 */
#include "platform/core/QorError.h"
#include "platform/win/FileAttributes.h"
#include "platform/win/FolderPicker.h"
#include "util/QorFiles.h"
#include "util/QorFilesBrowse.h"
#include "util/QorFilesDelete.h"
#include "util/QorFilesRelPath.h"
#include "util/QorFilesShell.h"
#include "util/QorFilesTemp.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sched.h>
#include <unistd.h>
#include <utime.h>

namespace {

// A private folder with helpers to lay out files in it.
class FilesFixture : public ::testing::Test
{
protected:
    // Joins with a plain slash; the file need not exist, so tests also use this for names that
    // must be missing.
    QString path(const QString &relative) const { return m_dir.path() + u'/' + relative; }

    // Creates the parent folders first, because QFile does not. The file is closed when f leaves
    // scope, so its content is on disk before the caller uses the path.
    QString makeFile(const QString &relative, const QByteArray &content = QByteArray()) const
    {
        const QString full = path(relative);
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return full;
    }

    QString makeFolder(const QString &relative) const
    {
        const QString full = path(relative);
        QDir().mkpath(full);
        return full;
    }

    // Takes a copy, as QString::replace changes the text in place.
    static QString backslashed(QString p) { return p.replace(u'/', u'\\'); }

    // Removed with its content when the fixture is destroyed. GoogleTest makes a new fixture for
    // each test, so no files carry over between them.
    QTemporaryDir m_dir;
};

TEST_F(FilesFixture, TemporaryFiles)
{
    const QString plain = GetFileTemp(QString());
    EXPECT_TRUE(plain.startsWith(GetPathTemp()));
    EXPECT_TRUE(plain.endsWith(QLatin1String(".tmp")));
    EXPECT_TRUE(QFileInfo::exists(plain));
    QFile::remove(plain);
    EXPECT_TRUE(GetPathTemp().endsWith(u'/'));
    EXPECT_EQ(GetTempFolder(), GetPathTemp());

    // The extension may come with or without its dot and must give the same ending, not "..png".
    for (const QString &extension : {QStringLiteral("png"), QStringLiteral(".png")}) {
        const QString picture = GetFileTemp(extension);
        EXPECT_TRUE(picture.endsWith(QLatin1String(".png"))) << picture.toStdString();
        EXPECT_TRUE(QFileInfo::exists(picture));
        // The .png name must not leave behind an empty .tmp file of the same base name.
        EXPECT_FALSE(QFileInfo::exists(picture.chopped(4) + QStringLiteral(".tmp")));
        QFile::remove(picture);

        const QString card = CreateTempFile(m_dir.path(), extension, QStringLiteral("~"));
        EXPECT_EQ(QFileInfo(card).path(), m_dir.path());
        EXPECT_TRUE(QFileInfo(card).fileName().startsWith(u'~'));
        EXPECT_TRUE(card.endsWith(QLatin1String(".png")));
        EXPECT_TRUE(QFileInfo(card).isFile());
    }
    // Both rounds asked for the same folder, prefix and ending, so two files show that the second
    // call did not reuse the first name.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2);   // no name taken twice
    EXPECT_EQ(CreateTempFile(path(QStringLiteral("missing")), QStringLiteral("png"), QStringLiteral("~")),
              QString());
    EXPECT_EQ(ResourceToTempFile(QStringLiteral("RCDATA_1")), QString());
}

// Surrounds the tree with things that must survive: a folder reached by a link from inside, and a
// file whose name begins with the tree's name.
TEST_F(FilesFixture, DelTreeRemovesExactlyTheTreeItWasGiven)
{
    makeFile(QStringLiteral("tree/a.txt"), "a");
    makeFile(QStringLiteral("tree/Sub/deep/b.txt"), "b");
    const QString outside = makeFile(QStringLiteral("outside/keep.txt"), "keep");
    const QString sibling = makeFile(QStringLiteral("tree-sibling.txt"), "s");
    // A link inside the tree to a folder outside it: the link goes, the folder stays.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("tree/Sub/link"))));

    EXPECT_TRUE(DelTree(backslashed(path(QStringLiteral("TREE")))));   // "\" and any case
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("tree"))));
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo::exists(sibling));
    // A folder that is already gone counts as a failure, not as a success with nothing to do.
    EXPECT_FALSE(DelTree(path(QStringLiteral("tree"))));                // nothing left to delete

    EXPECT_TRUE(DeleteFolderTree(sibling));                              // a single file
    EXPECT_FALSE(QFileInfo::exists(sibling));
}

// Deleting with no name, the root or the home folder deletes nothing. The calls run in a child
// process whose root folder is this test's private folder, so that a wrong answer could only
// ever reach that folder, whose files the child then looks for.
TEST_F(FilesFixture, DeletesRefuseNoNameTheRootAndHome)
{
    makeFile(QStringLiteral("marker"), "m");
    makeFile(QStringLiteral("home/documents/letter.txt"), "l");
    const QByteArray jail = QFile::encodeName(m_dir.path());
    auto refusesEverything = [&jail] {
        // A new user namespace lets an ordinary user call chroot. The chdir matters as well:
        // without it the working folder would still lie outside the new root, and "." would point
        // there.
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || chroot(jail.constData()) != 0 || chdir("/") != 0)
            std::_Exit(77);   // no private root on this system: nothing is tried
        // Inside the jail the home folder is /home, the one laid out above.
        qputenv("HOME", "/home");
        bool refused = true;
        // The names are nothing, blanks, and the root and home in several spellings; "/home/.."
        // and "." both lead to the root here.
        for (const char *name : {"", "  ", "/", "\\", ".", "/home/..", "/home", "\\home\\"}) {
            const QString path = QString::fromLatin1(name);
            // Once one call has answered wrongly, the && chain makes no further delete calls.
            refused = refused && !DelTree(path) && !DeleteFolderTree(path) && DeleteAllFiles(path) == 0;
        }
        // Refusing is not enough: both files must still be there, seen from inside the new root.
        const bool kept = access("/marker", F_OK) == 0 && access("/home/documents/letter.txt", F_OK) == 0;
        // Leaves at once without running exit handlers, which belong to the parent's copy of the
        // program.
        std::_Exit(refused && kept ? 0 : 1);
    };
    // EXPECT_EXIT runs the lambda in a child process, so the chroot never touches the test program
    // itself. Status 77 is accepted too, for systems that allow no private root.
    EXPECT_EXIT(refusesEverything(),
                [](int status) { return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 77); },
                "");
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("marker"))));
}

TEST_F(FilesFixture, DeleteAllFilesLeavesHiddenSystemAndSubFolders)
{
    for (const char *name : {"a.txt", "b.dat", "c"})
        makeFile(QString::fromLatin1(name));
    const QString hidden = makeFile(QStringLiteral(".hidden"));
    const QString inSub = makeFile(QStringLiteral("sub/inner.txt"));
    const QString system = makeFile(QStringLiteral("system.sys"));
    // Setting the system attribute may fail on some file systems. The result decides below whether
    // system.sys is expected to survive.
    const bool attributesKept = win::SetFileAttributes(system, win::FILE_ATTRIBUTE_SYSTEM);
    ASSERT_TRUE(QFile::link(path(QStringLiteral("sub")), path(QStringLiteral("link-to-sub"))));

    // The three plain files are deleted, and system.sys becomes the fourth when it could not be
    // marked. The hidden file, the sub-folder and the link to it are not counted.
    EXPECT_EQ(DeleteAllFiles(backslashed(m_dir.path())), attributesKept ? 3 : 4);
    EXPECT_TRUE(QFileInfo::exists(hidden));
    EXPECT_TRUE(QFileInfo::exists(inSub));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("link-to-sub"))).isSymLink());
    if (attributesKept)
        EXPECT_TRUE(QFileInfo::exists(system));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("a.txt"))));
}

TEST_F(FilesFixture, QuestionsAboutFilesAndFolders)
{
    const QString file = makeFile(QStringLiteral("Data/Book.xls"), "12345");
    const QString folder = path(QStringLiteral("Data"));
    // A link to a target that does not exist. Followed, it is no file; with false as the second
    // argument FileExists looks at the link itself and finds it.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("nowhere")), path(QStringLiteral("broken"))));
    const QString broken = path(QStringLiteral("broken"));

    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(backslashed(path(QStringLiteral("data/BOOK.XLS")))));
    EXPECT_FALSE(FileExists(folder));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_FALSE(FileExists(broken));
    EXPECT_TRUE(FileExists(broken, false));
    EXPECT_TRUE(DirectoryExists(folder));
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_FALSE(DirectoryExists(QString()));
    EXPECT_TRUE(IsDirectory(folder));
    EXPECT_FALSE(IsDirectory(file));
    EXPECT_FALSE(IsDirectory(path(QStringLiteral("missing"))));

    EXPECT_FALSE(IsDirectoryEmpty(path(QStringLiteral("missing"))));
    EXPECT_TRUE(IsDirectoryEmpty(makeFolder(QStringLiteral("empty"))));
    makeFile(QStringLiteral("onlyhidden/.x"));
    // Hidden files count: a folder holding only .x is not empty.
    EXPECT_FALSE(IsDirectoryEmpty(path(QStringLiteral("onlyhidden"))));

    EXPECT_TRUE(ForceDirectories(backslashed(path(QStringLiteral("new\\a\\b")))));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("new/a/b"))).isDir());
    // An empty name raises instead of returning false.
    EXPECT_THROW(ForceDirectories(QString()), qor::Error);

    // The answer is the path as spelled on disk, not as typed; a missing file gives an empty text.
    EXPECT_EQ(GetShortPath(backslashed(path(QStringLiteral("DATA/book.xls")))), file);
    EXPECT_EQ(GetShortPath(path(QStringLiteral("missing"))), QString());
    EXPECT_EQ(GetSystemFolder(), QStringLiteral("/usr/bin/"));
}

TEST_F(FilesFixture, SizesAndDates)
{
    makeFile(QStringLiteral("empty.bin"));
    makeFile(QStringLiteral("b.bin"), "12345");
    makeFile(QStringLiteral("a.bin"), "123");
    EXPECT_EQ(GetFileSizeByName(path(QStringLiteral("missing"))), -1);
    EXPECT_EQ(GetFileSizeByName(QString()), -1);
    EXPECT_EQ(GetFileSizeByName(path(QStringLiteral("empty.bin"))), 0);
    EXPECT_EQ(GetFileSizeByName(path(QStringLiteral("B.BIN"))), 5);
    // The pattern matches a.bin and b.bin but not empty.bin, because ? stands for one character.
    // The size 3 is that of a.bin.
    EXPECT_EQ(GetFileSizeByName(path(QStringLiteral("?.bin"))), 3);   // the first in name order
    EXPECT_EQ(GetFileSizeByName(path(QStringLiteral("*.none"))), -1);

    // A file over 4 GB (sparse: takes no room) gives its whole size.
    QFile big(path(QStringLiteral("big.bin")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    const qint64 fiveGiB = 5LL * 1024 * 1024 * 1024;
    // The check is skipped where the file system refuses so large a file.
    if (big.resize(fiveGiB))
        EXPECT_EQ(GetFileSizeByName(big.fileName()), fiveGiB);
    big.close();

    // The odd second is deliberate: GetFileDateTime answers in steps of two seconds, rounded down,
    // so 31 must come back as 30.
    const QDateTime written(QDate(2023, 6, 15), QTime(10, 20, 31));
    utimbuf times{written.toSecsSinceEpoch(), written.toSecsSinceEpoch()};
    ASSERT_EQ(utime(QFile::encodeName(path(QStringLiteral("a.bin"))).constData(), &times), 0);
    EXPECT_EQ(GetFileDateTime(path(QStringLiteral("a.bin"))), QDateTime(QDate(2023, 6, 15), QTime(10, 20, 30)));
    // A missing file gives day zero, 30 December 1899 at midnight, not an invalid date-time.
    EXPECT_EQ(GetFileDateTime(path(QStringLiteral("missing"))), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
}

TEST_F(FilesFixture, FindFileByExt)
{
    const QString list = QStringLiteral(".xls;.xlsx");
    makeFile(QStringLiteral("top/b.XLS"));
    makeFile(QStringLiteral("top/noext"));
    makeFile(QStringLiteral("top/trailing."));
    makeFile(QStringLiteral("top/sub/c.xls"));
    // Extensions are compared with their case, so b.XLS does not match .xls; names with no
    // extension or with a bare dot at the end do not match either. The sub-folder holds a match
    // but is not searched here.
    EXPECT_EQ(FindFileByExt(path(QStringLiteral("top")), list, false), QString());   // case differs
    EXPECT_EQ(FindFileByExt(path(QStringLiteral("top")), list, true), path(QStringLiteral("top/sub/c.xls")));

    const QString own = makeFile(QStringLiteral("top/a.xlsx"));
    // Now both top/a.xlsx and top/sub/c.xls match, and the file in the folder itself wins.
    EXPECT_EQ(FindFileByExt(backslashed(path(QStringLiteral("top"))), list, true), own);   // own files first

    // Hidden sub-folders and links to folders are not searched; a link back up would never end.
    makeFile(QStringLiteral("other/.hidden/d.xls"));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("other")), path(QStringLiteral("other/loop"))));
    EXPECT_EQ(FindFileByExt(path(QStringLiteral("other")), list, true), QString());
    EXPECT_EQ(FindFileByExt(path(QStringLiteral("missing")), list, true), QString());
}

struct RelCase
{
    const char *base;
    const char *path;
    const char *expected;
};

TEST(FilesRelPathTest, ResolveRelPath)
{
    // Joining puts exactly one slash between base and path, whichever side brought a separator,
    // and turns backslashes round. "book.xls" stays as it is because its dot is the fifth
    // character, while "reportfile" has none and is joined to the base.
    const RelCase cases[] = {
        {"C:\\prog\\", "reports\\r1.xls", "C:/prog/reports/r1.xls"},
        {"C:\\prog", "\\reports\\r1.xls", "C:/prog/reports/r1.xls"},
        {"\\\\srv\\share", "reportfile", "//srv/share/reportfile"},   // the network base kept whole
        {"/opt/qor/", "reports\\r1.xlsm", "/opt/qor/reports/r1.xlsm"},
        {"", "reports\\x", "reports/x"},
        // Unchanged: network paths, drive paths, addresses, a "." in the first five characters,
        // absolute paths.
        {"C:\\prog", "\\\\srv\\a.xls", "\\\\srv\\a.xls"},
        {"C:\\prog", "C:\\a\\b.xls", "C:/a/b.xls"},
        {"C:\\prog", "http://h/x", "http://h/x"},
        {"C:\\prog", "book.xls", "book.xls"},
        {"C:\\prog", "..\\x.xls", "..\\x.xls"},
        {"/opt/qor", "/srv/r.xlsm", "/srv/r.xlsm"},
    };
    for (const RelCase &c : cases)
        EXPECT_EQ(ResolveRelPath(QString::fromLatin1(c.base), QString::fromLatin1(c.path)),
                  QString::fromLatin1(c.expected))
            << c.base << " + " << c.path;
    // A dot among the first five characters is enough to pass as an address, as in "a.b".
    for (const char *address : {"www.x", "http", "ftp://a", "localhost:80", "a.b"})
        EXPECT_TRUE(IsUrlText(QString::fromLatin1(address))) << address;
    for (const char *path : {"C:\\data\\file.xls", "reports\\x", "HTTP://x", ""})
        EXPECT_FALSE(IsUrlText(QString::fromLatin1(path))) << path;
}

TEST_F(FilesFixture, AppDataSubFolder)
{
    // Kept so that the variable can be put back at the end. The checks in between are EXPECTs,
    // which do not leave the test early, so the restoring code is reached.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
    EXPECT_EQ(GetAppDataSubFolder(QStringLiteral("qorvelmar\\host\\12")), path(QStringLiteral("qorvelmar/host/12")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("qorvelmar/host/12"))).isDir());
    // A name that climbs out of the configuration folder is refused with an empty text.
    EXPECT_EQ(GetAppDataSubFolder(QStringLiteral("..\\..\\escape")), QString());
    // A null value means the variable was not set at all; setting it to an empty text would not be
    // the same.
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

// Answers the pickers with a scripted choice and records what they were asked.
class PickerFixture : public FilesFixture
{
protected:
    void SetUp() override
    {
        // A successful BrowseForFolder changes the working folder of the whole process, so the old
        // one is remembered for TearDown.
        m_previousFolder = QDir::currentPath();
        // The picker captures this fixture, so it must not outlive it; TearDown takes it out
        // again.
        win::SetFolderPicker([this](const win::FolderPickerRequest &request) -> std::optional<QString> {
            m_request = request;
            return m_answer;
        });
    }
    void TearDown() override
    {
        win::SetFolderPicker({});
        // Also leaves the temporary folder before m_dir removes it.
        QDir::setCurrent(m_previousFolder);
    }

    // What the next picker call returns; std::nullopt plays the user cancelling.
    std::optional<QString> m_answer;
    win::FolderPickerRequest m_request;
    QString m_previousFolder;
};

TEST_F(PickerFixture, BrowseForFolder)
{
    QString folder = QStringLiteral("as before");
    m_answer = std::nullopt;
    // Cancelling leaves both the folder argument and the working folder untouched. The picker is
    // told to start in the working folder.
    EXPECT_FALSE(BrowseForFolder(QStringLiteral("Chọn thư mục"), folder, nullptr, false));
    EXPECT_EQ(folder, QStringLiteral("as before"));
    EXPECT_EQ(QDir::currentPath(), m_previousFolder);
    EXPECT_EQ(m_request.title, QStringLiteral("Chọn thư mục"));
    EXPECT_EQ(m_request.startFolder, m_previousFolder);
    EXPECT_FALSE(m_request.newFolderButton);

    m_answer = m_dir.path();
    EXPECT_TRUE(BrowseForFolder(QStringLiteral("t"), folder, nullptr, true));
    EXPECT_EQ(folder, m_dir.path());
    // Compared in canonical form, since the system reports the working folder with symbolic links
    // resolved.
    EXPECT_EQ(QDir::currentPath(), QDir(m_dir.path()).canonicalPath());
    EXPECT_TRUE(m_request.newFolderButton);
}

TEST_F(PickerFixture, BrowseForFolderEx)
{
    TBrowseFolderParams params;
    params.caption = QStringLiteral("Sao lưu");
    params.okCaption = QStringLiteral("Đồng ý");
    params.cancelCaption = 5;   // not a text: not used
    params.statusText = QStringLiteral("Thư mục sao lưu");
    params.newFolderCaption = QStringLiteral("Tạo thư mục");
    params.newFolderButton = false;
    params.checkSelection = true;
    params.callback = [](const QString &folder) { return folder.endsWith(QLatin1String("ok")); };
    params.folder = QStringLiteral("unchanged");

    m_answer = path(QStringLiteral("ok"));
    // Success is reported as the length of the chosen path, and 0 means that nothing was taken.
    EXPECT_EQ(BrowseForFolderEx(params), int(m_answer->size()));
    EXPECT_EQ(params.folder.toString(), *m_answer);
    EXPECT_EQ(m_request.caption, QStringLiteral("Sao lưu"));
    EXPECT_EQ(m_request.okCaption, QStringLiteral("Đồng ý"));
    EXPECT_EQ(m_request.cancelCaption, QString());
    EXPECT_FALSE(m_request.newFolderButton);
    EXPECT_EQ(m_request.newFolderCaption, QStringLiteral("Tạo thư mục"));
    EXPECT_EQ(m_request.statusText, std::optional<QString>(QStringLiteral("Thư mục sao lưu")));
    EXPECT_TRUE(m_request.showSelectedPath);
    ASSERT_TRUE(m_request.acceptSelection);
    // The request carries the caller's callback, so a dialog can ask about each folder as it is
    // selected.
    EXPECT_TRUE(m_request.acceptSelection(QStringLiteral("/x/ok")));
    EXPECT_FALSE(m_request.acceptSelection(QStringLiteral("/x/no")));
    EXPECT_FALSE(m_request.acceptSelection(QString()));

    // A folder the callback refuses is not taken, however it was chosen.
    params.folder = QStringLiteral("unchanged");
    m_answer = path(QStringLiteral("no"));
    // The scripted picker never asks acceptSelection, so this refusal comes from a check made
    // after the picker has answered.
    EXPECT_EQ(BrowseForFolderEx(params), 0);
    EXPECT_EQ(params.folder.toString(), QStringLiteral("unchanged"));

    // Explicit flags decide the new-folder button and the status line; without check selection
    // there is no check and the instruction text keeps the title.
    params.flags = BIF_NEWDIALOGSTYLE;
    params.checkSelection = false;
    // The answer still ends in "no", but with checkSelection off the callback is not consulted and
    // the folder is taken.
    EXPECT_GT(BrowseForFolderEx(params), 0);
    // The flag wins over newFolderButton, which is still false.
    EXPECT_TRUE(m_request.newFolderButton);
    EXPECT_FALSE(m_request.statusText.has_value());
    EXPECT_FALSE(m_request.acceptSelection);
    EXPECT_FALSE(m_request.showSelectedPath);
    m_answer = std::nullopt;
    EXPECT_EQ(BrowseForFolderEx(params), 0);
}

TEST_F(FilesFixture, ProgramsOnDiskAndRunning)
{
    const QString self = QCoreApplication::applicationFilePath();
    // This test program is running, so at least one process must be found; others of the same name
    // may be running too.
    EXPECT_GE(CountFileInProcess(self), 1);
    // Only the file name counts, whatever its case: the folder C:\bin does not exist here.
    EXPECT_GE(CountFileInProcess(QStringLiteral("C:\\bin\\") + QFileInfo(self).fileName().toUpper()), 1);
    EXPECT_EQ(CountFileInProcess(QStringLiteral("no-such-program-h10.exe")), 0);

    // Builds just enough of a Windows program for ExeIs64: the MZ mark, the offset of the PE
    // header at 0x3C in little-endian order, then the PE signature followed by the machine type.
    // With peOffset 0x80 the file is 128 + 24 = 152 bytes long, room for the signature and the
    // 20-byte file header.
    auto peFile = [this](const QString &name, quint16 machine, int peOffset) {
        QByteArray bytes(peOffset + 24, '\0');
        bytes[0] = 'M';
        bytes[1] = 'Z';
        bytes[0x3C] = char(peOffset & 0xFF);
        bytes[0x3D] = char(peOffset >> 8);
        bytes.replace(peOffset, 4, QByteArray("PE\0\0", 4));
        bytes[peOffset + 4] = char(machine & 0xFF);
        bytes[peOffset + 5] = char(machine >> 8);
        return makeFile(name, bytes);
    };
    EXPECT_TRUE(ExeIs64(peFile(QStringLiteral("x64.exe"), 0x8664, 0x80)));
    EXPECT_FALSE(ExeIs64(peFile(QStringLiteral("x86.exe"), 0x014C, 0x80)));
    // The file is 64 bytes long and the two 0xFF bytes fall at 0x3E and 0x3F, the upper half of
    // the header offset. The offset then points far outside the file, and the answer must be
    // false.
    EXPECT_FALSE(ExeIs64(makeFile(QStringLiteral("cut.exe"), QByteArray("MZ") + QByteArray(60, '\0') + "\xFF\xFF")));
    EXPECT_FALSE(ExeIs64(self));   // not a Windows program
    EXPECT_FALSE(ExeIs64(path(QStringLiteral("missing.exe"))));
}

} // namespace
