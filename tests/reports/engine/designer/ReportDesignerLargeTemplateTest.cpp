// The largest template the program reads, opened in the designer, edited and saved in a process of
// its own whose memory is measured; a larger one is refused where it is read, naming the limit.
#include "reports/engine/designer/DesignerDocument.h"

#include "platform/core/QorError.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/core/TemplateStore.h"
#include "support/MemoryLimitedChild.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Elements the engine does not read, beside the page, each nested 63 deep (one less than the most
// a template holds), as many as fill about bytes; the page holds one memo.
QByteArray NestedUnknown(qint64 bytes)
{
    const QByteArray one = "<Script name=\"S\">" + QByteArray("<a>").repeated(62) + QByteArray("</a>").repeated(62) + "</Script>";
    const QByteArray head = "<QorReport version=\"1\">";
    const QByteArray tail = "<Page name=\"Page1\" width=\"210\" height=\"297\" margins=\"10,10,10,10\"><Band kind=\"ReportTitle\" "
                            "name=\"T\" height=\"40\"><Memo name=\"M\" x=\"0\" y=\"0\" w=\"200\" h=\"20\">Một</Memo></Band></Page></QorReport>";
    QByteArray xml = head + one.repeated((bytes - head.size() - tail.size()) / one.size()) + tail;
    return xml + QByteArray(bytes - xml.size(), ' ');
}

QString Written(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path;
}

} // namespace

// 2 MB (2,097,152 bytes) is the most read: one byte more is refused, 2,049 KB rounded up, and a
// save past it too, so that what is saved is read again. A template of 1.9 MB of elements nested
// 63 deep once took most of a gigabyte and ten seconds to open, edit and save: every level
// indented every line below it again. Its save now is about as large as what was read.
TEST(ReportDesignerLargeTemplate, TheLargestTemplateIsEditedAndSavedWithinTheBound)
{
    QTemporaryDir dir;
    const QString over = Written(dir.filePath(QStringLiteral("LON.fr3")), NestedUnknown(rpt::MaxTemplateBytes + 1));
    try {
        rpt::Report report;
        report.LoadFromFile(over);
        ADD_FAILURE() << "a template past the bound was read";
    } catch (const qor::Error &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Tệp mẫu in \"%1\" lớn 2049 KB, quá 2048 KB mà một mẫu in được có.").arg(over));
    }

    try {
        rpt::StoreTemplate(over, NestedUnknown(rpt::MaxTemplateBytes + 1));
        ADD_FAILURE() << "a template past the bound was saved";
    } catch (const qor::Error &e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Không lưu được mẫu in: mẫu in lớn 2049 KB, quá 2048 KB mà một mẫu in được có."))) << e.what();
    }

    const qint64 read = rpt::MaxTemplateBytes * 19 / 20;
    const QString largest = Written(dir.filePath(QStringLiteral("MAU.fr3")), NestedUnknown(read));
    constexpr qint64 kPeakBound = qint64(300) << 20;
    const qortest::ChildOutcome outcome = qortest::RunUnderMemoryLimit(qint64(2) << 30, [&] {
        rpt::design::Document document(largest, nullptr);
        document.Change(QStringLiteral("Di chuyển"), [](rpt::Report &report) { report.FindObject(QStringLiteral("M"))->bounds.translate(8, 0); });
        document.Save();
        document.Undo().undo();
        // An edit after the undo goes back to the template as the undo left it.
        document.Change(QStringLiteral("Di chuyển"), [](rpt::Report &report) { report.FindObject(QStringLiteral("M"))->bounds.translate(4, 0); });
        document.Undo().undo();
        return QStringLiteral("%1 %2").arg(document.Template().FindObject(QStringLiteral("M"))->bounds.left()).arg(QFileInfo(largest).size());
    });
    ASSERT_TRUE(outcome.Finished) << outcome.Text.toStdString();
    const QStringList figures = outcome.Text.split(u' ');
    EXPECT_EQ(figures.value(0), QStringLiteral("0"));   // both edits undone
    // What is saved is what was read, as the writer lays it out: within a twentieth more.
    EXPECT_LT(figures.value(1).toLongLong(), read * 21 / 20);
    EXPECT_LT(outcome.PeakGrowthBytes, kPeakBound);
    std::printf("[ memory   ] a template of 1.9 MB opened, edited, saved, undone: peak %.0f MB above the start (bound %lld MB), "
                "saved %lld bytes\n",
                double(outcome.PeakGrowthBytes) / (1 << 20), qlonglong(kPeakBound >> 20), figures.value(1).toLongLong());

    rpt::Report saved;
    saved.LoadFromFile(largest);
    EXPECT_EQ(saved.FindObject(QStringLiteral("M"))->bounds.left(), 8.0);
}

// A template is read as it is, and saved as the writer writes it, which may be larger: a memo of
// 1,000,000 signs ">" is a file of about 1 MB and written as "&gt;" is more than 4,000,000 bytes
// (3,907 KB), past the 2,048 KB a template may have. The designer refuses it at opening, before
// anything is edited, instead of taking edits it could never save; one of 400,000 signs, about
// 1,600,000 bytes written, opens, is edited and saved, and reads back.
TEST(ReportDesignerLargeTemplate, ATemplateOpensInTheDesignerOnlyWhenItCanBeSaved)
{
    QTemporaryDir dir;
    const auto memoOf = [](int signs) {
        return QByteArray("<QorReport version=\"1\"><Page name=\"Page1\" width=\"210\" height=\"297\" margins=\"10,10,10,10\">"
                          "<Band kind=\"ReportTitle\" name=\"T\" height=\"40\"><Memo name=\"M\" x=\"0\" y=\"0\" w=\"200\" h=\"20\">")
               + QByteArray(signs, '>') + "</Memo></Band></Page></QorReport>";
    };
    const QString large = Written(dir.filePath(QStringLiteral("DAU.fr3")), memoOf(1'000'000));
    ASSERT_LT(QFileInfo(large).size(), rpt::MaxTemplateBytes);
    rpt::Report read;
    read.LoadFromFile(large);   // it prints
    try {
        rpt::design::Document document(large, nullptr);
        ADD_FAILURE() << "a template that cannot be saved was opened in the designer";
    } catch (const qor::Error &e) {
        const QRegularExpressionMatch told = QRegularExpression(QStringLiteral(
            "^Không mở mẫu in \"DAU\\.fr3\" để thiết kế: khi lưu, mẫu in sẽ lớn (\\d+) KB, quá 2048 KB mà một mẫu in được có, nên không lưu được\\.$")).match(e.text());
        ASSERT_TRUE(told.hasMatch()) << e.what();
        EXPECT_GE(told.captured(1).toInt(), 3907);
    }
    const QString fits = Written(dir.filePath(QStringLiteral("VUA.fr3")), memoOf(400'000));
    rpt::design::Document document(fits, nullptr);
    document.Change(QStringLiteral("Di chuyển"), [](rpt::Report &report) { report.FindObject(QStringLiteral("M"))->bounds.translate(8, 0); });
    document.Save();
    rpt::Report saved;
    saved.LoadFromFile(fits);
    EXPECT_EQ(saved.FindObject(QStringLiteral("M"))->bounds.left(), 8.0);
}
