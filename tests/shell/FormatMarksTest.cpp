// The number marks and date formats the settings card saves: those the program cannot write and
// read back are refused with the reason; a change is announced as taking effect on the next start,
// with the marks kept until then.
#include "shell/QorFormatMarks.h"
#include "support/VietnameseMarks.h"
#include "util/QorFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatMarksTest, MarksAndDateFormatsTheProgramCannotReadBackAreRefused)
{
    const struct
    {
        const char *decimal, *thousands, *date;
        const char *refused;   // a part of the message; nullptr: accepted
    } cases[] = {
        {",", ".", "dd/MM/yyyy", nullptr},
        {".", ",", "MM/dd/yyyy", nullptr},
        {",", "", "yyyy/MM/dd", nullptr},
        {",", " ", "d/M/yy", nullptr},
        {",", ",", "dd/MM/yyyy", "Dấu thập phân và dấu phân cách hàng nghìn đều là \",\": hai dấu phải khác nhau"},
        {".", ".", "dd/MM/yyyy", "đều là \".\""},
        {"", ".", "dd/MM/yyyy", "Dấu thập phân \"\" không dùng được"},
        {"5", ".", "dd/MM/yyyy", "Dấu thập phân \"5\" không dùng được"},
        {"-", ".", "dd/MM/yyyy", "Dấu thập phân \"-\" không dùng được"},
        {",", "a", "dd/MM/yyyy", "Dấu phân cách hàng nghìn \"a\" không dùng được"},
        {",", "..", "dd/MM/yyyy", "Dấu phân cách hàng nghìn \"..\" không dùng được"},
        {",", ".", "yyyy-MM-dd", "Định dạng ngày \"yyyy-MM-dd\" không dùng được"},
        {",", ".", "dd/MM", "Định dạng ngày \"dd/MM\" không dùng được"},
        {",", ".", "dd/dd/yyyy", "Định dạng ngày \"dd/dd/yyyy\" không dùng được"},
        {",", ".", "", "Định dạng ngày \"\" không dùng được"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.decimal << " " << c.thousands << " " << c.date);
        const QString message = RefusedFormatMarks(QString::fromUtf8(c.decimal), QString::fromUtf8(c.thousands),
                                                   QString::fromUtf8(c.date));
        if (c.refused)
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.refused))) << message.toStdString();
        else
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    }
}

// Marks changed while forms may be open: the user is told they apply from the next start and which
// marks numbers keep until then; nothing changed, nothing said.
TEST(FormatMarksTest, AChangeIsAnnouncedWithTheMarksKeptUntilTheNextStart)
{
    const qortest::VietnameseMarks desktop(true);
    EXPECT_TRUE(FormatMarksChangeNote(QStringLiteral(","), QStringLiteral("."), QStringLiteral("dd/MM/yyyy")).isEmpty());
    EXPECT_EQ(FormatMarksChangeNote(QStringLiteral("."), QStringLiteral(","), QStringLiteral("dd/MM/yyyy")),
              QStringLiteral("Dấu số và định dạng ngày mới được dùng khi chạy lại chương trình. Cho tới lúc đó, số vẫn được "
                             "viết và đọc với dấu thập phân \",\" và dấu phân cách hàng nghìn \".\", ngày với định dạng "
                             "\"dd/MM/yyyy\"."));
    EXPECT_FALSE(FormatMarksChangeNote(QStringLiteral(","), QStringLiteral("."), QStringLiteral("yyyy/MM/dd")).isEmpty());
}

} // namespace
