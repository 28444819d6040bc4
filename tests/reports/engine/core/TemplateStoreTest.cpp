// Templates a user designs: saved into the user's own folder and read from there before the
// program's, so that copying the program's templates again (a build, an update) never reaches
// them, and the build itself never writes over a template changed in the program's folder. A save
// that cannot be written whole, or that would go through a link, leaves the template and its
// backup as they were and says why.
#include "reports/engine/core/TemplateStore.h"

#include "platform/core/QorError.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportQRObjects.h"
#include "reports/engine/core/ReportTemplateWriter.h"
#include "shell/QorSessionInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// A template whose title memo says title.
QByteArray TitledTemplate(const QString &title)
{
    return QStringLiteral(R"(<QorReport version="1">
  <Page name="Page1" width="210" height="297" margins="10,10,10,10">
    <Band kind="ReportTitle" name="ReportTitle1" height="40">
      <Memo name="lbTitle" x="0" y="0" w="300" h="20" size="12">%1</Memo>
    </Band>
  </Page>
</QorReport>
)")
        .arg(title)
        .toUtf8();
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QString TitleOf(const rpt::Report &report)
{
    const rpt::MemoView *memo = report.FindMemo(QStringLiteral("lbTitle"));
    return memo ? memo->text : QString();
}

// The build's copy of the shipped templates, run as the build runs it; its messages.
QString CopyShipped(const QString &source, const QString &target)
{
    QProcess cmake;
    cmake.start(QStringLiteral(QOR_CMAKE_COMMAND),
                {QStringLiteral("-DSOURCE=") + source, QStringLiteral("-DTARGET=") + target, QStringLiteral("-P"),
                 QStringLiteral(QOR_COPY_TEMPLATES_SCRIPT)});
    EXPECT_TRUE(cmake.waitForFinished(60000));
    EXPECT_EQ(cmake.exitCode(), 0) << cmake.readAllStandardError().toStdString();
    return QString::fromUtf8(cmake.readAllStandardOutput());
}

// A template whose one picture, "Logo", shows the file named file.
QByteArray PictureTemplate(const QString &file)
{
    QByteArray bytes = TitledTemplate(QStringLiteral("PHIẾU THU"));
    bytes.replace("</Band>", QStringLiteral("  <Picture name=\"Logo\" x=\"0\" y=\"20\" w=\"10\" h=\"10\" file=\"%1\"/>\n    </Band>")
                                 .arg(file)
                                 .toUtf8());
    return bytes;
}

// What the report's picture prints: its colour ("#rrggbb"), nothing, or the report's refusal.
QString PrintedPicture(rpt::Report &report)
{
    try {
        report.PrepareReport();
    } catch (const qor::Error &e) {
        return e.text();
    }
    for (const rpt::PreparedItem &item : report.Prepared().pages.value(0).items)
        if (item.kind == rpt::PreparedItem::Kind::Picture)
            return item.image.pixelColor(0, 0).name();
    return {};
}

// A program folder holding its shipped "reports" folder, and the user's own folder.
class TemplateStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        program = dir.filePath(QStringLiteral("program"));
        user = dir.filePath(QStringLiteral("user"));
        shippedFolder = dir.filePath(QStringLiteral("source"));
        shipped = program + QStringLiteral("/reports/PHIEUTHU.fr3");
        ownCopy = user + QStringLiteral("/reports/PHIEUTHU.fr3");
        WriteAll(shippedFolder + QStringLiteral("/PHIEUTHU.fr3"), TitledTemplate(QStringLiteral("PHIẾU THU")));
        CopyShipped(shippedFolder, program + QStringLiteral("/reports"));
        savedProgramFolder = SessionInfo[ProgramFolder];
        savedUserFolder = rpt::UserTemplateFolder();
        SessionInfo[ProgramFolder] = program + u'/';
        rpt::SetUserTemplateFolder(user);
    }

    void TearDown() override
    {
        SessionInfo[ProgramFolder] = savedProgramFolder;
        rpt::SetUserTemplateFolder(savedUserFolder);
    }

    // The template as a report names it, read, its title changed and saved as the designer saves.
    void SaveWithTitle(const QString &name, const QString &title)
    {
        rpt::Report report;
        report.LoadFromFile(name);
        report.FindMemo(QStringLiteral("lbTitle"))->text = title;
        rpt::SaveTemplate(report, name);
    }

    // The entries of the user's folder but the template and its backup: what a save left behind.
    QStringList Leftovers() const
    {
        QStringList names = QDir(user + QStringLiteral("/reports"))
                                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("PHIEUTHU.fr3"));
        names.removeAll(QStringLiteral("PHIEUTHU.fr3.bak"));
        return names;
    }

    QTemporaryDir dir;
    QString program, user, shippedFolder, shipped, ownCopy;
    QVariant savedProgramFolder;
    QString savedUserFolder;
};

// Sets the soft limit of the size of files this process writes, and puts the old one back.
class FileSizeCap
{
public:
    explicit FileSizeCap(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit capped = m_old;
        capped.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~FileSizeCap() { ::setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

} // namespace

TEST_F(TemplateStoreTest, ADesignIsSavedInTheUsersFolderAndStillReadAfterTheShippedOnesAreCopiedAgain)
{
    // The name as a report definition stores it: another letter case, "\" for "/".
    const QString name = program + QStringLiteral("/Reports\\phieuthu.fr3");
    SaveWithTitle(name, QStringLiteral("PHIẾU THU ĐÃ SỬA"));
    EXPECT_EQ(ReadAll(shipped), TitledTemplate(QStringLiteral("PHIẾU THU"))) << "the program's template is not touched";
    // The user's copy takes the program's file name; the file read before the save is its backup.
    ASSERT_TRUE(QFileInfo(ownCopy).isFile());
    EXPECT_EQ(ReadAll(rpt::TemplateBackupPath(ownCopy)), TitledTemplate(QStringLiteral("PHIẾU THU")));
    EXPECT_EQ(rpt::TemplateFileToRead(name), ownCopy);

    // An update: the build copies a new version of the program's template over the program's.
    WriteAll(shippedFolder + QStringLiteral("/PHIEUTHU.fr3"), TitledTemplate(QStringLiteral("PHIẾU THU MỚI")));
    CopyShipped(shippedFolder, program + QStringLiteral("/reports"));
    ASSERT_EQ(ReadAll(shipped), TitledTemplate(QStringLiteral("PHIẾU THU MỚI")));
    rpt::Report again;
    again.LoadFromFile(name);
    EXPECT_EQ(TitleOf(again), QStringLiteral("PHIẾU THU ĐÃ SỬA"));
    // The template's folder stays the program's (pictures: see the test below).
    EXPECT_EQ(again.Folder(), program + QStringLiteral("/reports"));

    // A second save keeps the first design as the backup.
    SaveWithTitle(name, QStringLiteral("LẦN HAI"));
    rpt::Report first;
    first.LoadFromText(QString::fromUtf8(ReadAll(rpt::TemplateBackupPath(ownCopy))));
    EXPECT_EQ(TitleOf(first), QStringLiteral("PHIẾU THU ĐÃ SỬA"));

    // Without the user's copy the program's own is read again.
    ASSERT_TRUE(QFile::remove(ownCopy));
    rpt::Report shippedAgain;
    shippedAgain.LoadFromFile(name);
    EXPECT_EQ(TitleOf(shippedAgain), QStringLiteral("PHIẾU THU MỚI"));
}

TEST_F(TemplateStoreTest, ATemplateOutsideTheProgramFolderIsSavedWhereItIs)
{
    const QString elsewhere = dir.filePath(QStringLiteral("mine/RIENG.fr3"));
    WriteAll(elsewhere, TitledTemplate(QStringLiteral("RIÊNG")));
    SaveWithTitle(elsewhere, QStringLiteral("RIÊNG ĐÃ SỬA"));
    rpt::Report again;
    again.LoadFromFile(elsewhere);
    EXPECT_EQ(TitleOf(again), QStringLiteral("RIÊNG ĐÃ SỬA"));
    EXPECT_EQ(ReadAll(rpt::TemplateBackupPath(elsewhere)), TitledTemplate(QStringLiteral("RIÊNG")));
    EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("/mine")));
}

// The QR code editors save the template as the designer does: into the user's copy.
TEST_F(TemplateStoreTest, TheQRCodeEditorsSaveIntoTheUsersCopy)
{
    QByteArray withCode = TitledTemplate(QStringLiteral("PHIẾU THU"));
    withCode.replace("</Band>", "  <QRCode name=\"QR1\" x=\"0\" y=\"20\" w=\"80\" h=\"80\" Text.Text=\"mã\"/>\n    </Band>");
    WriteAll(shippedFolder + QStringLiteral("/PHIEUTHU.fr3"), withCode);
    CopyShipped(shippedFolder, program + QStringLiteral("/reports"));
    rpt::Report report;
    report.LoadFromFile(shipped);
    const std::vector<rpt::QRCodeView *> codes = rpt::QRObjects(report);
    ASSERT_EQ(codes.size(), 1u);
    codes.front()->format.SetRoundCorner(4);
    rpt::SaveQRObjects(report, shipped);
    EXPECT_EQ(ReadAll(shipped), withCode);
    EXPECT_EQ(ReadAll(rpt::TemplateBackupPath(ownCopy)), withCode);
    rpt::Report again;
    again.LoadFromFile(shipped);
    ASSERT_EQ(rpt::QRObjects(again).size(), 1u);
    EXPECT_EQ(rpt::QRObjects(again).front()->format.RoundCorner(), 4);
}

// The build copies the shipped templates again, but never over one changed in the program's folder:
// one it changed since its last copy (it keeps a record), or one the designer saved there before
// templates were kept apart (its backup stands beside it).
TEST_F(TemplateStoreTest, TheBuildNeverWritesOverATemplateChangedInTheProgramFolder)
{
    const QString target = program + QStringLiteral("/reports");
    const QString other = QStringLiteral("/PHIEUCHI.fr3");
    WriteAll(shippedFolder + other, TitledTemplate(QStringLiteral("PHIẾU CHI")));
    CopyShipped(shippedFolder, target);
    const QByteArray changed = TitledTemplate(QStringLiteral("SỬA TẠI CHỖ"));
    WriteAll(shipped, changed);
    WriteAll(shippedFolder + QStringLiteral("/PHIEUTHU.fr3"), TitledTemplate(QStringLiteral("PHIẾU THU MỚI")));
    WriteAll(shippedFolder + other, TitledTemplate(QStringLiteral("PHIẾU CHI MỚI")));
    const QString said = CopyShipped(shippedFolder, target);
    EXPECT_EQ(ReadAll(shipped), changed);
    EXPECT_TRUE(said.contains(shipped)) << said.toStdString();
    EXPECT_EQ(ReadAll(target + other), TitledTemplate(QStringLiteral("PHIẾU CHI MỚI"))) << "the build's own copy is updated";
    // Still kept at the next build.
    CopyShipped(shippedFolder, target);
    EXPECT_EQ(ReadAll(shipped), changed);

    // A folder filled before the record was kept: a template with the designer's backup beside it
    // is kept, one without is the build's and is updated.
    ASSERT_TRUE(QFile::remove(target + QStringLiteral("/.shipped")));
    WriteAll(rpt::TemplateBackupPath(shipped), TitledTemplate(QStringLiteral("PHIẾU THU")));
    WriteAll(target + other, TitledTemplate(QStringLiteral("PHIẾU CHI CŨ")));
    CopyShipped(shippedFolder, target);
    EXPECT_EQ(ReadAll(shipped), changed);
    EXPECT_EQ(ReadAll(target + other), TitledTemplate(QStringLiteral("PHIẾU CHI MỚI")));
}

// Every way a save can fail leaves the user's template and its backup byte for byte as they were,
// no file half written beside them, and a message that says why and that nothing changed.
TEST_F(TemplateStoreTest, AFailedSaveLeavesTheTemplateAndItsBackupAsTheyWere)
{
    const QString backup = rpt::TemplateBackupPath(ownCopy);
    // The backup-to-be (the template as it is) is large; the new template is small.
    const QByteArray current = TitledTemplate(QStringLiteral("HIỆN TẠI ") + QString(6000, u'x'));
    const QByteArray oldBackup = TitledTemplate(QStringLiteral("BẢN CŨ"));
    const QString outside = dir.filePath(QStringLiteral("shared/target.txt"));
    // A template, so that the one linked at the template's name still reads.
    const QByteArray outsideBytes = TitledTemplate(QStringLiteral("NGOÀI"));
    struct Case
    {
        const char *what;
        rlim_t cap;            // 0: no cap
        QString linkAt;        // a link planted at this name, to the file outside
        QString said;
    };
    const Case cases[] = {
        {"files capped at 100 bytes", 100, {}, QStringLiteral("tệp vượt quá cỡ được phép ghi")},
        // The new template (under 1,000 bytes) fits, the backup (over 6,000) does not: nothing may
        // be replaced before both are written.
        {"the backup past the cap", 3000, {}, QStringLiteral("tệp vượt quá cỡ được phép ghi")},
        {"a link planted at the backup", 0, backup, QStringLiteral("không phải là một tệp thường")},
        {"a link planted at the template", 0, ownCopy, QStringLiteral("không phải là một tệp thường")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(ownCopy);
        QFile::remove(backup);
        WriteAll(outside, outsideBytes);
        if (c.linkAt != ownCopy)
            WriteAll(ownCopy, current);
        if (c.linkAt == backup || c.linkAt == ownCopy)
            ASSERT_TRUE(QFile::link(outside, c.linkAt));
        if (c.linkAt != backup)
            WriteAll(backup, oldBackup);
        QString message;
        {
            std::optional<FileSizeCap> cap;
            if (c.cap)
                cap.emplace(c.cap);
            try {
                SaveWithTitle(shipped, QStringLiteral("MỚI"));
            } catch (const std::exception &e) {
                message = QString::fromUtf8(e.what());
            }
        }
        EXPECT_TRUE(message.contains(c.said)) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("vẫn như trước khi lưu."))) << message.toStdString();
        EXPECT_EQ(ReadAll(outside), outsideBytes) << "nothing written through the link";
        if (!c.linkAt.isEmpty())
            EXPECT_TRUE(QFileInfo(c.linkAt).isSymLink());
        if (c.linkAt != ownCopy)
            EXPECT_EQ(ReadAll(ownCopy), current);
        if (c.linkAt != backup)
            EXPECT_EQ(ReadAll(backup), oldBackup);
        EXPECT_EQ(Leftovers(), QStringList()) << "no file half written beside them";
    }
}

// Only a template the engine reads is saved: bytes it cannot read (a file cut short) are refused,
// saying that the user's copy and its backup are as they were, and they are. A user's copy made
// private (mode 0600) stays private when the designer saves it again.
TEST_F(TemplateStoreTest, OnlyATemplateTheEngineReadsIsSavedAndTheCopyKeepsItsMode)
{
    SaveWithTitle(shipped, QStringLiteral("LẦN MỘT"));
    const QString backup = rpt::TemplateBackupPath(ownCopy);
    const QByteArray copyBefore = ReadAll(ownCopy), backupBefore = ReadAll(backup);
    ASSERT_FALSE(copyBefore.isEmpty());
    QString message;
    try {
        rpt::StoreTemplate(shipped, TitledTemplate(QStringLiteral("CẮT DỞ")).left(120));
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    }
    EXPECT_TRUE(message.endsWith(QStringLiteral("vẫn như trước khi lưu."))) << message.toStdString();
    EXPECT_EQ(ReadAll(ownCopy), copyBefore);
    EXPECT_EQ(ReadAll(backup), backupBefore);
    EXPECT_EQ(Leftovers(), QStringList());

    ASSERT_EQ(::chmod(QFile::encodeName(ownCopy).constData(), 0600), 0);
    SaveWithTitle(shipped, QStringLiteral("LẦN HAI"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ownCopy).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    rpt::Report again;
    again.LoadFromFile(shipped);
    EXPECT_EQ(TitleOf(again), QStringLiteral("LẦN HAI"));
}

// A user's copy of a program's template takes a picture named by a relative name from beside
// itself first, then from beside the program's template, so that the shipped logo still prints
// after a design is saved; only those two folders are admitted (links followed), and only while
// the user's copy is what is read. A template the user picked elsewhere has its own folder only.
TEST_F(TemplateStoreTest, AUsersCopyTakesPicturesBesideItselfThenBesideTheProgramsTemplate)
{
    const QString programReports = program + QStringLiteral("/reports");
    const QString userReports = user + QStringLiteral("/reports");
    const QString outside = dir.filePath(QStringLiteral("outside.png"));
    const auto picture = [](const QString &path, const QColor &colour) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(colour);
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(image.save(path));
    };
    picture(programReports + QStringLiteral("/logo.png"), QColor(255, 0, 0));   // only beside the program's
    picture(userReports + QStringLiteral("/mine.png"), QColor(0, 255, 0));      // only beside the user's copy
    picture(userReports + QStringLiteral("/both.png"), QColor(0, 0, 255));      // beside both: the user's first
    picture(programReports + QStringLiteral("/both.png"), QColor(255, 255, 0));
    picture(outside, QColor(255, 0, 255));
    picture(user + QStringLiteral("/above.png"), QColor(0, 255, 255));          // the user's folder, above the copy's
    ASSERT_TRUE(QFile::link(outside, userReports + QStringLiteral("/escape.png")));
    ASSERT_TRUE(QFile::link(programReports + QStringLiteral("/logo.png"), userReports + QStringLiteral("/shipped.png")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(userReports + QStringLiteral("/pipe.png")).constData(), 0600), 0);
    const QString picked = dir.filePath(QStringLiteral("mine/RIENG.fr3"));
    // The name as a report definition stores it: another letter case, "\\" for "/".
    const QString asStored = program + QStringLiteral("/Reports\\phieuthu.fr3");

    const auto outsideRefusal = [](const QString &file) {
        return QStringLiteral("Ảnh \"%1\" của đối tượng \"Logo\" nằm ngoài thư mục của mẫu in: mẫu in chỉ lấy ảnh trong thư mục của nó.").arg(file);
    };
    enum class Read { UsersCopy, DesignersCopy, ProgramsOnly, Picked };
    const struct
    {
        Read read;
        QString file;
        QString printed;   // the colour, "" for nothing, or the refusal
    } cases[] = {
        {Read::UsersCopy, QStringLiteral("mine.png"), QStringLiteral("#00ff00")},
        {Read::UsersCopy, QStringLiteral("logo.png"), QStringLiteral("#ff0000")},
        {Read::UsersCopy, QStringLiteral("both.png"), QStringLiteral("#0000ff")},
        {Read::UsersCopy, programReports + QStringLiteral("/both.png"), QStringLiteral("#ffff00")},
        {Read::UsersCopy, QStringLiteral("shipped.png"), QStringLiteral("#ff0000")},   // a link into the program's folder
        {Read::UsersCopy, QStringLiteral("escape.png"), outsideRefusal(QStringLiteral("escape.png"))},
        {Read::UsersCopy, QStringLiteral("../above.png"), outsideRefusal(QStringLiteral("../above.png"))},
        {Read::UsersCopy, outside, outsideRefusal(outside)},
        {Read::UsersCopy, QStringLiteral("pipe.png"),
         QStringLiteral("Ảnh \"pipe.png\" của đối tượng \"Logo\" không phải là một tệp ảnh đọc được.")},
        {Read::UsersCopy, QStringLiteral("missing.png"), QString()},
        // The designer reads its template again from its text, beside the program's file.
        {Read::DesignersCopy, QStringLiteral("mine.png"), QStringLiteral("#00ff00")},
        {Read::DesignersCopy, QStringLiteral("logo.png"), QStringLiteral("#ff0000")},
        // No user's copy: the user's folder is not looked in, nor admitted.
        {Read::ProgramsOnly, QStringLiteral("logo.png"), QStringLiteral("#ff0000")},
        {Read::ProgramsOnly, QStringLiteral("both.png"), QStringLiteral("#ffff00")},
        {Read::ProgramsOnly, QStringLiteral("mine.png"), QString()},
        {Read::ProgramsOnly, userReports + QStringLiteral("/mine.png"), outsideRefusal(userReports + QStringLiteral("/mine.png"))},
        {Read::Picked, QStringLiteral("logo.png"), QString()},
        {Read::Picked, programReports + QStringLiteral("/logo.png"), outsideRefusal(programReports + QStringLiteral("/logo.png"))},
        {Read::Picked, userReports + QStringLiteral("/mine.png"), outsideRefusal(userReports + QStringLiteral("/mine.png"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString() + " read as case " + std::to_string(int(c.read)));
        QFile::remove(ownCopy);
        WriteAll(shipped, PictureTemplate(QStringLiteral("none.png")));
        rpt::Report report;
        switch (c.read) {
        case Read::UsersCopy:
            WriteAll(ownCopy, PictureTemplate(c.file));
            report.LoadFromFile(asStored);
            break;
        case Read::DesignersCopy:
            WriteAll(ownCopy, PictureTemplate(QStringLiteral("none.png")));
            report.LoadFromText(QString::fromUtf8(PictureTemplate(c.file)), programReports, QStringLiteral("PHIEUTHU.fr3"));
            break;
        case Read::ProgramsOnly:
            WriteAll(shipped, PictureTemplate(c.file));
            report.LoadFromFile(shipped);
            break;
        case Read::Picked:
            WriteAll(picked, PictureTemplate(c.file));
            report.LoadFromFile(picked);
            break;
        }
        EXPECT_EQ(PrintedPicture(report), c.printed);
    }
}
