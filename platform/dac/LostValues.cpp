/*
 * Turns the server's warnings after a write into one error that names the column. LostValueError
 * fetches the warnings and passes them to LostValueIn, which stops at the first lost value and has
 * columnOf and LostValueText build its message. A failure to read the warnings is thrown, while a
 * lost value is only returned.
 */
#include "platform/dac/LostValues.h"

#include <mysql.h>
#include <mysqld_error.h>

#include <QRegularExpression>

namespace dac {
namespace {

bool isLostValue(unsigned int code)
{
    return code == WARN_DATA_TRUNCATED || code == ER_TRUNCATED_WRONG_VALUE_FOR_FIELD || code == ER_DATA_TOO_LONG ||
           code == ER_WARN_DATA_OUT_OF_RANGE;
}

// The column a warning names: "for column 'NAME' at row 1" or "for column `db`.`t`.`NAME` at
// row 1".
QString columnOf(const QString &message)
{
    // The repeated group skips database and table, so db.t.NAME in backquotes gives NAME in group
    // 1; a name in single quotes lands in group 2.
    static const QRegularExpression quoted(QStringLiteral("for column (?:`[^`]*`\\.)*(?:`([^`]*)`|'([^']*)')"));
    const auto m = quoted.match(message);
    if (!m.hasMatch())
        return QString();
    return m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
}

DbError readFailure(MYSQL *m)
{
    // Reads the handle's current error, so it must run before another call on that handle replaces
    // it.
    return DbError(QLatin1Char('#') + QString::fromLatin1(mysql_sqlstate(m)) + QString::fromUtf8(mysql_error(m)),
                   mysql_errno(m), QString::fromLatin1(mysql_sqlstate(m)));
}

} // namespace

QString LostValueText(unsigned int code, const QString &column, const QString &serverMessage)
{
    const QString name = column.isEmpty() ? QStringLiteral("(không rõ)") : column;
    const QString why = code == ER_TRUNCATED_WRONG_VALUE_FOR_FIELD
                            ? QStringLiteral("giá trị có ký tự mà cột không lưu được (chẳng hạn biểu tượng cảm xúc) "
                                             "hoặc không đúng kiểu dữ liệu của cột")
                        : code == ER_WARN_DATA_OUT_OF_RANGE
                            ? QStringLiteral("số vượt quá giới hạn mà cột lưu được, máy chủ sẽ thay bằng số lớn nhất của cột")
                            : QStringLiteral("giá trị dài quá độ rộng của cột hoặc không đúng kiểu dữ liệu của cột, "
                                             "máy chủ sẽ cắt bớt");
    // The three texts are filled in one pass, so a "%1" inside the server's message stays as it
    // is.
    return QStringLiteral("Không lưu được giá trị của cột \"%1\": %2.\n%3").arg(name, why, serverMessage);
}

std::optional<DbError> LostValueError(MYSQL *m)
{
    if (mysql_query(m, "SHOW WARNINGS") != 0)
        throw readFailure(m);
    MYSQL_RES *res = mysql_store_result(m);
    if (!res)
        throw readFailure(m);
    // The error holds its own copies of the row texts, so the result can be freed before
    // returning.
    std::optional<DbError> error = LostValueIn(res);
    mysql_free_result(res);
    return error;
}

std::optional<DbError> LostValueIn(MYSQL_RES *res)
{
    std::optional<DbError> error;
    // Level, code and message: anything else is not the warnings' result.
    if (mysql_num_fields(res) < 3)
        return error;
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long *lengths = mysql_fetch_lengths(res);
        const QString level = QString::fromUtf8(row[0], int(lengths[0]));
        const unsigned int code = unsigned(QByteArray(row[1], int(lengths[1])).toUInt());
        // The level counts as well as the code: 1265 as a Note is skipped, 1265 as a Warning is
        // reported.
        if (level.compare(QLatin1String("Note"), Qt::CaseInsensitive) == 0 || !isLostValue(code))
            continue;
        const QString message = QString::fromUtf8(row[2], int(lengths[2]));
        // The warning rows carry no SQLSTATE, so the code decides it: 1264 gives 22003, while 1265
        // and 1406 share 22001.
        const QString state = code == ER_TRUNCATED_WRONG_VALUE_FOR_FIELD ? QStringLiteral("22007")
                              : code == ER_WARN_DATA_OUT_OF_RANGE        ? QStringLiteral("22003")
                                                                         : QStringLiteral("22001");
        error.emplace(LostValueText(code, columnOf(message), QLatin1Char('#') + state + message), code, state);
        break;
    }
    return error;
}

} // namespace dac
