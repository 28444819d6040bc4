#include "db/QorScriptGuard.h"

#include <QSet>

#include <cstring>
#include <vector>

namespace {

// The program keeps no routines in a company database: a backup that brings one, or a trigger
// that calls one, is not of a database of this program.
const char *const RoutineRefusal = "có thủ tục hoặc hàm lưu sẵn (procedure, function), mà CSDL của chương trình "
                                   "không dùng";

// ---- reading the text as the server does ------------------------------------------------------

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The index just past the quoted text that starts at i (a quote, a double quote or a backquote).
qsizetype pastQuoted(const QString &s, qsizetype i)
{
    const QChar quote = s[i];
    const bool escapes = quote != u'`';
    for (++i; i < s.size(); ++i) {
        if (escapes && s[i] == u'\\') {
            ++i;
        } else if (s[i] == quote) {
            if (i + 1 < s.size() && s[i + 1] == quote)
                ++i; // a doubled quote stands for itself
            else
                return i + 1;
        }
    }
    return s.size();
}

qsizetype pastLine(const QString &s, qsizetype i)
{
    while (i < s.size() && s[i] != u'\n')
        ++i;
    return i;
}

qsizetype pastBlockComment(const QString &s, qsizetype i)
{
    const qsizetype end = s.indexOf(QLatin1String("*/"), i);
    return end < 0 ? s.size() : end + 2;
}

bool isLineCommentStart(const QString &s, qsizetype i)
{
    if (s[i] == u'#')
        return true;
    return s[i] == u'-' && i + 1 < s.size() && s[i + 1] == u'-'
           && (i + 2 >= s.size() || s[i + 2].isSpace() || s[i + 2].unicode() < 32);
}

// Whether the text at i, which starts with a digit, is a number as the server reads it (12,
// 1.5, 1e5, 1.5E-3, 0x1F, 0b101) rather than a name that begins with digits (9sentinel, 1ea,
// 0xZZ): its digits end where no word character follows, or go on with an exponent or a
// hexadecimal or binary tail that does. Looks at the number's own characters only.
bool isNumberAt(const QString &s, qsizetype i)
{
    const auto ascii = [&](qsizetype k, const char *set) {
        return k < s.size() && s[k].unicode() != 0 && s[k].unicode() < 128 && std::strchr(set, char(s[k].unicode())) != nullptr;
    };
    const auto endsAt = [&](qsizetype k) { return k >= s.size() || !isWordChar(s[k]); };
    qsizetype j = i;
    while (ascii(j, "0123456789"))
        ++j;
    if (j == i)
        return false;
    if (endsAt(j))
        return true; // also before the dot of 1.5
    if (j == i + 1 && s[i] == u'0' && (ascii(j, "xXbB"))) {
        const char *digits = ascii(j, "xX") ? "0123456789abcdefABCDEF" : "01";
        qsizetype k = j + 1;
        while (ascii(k, digits))
            ++k;
        if (k > j + 1 && endsAt(k))
            return true;
    }
    if (ascii(j, "eE")) {
        qsizetype k = j + 1;
        if (ascii(k, "+-"))
            ++k;
        const qsizetype first = k;
        while (ascii(k, "0123456789"))
            ++k;
        return k > first && endsAt(k);
    }
    return false;
}

// ---- tokens ---------------------------------------------------------------------------------------

enum class Kind { Word, Name, String, Number, UserVar, SysVar, Punct };

struct Token
{
    Kind kind;
    QString text; // words, variables: upper case; backquoted names: the name; punctuation: itself
    QString raw;  // as written
};

std::vector<Token> tokensOf(const QString &s)
{
    std::vector<Token> out;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'' || c == u'"') {
            const qsizetype end = pastQuoted(s, i);
            out.push_back({Kind::String, s.mid(i, end - i), QString()});
            i = end;
        } else if (c == u'`') {
            const qsizetype end = pastQuoted(s, i);
            out.push_back({Kind::Name, s.mid(i + 1, end - i - 2).replace(QLatin1String("``"), QLatin1String("`")), QString()});
            i = end;
        } else if (c == u'@') {
            const bool system = i + 1 < s.size() && s[i + 1] == u'@';
            qsizetype j = i + (system ? 2 : 1);
            if (!system && j < s.size() && (s[j] == u'\'' || s[j] == u'"' || s[j] == u'`')) {
                j = pastQuoted(s, j);
            } else {
                while (j < s.size() && (isWordChar(s[j]) || s[j] == u'.'))
                    ++j;
            }
            out.push_back({system ? Kind::SysVar : Kind::UserVar, s.mid(i, j - i).toUpper(), QString()});
            i = j;
        } else if (c.isDigit() && isNumberAt(s, i)) {
            qsizetype j = i;
            while (j < s.size() && (isWordChar(s[j]) || s[j] == u'.'
                                    || ((s[j] == u'+' || s[j] == u'-') && (s[j - 1] == u'e' || s[j - 1] == u'E'))))
                ++j;
            out.push_back({Kind::Number, s.mid(i, j - i), QString()});
            i = j;
        } else if (isWordChar(c)) {
            // A name may begin with digits (9sentinel), as long as it is not a number.
            qsizetype j = i;
            while (j < s.size() && isWordChar(s[j]))
                ++j;
            out.push_back({Kind::Word, s.mid(i, j - i).toUpper(), s.mid(i, j - i)});
            i = j;
        } else if (c == u':' && i + 1 < s.size() && s[i + 1] == u'=') {
            out.push_back({Kind::Punct, QStringLiteral(":="), QString()});
            i += 2;
        } else {
            out.push_back({Kind::Punct, QString(c), QString()});
            ++i;
        }
    }
    return out;
}

// ---- the rules ------------------------------------------------------------------------------------

class Check
{
public:
    explicit Check(const QString &statement) : t(tokensOf(statement)) {}

    QString refusal()
    {
        if (t.empty())
            return QString();
        QString why = forbiddenAnywhere();
        if (why.isEmpty())
            why = kind();
        if (why.isEmpty())
            why = namesOutsideTheDatabase();
        return why;
    }

private:
    bool word(size_t i, const char *w) const
    {
        return i < t.size() && t[i].kind == Kind::Word && t[i].text == QLatin1String(w);
    }
    bool punct(size_t i, const char *p) const
    {
        return i < t.size() && t[i].kind == Kind::Punct && t[i].text == QLatin1String(p);
    }
    bool isName(size_t i) const { return i < t.size() && (t[i].kind == Kind::Word || t[i].kind == Kind::Name); }
    // Skips the words given, in any order and number; answers the index after them.
    size_t skipWords(size_t i, std::initializer_list<const char *> words) const
    {
        for (bool moved = true; moved;) {
            moved = false;
            for (const char *w : words)
                if (word(i, w)) {
                    ++i;
                    moved = true;
                }
        }
        return i;
    }

    QString forbiddenAnywhere() const
    {
        static const QSet<QString> forbidden{
            QStringLiteral("OUTFILE"),   QStringLiteral("DUMPFILE"),  QStringLiteral("INFILE"),
            QStringLiteral("LOAD_FILE"), QStringLiteral("PREPARE"),   QStringLiteral("EXECUTE"),
            QStringLiteral("DEALLOCATE"), QStringLiteral("GRANT"),    QStringLiteral("REVOKE"),
            QStringLiteral("GLOBAL"),    QStringLiteral("SHUTDOWN"),  QStringLiteral("KILL"),
            QStringLiteral("FLUSH"),     QStringLiteral("INSTALL"),   QStringLiteral("UNINSTALL"),
            QStringLiteral("SONAME"),    QStringLiteral("DIRECTORY"), QStringLiteral("CONNECTION"),
            QStringLiteral("SERVER"),    QStringLiteral("USE"),       QStringLiteral("HANDLER"),
            QStringLiteral("BINLOG"),    QStringLiteral("PURGE"),     QStringLiteral("CHANGE")};
        static const QSet<QString> accountOrDatabase{QStringLiteral("USER"),   QStringLiteral("ROLE"),
                                                     QStringLiteral("DATABASE"), QStringLiteral("SCHEMA"),
                                                     QStringLiteral("EVENT"),  QStringLiteral("TABLESPACE")};
        for (size_t i = 0; i < t.size(); ++i) {
            const Token &k = t[i];
            if (k.kind == Kind::SysVar && k.text.startsWith(QLatin1String("@@GLOBAL.")))
                return QStringLiteral("đổi biến chung của máy chủ");
            // A word after a dot is a column or table of the name before it (NEW.USER).
            if (k.kind != Kind::Word || (i > 0 && punct(i - 1, ".")))
                continue;
            if (k.text == QLatin1String("CALL"))
                return QString::fromUtf8(RoutineRefusal);
            if (forbidden.contains(k.text))
                return QStringLiteral("có từ khóa %1").arg(k.text);
            if ((k.text == QLatin1String("CREATE") || k.text == QLatin1String("ALTER") || k.text == QLatin1String("DROP")
                 || k.text == QLatin1String("RENAME"))) {
                const size_t next = skipWords(i + 1, {"OR", "REPLACE", "IF", "NOT", "EXISTS"});
                if (next < t.size() && t[next].kind == Kind::Word && accountOrDatabase.contains(t[next].text))
                    return QStringLiteral("đổi tài khoản hoặc CSDL (%1 %2)").arg(k.text, t[next].text);
            }
            if (k.text == QLatin1String("ENGINE")) {
                const size_t v = punct(i + 1, "=") ? i + 2 : i + 1;
                static const QSet<QString> engines{QStringLiteral("INNODB"), QStringLiteral("MYISAM"),
                                                   QStringLiteral("ARIA"), QStringLiteral("MEMORY"), QStringLiteral("HEAP")};
                if (v < t.size() && !engines.contains(t[v].text.toUpper()))
                    return QStringLiteral("dùng kiểu bảng %1").arg(t[v].text);
            }
        }
        return QString();
    }

    // The kind of statement, by its first words.
    QString kind() const
    {
        const QString first = t[0].kind == Kind::Word ? t[0].text : QString();
        const auto notAllowed = [&] { return QStringLiteral("loại câu lệnh không có trong một bản sao lưu"); };
        if (first == QLatin1String("SET"))
            return setStatement();
        if (first == QLatin1String("INSERT") || first == QLatin1String("REPLACE")) {
            for (const Token &k : t)
                if (k.kind == Kind::Word && (k.text == QLatin1String("SELECT") || k.text == QLatin1String("TABLE")))
                    return QStringLiteral("chép dữ liệu từ bảng khác");
            return noSemicolon();
        }
        if (first == QLatin1String("LOCK") || first == QLatin1String("UNLOCK"))
            return (word(1, "TABLES") || word(1, "TABLE")) ? noSemicolon() : notAllowed();
        if (first == QLatin1String("ALTER")) {
            if (word(1, "TABLE") && isName(2) && (word(3, "DISABLE") || word(3, "ENABLE")) && word(4, "KEYS")
                && t.size() == 5)
                return QString();
            return notAllowed();
        }
        if (first == QLatin1String("START") || first == QLatin1String("BEGIN") || first == QLatin1String("COMMIT"))
            return (first != QLatin1String("START") || word(1, "TRANSACTION")) ? noSemicolon() : notAllowed();
        if (first == QLatin1String("DROP")) {
            const size_t k = skipWords(1, {"TEMPORARY"});
            if (word(k, "TABLE") || word(k, "TABLES") || word(k, "VIEW") || word(k, "TRIGGER") || word(k, "PROCEDURE")
                || word(k, "FUNCTION"))
                return noSemicolon();
            return notAllowed();
        }
        if (first == QLatin1String("CREATE"))
            return createStatement();
        return notAllowed();
    }

    QString noSemicolon() const
    {
        for (const Token &k : t)
            if (k.kind == Kind::Punct && k.text == QLatin1String(";"))
                return QStringLiteral("nhiều câu lệnh trong một");
        return QString();
    }

    QString createStatement() const
    {
        size_t k = skipWords(1, {"OR", "REPLACE"});
        // View options (the DEFINER clause is already gone).
        for (;;) {
            if ((word(k, "ALGORITHM")) && punct(k + 1, "=")) {
                k += 3;
            } else if (word(k, "SQL") && word(k + 1, "SECURITY")) {
                k += 3;
            } else {
                break;
            }
        }
        if (word(k, "TABLE")) {
            for (const Token &x : t)
                if (x.kind == Kind::Word && x.text == QLatin1String("SELECT"))
                    return QStringLiteral("tạo bảng từ dữ liệu của câu truy vấn");
            return noSemicolon();
        }
        if (word(k, "VIEW"))
            return noSemicolon();
        k = skipWords(k, {"AGGREGATE"});
        if (word(k, "TRIGGER"))
            return compoundBody(k + 1);
        if (word(k, "PROCEDURE") || word(k, "FUNCTION"))
            return QString::fromUtf8(RoutineRefusal);
        return QStringLiteral("loại câu lệnh không có trong một bản sao lưu");
    }

    // A trigger's or routine's body may hold statements of its own, but only inside BEGIN … END:
    // a semicolon outside would end the definition and start another statement.
    QString compoundBody(size_t from) const
    {
        std::vector<bool> open; // BEGIN blocks and CASE parts, innermost last
        for (size_t i = from; i < t.size(); ++i) {
            if (word(i, "BEGIN") || word(i, "CASE")) {
                if (!(word(i, "CASE") && i > 0 && word(i - 1, "END")))
                    open.push_back(true);
            } else if (word(i, "END")) {
                if (word(i + 1, "IF") || word(i + 1, "LOOP") || word(i + 1, "WHILE") || word(i + 1, "REPEAT")
                    || word(i + 1, "FOR"))
                    continue;
                if (!open.empty())
                    open.pop_back();
            } else if (punct(i, ";") && open.empty()) {
                return QStringLiteral("nhiều câu lệnh trong một");
            }
        }
        return QString();
    }

    QString setStatement() const
    {
        static const QSet<QString> sessionVariables{
            QStringLiteral("CHARACTER_SET_CLIENT"), QStringLiteral("CHARACTER_SET_RESULTS"),
            QStringLiteral("CHARACTER_SET_CONNECTION"), QStringLiteral("COLLATION_CONNECTION"),
            QStringLiteral("TIME_ZONE"), QStringLiteral("SQL_MODE"), QStringLiteral("FOREIGN_KEY_CHECKS"),
            QStringLiteral("UNIQUE_CHECKS"), QStringLiteral("SQL_NOTES"), QStringLiteral("NOTE_VERBOSITY"),
            QStringLiteral("AUTOCOMMIT"), QStringLiteral("SQL_QUOTE_SHOW_CREATE"),
            QStringLiteral("CHECK_CONSTRAINT_CHECKS")};
        size_t i = 1;
        if (word(i, "NAMES") || word(i, "CHARSET") || (word(i, "CHARACTER") && word(i + 1, "SET"))) {
            i += word(i, "CHARACTER") ? 2 : 1;
            if (!isName(i) && (i >= t.size() || t[i].kind != Kind::String))
                return QStringLiteral("đặt bảng mã không hợp lệ");
            ++i;
            if (word(i, "COLLATE") && (isName(i + 1) || (i + 1 < t.size() && t[i + 1].kind == Kind::String)))
                i += 2;
            return i == t.size() ? QString() : QStringLiteral("đặt bảng mã không hợp lệ");
        }
        for (;;) {
            // The variable.
            i = skipWords(i, {"SESSION", "LOCAL"});
            if (i >= t.size())
                return QStringLiteral("câu lệnh SET không đầy đủ");
            const Token &v = t[i];
            bool allowed = v.kind == Kind::UserVar;
            if (v.kind == Kind::Word)
                allowed = sessionVariables.contains(v.text);
            if (v.kind == Kind::SysVar) {
                QString name = v.text.mid(2);
                for (const char *scope : {"SESSION.", "LOCAL."})
                    if (name.startsWith(QLatin1String(scope)))
                        name = name.mid(int(strlen(scope)));
                allowed = sessionVariables.contains(name);
            }
            if (!allowed)
                return QStringLiteral("đặt biến %1").arg(v.text);
            ++i;
            if (!punct(i, "=") && !punct(i, ":="))
                return QStringLiteral("câu lệnh SET không hợp lệ");
            ++i;
            // The value: literals, variables, and the IF / IFNULL a dump puts them back with.
            int depth = 0;
            const size_t start = i;
            for (; i < t.size(); ++i) {
                const Token &x = t[i];
                if (x.kind == Kind::Punct) {
                    if (x.text == QLatin1String("("))
                        ++depth;
                    else if (x.text == QLatin1String(")") && depth > 0)
                        --depth;
                    else if (x.text == QLatin1String(",") && depth == 0)
                        break;
                    else if (x.text != QLatin1String(",") && x.text != QLatin1String("-") && x.text != QLatin1String("+"))
                        return QStringLiteral("giá trị của câu lệnh SET không hợp lệ");
                } else if (x.kind == Kind::Word && punct(i + 1, "(")) {
                    if (x.text != QLatin1String("IF") && x.text != QLatin1String("IFNULL")
                        && x.text != QLatin1String("COALESCE"))
                        return QStringLiteral("giá trị của câu lệnh SET không hợp lệ");
                } else if (x.kind == Kind::Word && x.text == QLatin1String("SELECT")) {
                    return QStringLiteral("giá trị của câu lệnh SET không hợp lệ");
                }
            }
            if (i == start || depth != 0)
                return QStringLiteral("giá trị của câu lệnh SET không hợp lệ");
            if (i == t.size())
                return QString();
            ++i; // the comma before the next variable
        }
    }

    // A name that leads to a table, view or routine of another database. Inside a table list
    // (after FROM, UPDATE, DELETE, a USING that names tables, a JOIN) every qualified name is a
    // table's, also within brackets and after a join's condition; elsewhere a qualified name is
    // a table's where a word that takes a table stands before it.
    QString namesOutsideTheDatabase() const
    {
        static const QSet<QString> tableBefore{
            QStringLiteral("FROM"),  QStringLiteral("JOIN"),     QStringLiteral("INTO"),     QStringLiteral("UPDATE"),
            QStringLiteral("TABLE"), QStringLiteral("TABLES"),   QStringLiteral("REFERENCES"), QStringLiteral("LIKE"),
            QStringLiteral("VIEW"),  QStringLiteral("TRIGGER"),  QStringLiteral("PROCEDURE"), QStringLiteral("FUNCTION"),
            QStringLiteral("CALL"),  QStringLiteral("EXISTS"),   QStringLiteral("TRUNCATE"), QStringLiteral("TO"),
            QStringLiteral("STRAIGHT_JOIN"), QStringLiteral("INSERT"), QStringLiteral("REPLACE"), QStringLiteral("DELETE"),
            QStringLiteral("USING"), QStringLiteral("IGNORE"), QStringLiteral("LOW_PRIORITY"), QStringLiteral("DELAYED"),
            QStringLiteral("HIGH_PRIORITY"), QStringLiteral("QUICK")};
        static const QSet<QString> listStarts{QStringLiteral("FROM"), QStringLiteral("TABLE"), QStringLiteral("TABLES"),
                                              QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("JOIN"),
                                              QStringLiteral("STRAIGHT_JOIN")};
        static const QSet<QString> listEnds{
            QStringLiteral("WHERE"), QStringLiteral("GROUP"), QStringLiteral("ORDER"), QStringLiteral("HAVING"),
            QStringLiteral("LIMIT"), QStringLiteral("SET"),   QStringLiteral("VALUES"), QStringLiteral("VALUE"),
            QStringLiteral("SELECT"), QStringLiteral("UNION"), QStringLiteral("WINDOW"), QStringLiteral("INTO"),
            QStringLiteral("FOR"),   QStringLiteral("BEGIN"), QStringLiteral("RETURNING")};
        // Where the reading stands: outside a table list, in one, or in a join's condition
        // (ON …), whose qualified names are columns until a comma or a join goes on with tables.
        enum class In { Other, Tables, Condition };
        std::vector<In> outer;
        In in = In::Other;
        for (size_t i = 0; i < t.size(); ++i) {
            const Token &k = t[i];
            if (k.kind == Kind::Punct) {
                if (k.text == QLatin1String("(")) {
                    outer.push_back(in);
                    // A bracketed table list goes on listing tables; the columns of USING (…)
                    // and anything else in brackets do not.
                    in = (in == In::Tables && !word(i - 1, "USING")) ? In::Tables : In::Other;
                } else if (k.text == QLatin1String(")") && !outer.empty()) {
                    in = outer.back();
                    outer.pop_back();
                } else if (k.text == QLatin1String(";")) {
                    in = In::Other;
                } else if (k.text == QLatin1String(",") && in == In::Condition) {
                    in = In::Tables;
                }
                continue;
            }
            if (k.kind == Kind::Word && !(i > 0 && punct(i - 1, "."))) {
                if (k.text == QLatin1String("USING")) {
                    // DELETE … USING names tables; JOIN … USING (…) names columns.
                    if (!punct(i + 1, "("))
                        in = In::Tables;
                } else if (k.text == QLatin1String("UPDATE") && word(i - 1, "KEY")) {
                    in = In::Other; // ON DUPLICATE KEY UPDATE sets columns
                } else if (listStarts.contains(k.text)) {
                    in = In::Tables;
                } else if (k.text == QLatin1String("ON")) {
                    if (in == In::Tables)
                        in = In::Condition;
                } else if (listEnds.contains(k.text)) {
                    in = In::Other;
                }
            }
            if (!isName(i) || !punct(i + 1, ".") || !isName(i + 2))
                continue;
            // A qualified name: database.table, table.column or database.table.column.
            const bool threeParts = punct(i + 3, ".") && isName(i + 4);
            const size_t after = threeParts ? i + 5 : i + 3;
            bool names = threeParts || punct(after, "(") || in == In::Tables;
            if (!names && i > 0) {
                const Token &before = t[i - 1];
                if (before.kind == Kind::Word && tableBefore.contains(before.text))
                    names = true;
                else if (before.kind == Kind::Word && before.text == QLatin1String("ON") && i > 1
                         && (word(i - 2, "INSERT") || word(i - 2, "UPDATE") || word(i - 2, "DELETE")))
                    names = true; // the table of a trigger
            }
            if (names)
                return QStringLiteral("dùng đối tượng của CSDL khác (%1)")
                    .arg(t[i].kind == Kind::Word ? t[i].raw : t[i].text);
            i = after - 1;
        }
        return QString();
    }

    std::vector<Token> t;
};

} // namespace

QString ExpandVersionComments(const QString &AStatement, unsigned long AServerVersion, bool AMariaDB)
{
    const QString &s = AStatement;
    QString out;
    out.reserve(s.size());
    int openRuns = 0; // version comments being run, whose "*/" is still to come
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            const qsizetype end = pastQuoted(s, i);
            out += QStringView(s).mid(i, end - i);
            i = end;
        } else if (c == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
            qsizetype j = i + 2;
            const bool mariaOnly = j + 1 < s.size() && (s[j] == u'M' || s[j] == u'm') && s[j + 1] == u'!';
            if (mariaOnly)
                ++j;
            if (j < s.size() && s[j] == u'!') {
                ++j;
                qsizetype digits = 0;
                while (digits < 6 && j + digits < s.size() && s[j + digits].isDigit())
                    ++digits;
                if (digits == 6 || digits == 5 || digits == 0) {
                    const unsigned long version = digits ? s.mid(j, digits).toULong() : 0;
                    const bool runs = (!mariaOnly || AMariaDB) && version <= AServerVersion;
                    if (runs) {
                        out += u' ';
                        ++openRuns;
                        i = j + digits;
                        continue;
                    }
                }
            }
            out += u' ';
            i = pastBlockComment(s, i + 2);
        } else if (c == u'*' && openRuns > 0 && i + 1 < s.size() && s[i + 1] == u'/') {
            out += u' ';
            --openRuns;
            i += 2;
        } else if (isLineCommentStart(s, i)) {
            i = pastLine(s, i);
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString DumpStatementRefusal(const QString &AStatement)
{
    return Check(AStatement).refusal();
}

QString SqlModeRefusal(const QString &AMode)
{
    // What the program's own sessions, its dumps and the servers its databases lived on set;
    // none of them changes how a name or a quoted text is read.
    static const QSet<QString> known{
        QStringLiteral("NO_AUTO_VALUE_ON_ZERO"), QStringLiteral("NO_AUTO_CREATE_USER"),
        QStringLiteral("NO_ENGINE_SUBSTITUTION"), QStringLiteral("STRICT_TRANS_TABLES"),
        QStringLiteral("STRICT_ALL_TABLES"),     QStringLiteral("ERROR_FOR_DIVISION_BY_ZERO"),
        QStringLiteral("NO_ZERO_DATE"),          QStringLiteral("NO_ZERO_IN_DATE"),
        QStringLiteral("TRADITIONAL"),           QStringLiteral("ONLY_FULL_GROUP_BY"),
        QStringLiteral("NO_DIR_IN_CREATE")};
    QStringList other;
    for (const QString &mode : AMode.toUpper().split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!known.contains(mode.trimmed()))
            other.append(mode.trimmed());
    if (other.isEmpty())
        return QString();
    return QStringLiteral("đặt chế độ sql_mode %1, mà bản sao lưu của chương trình không dùng").arg(other.join(u','));
}

QString ServerFoldedName(const QString &AName)
{
    // Letter by letter, as the server folds names: İ is i there, not i and a combining dot as in
    // QString::toLower.
    QString folded;
    folded.reserve(AName.size());
    for (const char32_t c : AName.toUcs4()) {
        const char32_t lower = c == 0x130 ? U'i' : QChar::toLower(c);
        folded += QString::fromUcs4(&lower, 1);
    }
    return folded;
}

QStringList QualifierNames(const QString &AText)
{
    const std::vector<Token> t = tokensOf(ExpandVersionComments(AText, ~0UL, true));
    QStringList names;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        const bool name = t[i].kind == Kind::Name || t[i].kind == Kind::Word;
        if (name && t[i + 1].kind == Kind::Punct && t[i + 1].text == QLatin1String(".")
            && !(i > 0 && t[i - 1].kind == Kind::Punct && t[i - 1].text == QLatin1String(".")))
            names.append(t[i].kind == Kind::Word ? t[i].raw : t[i].text);
    }
    names.removeDuplicates();
    return names;
}
