/*
 * Checks number marks and date formats, chooses the ones a run starts with, and words the messages
 * about them. The Refused functions answer an empty text for acceptance and a message otherwise,
 * and StartFormatsOf relies on that to take a value or fall back to a default. Marks are judged by
 * their characters, but a date format by a trial that briefly changes the shared format settings.
 */
#include "shell/QorFormatMarks.h"

#include "util/QorDateText.h"
#include "util/QorFormat.h"
#include "util/QorUtilsDates.h"

#include <QDate>
#include <QStringList>

namespace {

// A mark a number cannot be read with: a digit, a letter, a sign.
bool unusableMark(QChar AMark)
{
    return AMark.isLetterOrNumber() || AMark == u'-' || AMark == u'+' || AMark == u'(' || AMark == u')';
}

// Whether dates written in the format are read back as the same dates.
bool readsBack(const QString &AFormat)
{
    // ShortDateText is given only the day, so the trial format goes into the shared settings. They
    // are copied first and put back below, and a return added in between would leave the trial
    // format in force.
    TQorFormatSettings &settings = FormatSettings();
    const TQorFormatSettings saved = settings;
    settings.ShortDateFormat = AFormat;
    bool whole = true;
    // Three different years mean that a format without the year cannot pass: its text could lead
    // back to one assumed year at most. 1 March and 9 November would also show a day and month
    // read in the wrong order.
    for (const QDate day : {QDate(2024, 3, 1), QDate(2026, 12, 31), QDate(2027, 11, 9)}) {
        QDate back;
        whole = whole && TryStrToDate(ShortDateText(day), back, settings) && back == day;
    }
    settings = saved;
    return whole;
}

} // namespace

QString RefusedNumberMarks(const QString &ADecimal, const QString &AThousands)
{
    // The length is tested first, since ADecimal[0] needs a character to be there.
    if (ADecimal.size() != 1 || unusableMark(ADecimal[0]) || ADecimal[0].isSpace())
        return QStringLiteral("Dấu thập phân \"%1\" không dùng được: dấu thập phân là một ký tự, không phải chữ, chữ số, "
                              "dấu cách hay dấu +, -, (, ).")
            .arg(ADecimal);
    if (AThousands.size() > 1 || (AThousands.size() == 1 && unusableMark(AThousands[0])))
        return QStringLiteral("Dấu phân cách hàng nghìn \"%1\" không dùng được: dấu phân cách hàng nghìn là một ký tự "
                              "(hoặc để trống), không phải chữ, chữ số hay dấu +, -, (, ).")
            .arg(AThousands);
    // With an empty thousands mark this cannot match, as the decimal mark has one character by
    // now.
    if (AThousands == ADecimal)
        return QStringLiteral("Dấu thập phân và dấu phân cách hàng nghìn đều là \"%1\": hai dấu phải khác nhau, "
                              "nếu không số %2 không biết là một nghìn năm trăm hay một phẩy năm.")
            .arg(ADecimal, QStringLiteral("1") + ADecimal + QStringLiteral("500"));
    return {};
}

QString RefusedDateFormat(const QString &ADateFormat)
{
    if (!readsBack(ADateFormat.trimmed()))
        return QStringLiteral("Định dạng ngày \"%1\" không dùng được: ngày viết theo định dạng này không đọc lại được. "
                              "Định dạng ngày gồm ngày (d hoặc dd), tháng (M hoặc MM) và năm (yy hoặc yyyy) ngăn nhau bởi "
                              "dấu /, ví dụ dd/MM/yyyy, MM/dd/yyyy, yyyy/MM/dd.")
            .arg(ADateFormat);
    return {};
}

QString RefusedFormatMarks(const QString &ADecimal, const QString &AThousands, const QString &ADateFormat)
{
    const QString marks = RefusedNumberMarks(ADecimal, AThousands);
    return marks.isEmpty() ? RefusedDateFormat(ADateFormat) : marks;
}

TQorStartFormats StartFormatsOf(const QString &ADecimal, const QString &AThousands, const QString &ADateFormat)
{
    // Starts from the defaults, and the marks and the date format are then judged apart: "," with
    // "," and yyyy/MM/dd gives '.' and ',' but keeps yyyy/MM/dd.
    TQorStartFormats start{u'.', u',', QStringLiteral("dd/MM/yyyy"), QString()};
    QStringList told;
    if (const QString refused = RefusedNumberMarks(ADecimal, AThousands); refused.isEmpty()) {
        start.DecimalSeparator = ADecimal[0];
        start.ThousandSeparator = AThousands.isEmpty() ? QChar() : AThousands[0];
    } else {
        told << refused
             << QStringLiteral("Chương trình dùng dấu thập phân \".\" và dấu phân cách hàng nghìn \",\".");
    }
    if (const QString refused = RefusedDateFormat(ADateFormat); refused.isEmpty())
        start.ShortDateFormat = ADateFormat.trimmed();
    else
        told << refused << QStringLiteral("Chương trình dùng định dạng ngày \"dd/MM/yyyy\".");
    if (!told.isEmpty())
        start.Told = QStringLiteral("Tệp thiết lập có dấu số hoặc định dạng ngày không dùng được:\r\n") + told.join(QStringLiteral("\r\n"))
                     + QStringLiteral("\r\nHãy sửa lại trong Thiết lập hệ thống.");
    return start;
}

QString FormatMarksChangeNote(const QString &ADecimal, const QString &AThousands, const QString &ADateFormat)
{
    const TQorFormatSettings &now = TypingFormatSettings();
    // A null QChar turned into a QString would be one character long and not equal to the empty
    // text that stands for no mark.
    const QString thousands = now.ThousandSeparator.isNull() ? QString() : QString(now.ThousandSeparator);
    if (ADecimal == QString(now.DecimalSeparator) && AThousands == thousands && ADateFormat == now.ShortDateFormat)
        return {};
    return QStringLiteral("Dấu số và định dạng ngày mới được dùng khi chạy lại chương trình. Cho tới lúc đó, số vẫn "
                          "được viết và đọc với dấu thập phân \"%1\" và dấu phân cách hàng nghìn \"%2\", ngày với định "
                          "dạng \"%3\".")
        .arg(QString(now.DecimalSeparator), thousands, now.ShortDateFormat);
}
