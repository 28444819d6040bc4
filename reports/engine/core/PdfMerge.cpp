/*
 * Joins PDF files by shifting their object numbers, without interpreting what the pages draw. A
 * Lexer cuts text into tokens; ParsedPart uses it to walk from startxref to the cross-reference
 * table, the trailer, the catalog and the page list of one part. MergePdfParts parses the parts
 * first, gives each a base number, then passes the objects it keeps through Renumbered to a
 * CountedOutput, whose running count supplies the offsets of the new table. Input these steps
 * cannot read ends in Malformed, which throws.
 */
#include "reports/engine/core/PdfMerge.h"

#include "platform/core/QorError.h"

#include <QIODevice>

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <string_view>

namespace rpt {

namespace {

[[noreturn]] void Malformed()
{
    throw qor::Error(QStringLiteral("Không ghép được các phần của tệp PDF: một phần không đúng dạng."));
}

bool IsWhite(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsDelimiter(char c)
{
    return std::string_view("()<>[]{}/%").find(c) != std::string_view::npos;
}

struct PdfToken
{
    enum Kind { Integer, Word, Name, Text, Open, Close } kind;
    size_t begin, end;
};

// The tokens of PDF's syntax, enough to find references and a dictionary's keys. Strings are read
// whole, so that nothing written inside one is taken for a reference; a stream's bytes are never
// read (the caller stops at the word "stream").
class Lexer
{
public:
    Lexer(std::string_view text, size_t from) : m_s(text), m_pos(from) {}

    std::optional<PdfToken> Next()
    {
        SkipSpace();
        if (m_pos >= m_s.size())
            return std::nullopt;
        const size_t begin = m_pos;
        const char c = m_s[m_pos];
        if (c == '(')
            return PdfToken{PdfToken::Text, begin, SkipString()};
        if (c == '<' || c == '>') {
            // The doubled bracket must be tried before the hex string, since both start with the
            // same character.
            if (m_pos + 1 < m_s.size() && m_s[m_pos + 1] == c) {
                m_pos += 2;
                return PdfToken{c == '<' ? PdfToken::Open : PdfToken::Close, begin, m_pos};
            }
            const size_t close = m_s.find('>', m_pos);
            if (c == '>' || close == std::string_view::npos)
                Malformed();
            m_pos = close + 1;
            return PdfToken{PdfToken::Text, begin, m_pos};
        }
        if (c == '[' || c == '{' || c == ']' || c == '}') {
            ++m_pos;
            return PdfToken{c == '[' || c == '{' ? PdfToken::Open : PdfToken::Close, begin, m_pos};
        }
        if (c == ')')
            Malformed();
        // The first character is taken unchecked, so that the slash of a name does not end it at
        // once: "/Type/Page" gives "/Type", then "/Page".
        ++m_pos;
        while (m_pos < m_s.size() && !IsWhite(m_s[m_pos]) && !IsDelimiter(m_s[m_pos]))
            ++m_pos;
        if (c == '/')
            return PdfToken{PdfToken::Name, begin, m_pos};
        // Only plain digits make an Integer; "-5" and "0.75" come out as Words and so cannot be
        // part of a reference.
        const bool digits = std::all_of(m_s.begin() + begin, m_s.begin() + m_pos, [](char d) { return d >= '0' && d <= '9'; });
        return PdfToken{digits ? PdfToken::Integer : PdfToken::Word, begin, m_pos};
    }

    std::string_view TextOf(const PdfToken &t) const { return m_s.substr(t.begin, t.end - t.begin); }

    long long NumberOf(const PdfToken &t) const
    {
        long long value = 0;
        const std::string_view text = TextOf(t);
        if (t.kind != PdfToken::Integer || std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
            Malformed();
        return value;
    }

    // The next token, which must be there.
    PdfToken Expect()
    {
        const std::optional<PdfToken> t = Next();
        if (!t)
            Malformed();
        return *t;
    }

    long long ExpectNumber() { return NumberOf(Expect()); }

    void ExpectWord(std::string_view word)
    {
        const PdfToken t = Expect();
        if (t.kind != PdfToken::Word || TextOf(t) != word)
            Malformed();
    }

    // The object a reference "N G R" names, read from its first number on.
    int ExpectReference()
    {
        const long long number = ExpectNumber();
        ExpectNumber();
        ExpectWord("R");
        return int(number);
    }

private:
    void SkipSpace()
    {
        while (m_pos < m_s.size()) {
            if (IsWhite(m_s[m_pos])) {
                ++m_pos;
            } else if (m_s[m_pos] == '%') {
                while (m_pos < m_s.size() && m_s[m_pos] != '\n' && m_s[m_pos] != '\r')
                    ++m_pos;
            } else {
                break;
            }
        }
    }

    // Starts on the opening parenthesis and returns the offset just after its partner. In
    // "(a(b)c)" the depth goes 1, 2, 1, 0, so the inner pair does not end the string. A string
    // that is never closed is malformed.
    size_t SkipString()
    {
        int depth = 0;
        for (; m_pos < m_s.size(); ++m_pos) {
            const char d = m_s[m_pos];
            // The character after a backslash is passed over, so an escaped parenthesis does not
            // change the depth.
            if (d == '\\')
                ++m_pos;
            else if (d == '(')
                ++depth;
            else if (d == ')' && --depth == 0)
                return ++m_pos;
        }
        Malformed();
    }

    std::string_view m_s;
    size_t m_pos;
};

// The lexer set after the key in the object's text, or nothing when the key is not there.
std::optional<Lexer> AfterKey(std::string_view text, std::string_view key)
{
    // Names are compared whole, slash included, and the first match at any nesting depth wins. The
    // lexer is returned by value, standing just after the key.
    Lexer lexer(text, 0);
    while (const std::optional<PdfToken> t = lexer.Next()) {
        // A stream's bytes could hold an unmatched parenthesis or bracket, on which Next would
        // throw, so the search ends before them.
        if (t->kind == PdfToken::Word && (lexer.TextOf(*t) == "stream" || lexer.TextOf(*t) == "endobj"))
            break;
        if (t->kind == PdfToken::Name && lexer.TextOf(*t) == key)
            return lexer;
    }
    return std::nullopt;
}

int ReferenceAt(std::string_view text, std::string_view key)
{
    std::optional<Lexer> lexer = AfterKey(text, key);
    if (!lexer)
        Malformed();
    return lexer->ExpectReference();
}

// One part as the writer made it: where each object lies, and which objects hold the document's
// catalog, its information and its page tree.
struct ParsedPart
{
    struct Object
    {
        int number;
        size_t begin, end;
    };

    // A view of the caller's QByteArray, not a copy: the PdfPart must outlive this object.
    std::string_view bytes;
    size_t headerEnd = 0;
    std::vector<Object> objects;   // in the file's order
    int size = 0;                  // one more than the highest object number
    int root = 0, info = 0, pageTree = 0;
    std::vector<int> kids;         // the pages in the part's own order

    explicit ParsedPart(const QByteArray &file) : bytes(file.constData(), size_t(file.size()))
    {
        const size_t startxref = bytes.rfind("startxref");
        if (startxref == std::string_view::npos)
            Malformed();
        const size_t xref = size_t(Lexer(bytes, startxref + 9).ExpectNumber());
        if (xref >= bytes.size())
            Malformed();
        Lexer table(bytes, xref);
        table.ExpectWord("xref");
        for (;;) {
            const PdfToken t = table.Expect();
            if (t.kind == PdfToken::Word && table.TextOf(t) == "trailer")
                break;
            const long long first = table.NumberOf(t), count = table.ExpectNumber();
            for (long long i = 0; i < count; ++i) {
                const long long offset = table.ExpectNumber();
                table.ExpectNumber();
                const PdfToken kind = table.Expect();
                if (table.TextOf(kind) == "n") {
                    if (offset <= 0 || size_t(offset) >= xref)
                        Malformed();
                    // In a section starting at 0, the entry at i = 3 belongs to object 3. Its end
                    // is not known until the objects are sorted by place.
                    objects.push_back({int(first + i), size_t(offset), 0});
                }
            }
        }
        // Starts at the table rather than at the word "trailer": the table is made of numbers and
        // the letters n and f, so the first names met are the trailer's.
        const std::string_view trailer = bytes.substr(xref);
        std::optional<Lexer> sizeAt = AfterKey(trailer, "/Size");
        if (!sizeAt)
            Malformed();
        size = int(sizeAt->ExpectNumber());
        root = ReferenceAt(trailer, "/Root");
        info = AfterKey(trailer, "/Info") ? ReferenceAt(trailer, "/Info") : 0;

        // The table goes by object number, but an object's end is found from the next one in the
        // file, so from here on place decides the order.
        std::sort(objects.begin(), objects.end(), [](const Object &a, const Object &b) { return a.begin < b.begin; });
        if (objects.empty())
            Malformed();
        for (size_t i = 0; i < objects.size(); ++i) {
            // Numbers from 1 to size - 1 stay inside the range the merge sets aside for this part,
            // so two parts cannot collide.
            if (objects[i].number <= 0 || objects[i].number >= size)
                Malformed();
            // With objects at 15 and 90 and the table at 200, the ends are 90 and 200.
            objects[i].end = i + 1 < objects.size() ? objects[i + 1].begin : xref;
        }
        headerEnd = objects.front().begin;

        // Text depends on the ends set above, so the catalog can be read only now.
        pageTree = ReferenceAt(Text(root), "/Pages");
        std::optional<Lexer> list = AfterKey(Text(pageTree), "/Kids");
        if (!list || list->Expect().kind != PdfToken::Open)
            Malformed();
        for (;;) {
            const PdfToken t = list->Expect();
            if (t.kind == PdfToken::Close)
                break;
            kids.push_back(int(list->NumberOf(t)));
            list->ExpectNumber();
            list->ExpectWord("R");
        }
    }

    std::string_view Text(const Object &o) const { return bytes.substr(o.begin, o.end - o.begin); }

    std::string_view Text(int number) const
    {
        for (const Object &o : objects)
            if (o.number == number)
                return Text(o);
        Malformed();
    }
};

// The object under its new number, with every reference in it renumbered; a stream's bytes are
// copied as they are.
QByteArray Renumbered(std::string_view object, int newNumber, const std::function<int(int)> &renumber)
{
    // The old "N G obj" heading is read to be checked and then left out; the new one is written
    // with generation 0.
    Lexer lexer(object, 0);
    lexer.ExpectNumber();
    lexer.ExpectNumber();
    const PdfToken obj = lexer.Expect();
    if (obj.kind != PdfToken::Word || lexer.TextOf(obj) != "obj")
        Malformed();
    QByteArray out = QByteArray::number(newNumber) + " 0 obj";
    size_t copied = obj.end;
    std::optional<PdfToken> before, last;
    while (const std::optional<PdfToken> t = lexer.Next()) {
        const std::string_view text = lexer.TextOf(*t);
        if (t->kind == PdfToken::Word && (text == "stream" || text == "endobj"))
            break;
        // A reference is known only at its R, so the two tokens before it are kept. With a base of
        // 10, "/Font 4 0 R" is copied up to the 4, 14 is written, and copying resumes at " 0 R".
        if (t->kind == PdfToken::Word && text == "R" && before && last && before->kind == PdfToken::Integer
            && last->kind == PdfToken::Integer) {
            out.append(object.data() + copied, qsizetype(before->begin - copied));
            out.append(QByteArray::number(renumber(int(lexer.NumberOf(*before)))));
            copied = before->end;
        }
        before = last;
        last = t;
    }
    out.append(object.data() + copied, qsizetype(object.size() - copied));
    return out;
}

// Offsets come from this count, which starts at 0, rather than from the device's position, so they
// are relative to the first byte written here.
class CountedOutput
{
public:
    explicit CountedOutput(QIODevice &out) : m_out(out) {}

    void Write(std::string_view bytes)
    {
        if (m_out.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
            throw qor::Error(QStringLiteral("Không ghi được tệp PDF: %1").arg(m_out.errorString()));
        m_written += qint64(bytes.size());
    }
    void Write(const QByteArray &bytes) { Write(std::string_view(bytes.constData(), size_t(bytes.size()))); }

    qint64 Written() const { return m_written; }

private:
    QIODevice &m_out;
    qint64 m_written = 0;
};

} // namespace

void MergePdfParts(const std::vector<PdfPart> &parts, QIODevice &out)
{
    std::vector<ParsedPart> parsed;
    parsed.reserve(parts.size());
    size_t pageCount = 0;
    for (const PdfPart &part : parts) {
        // Parsing and the page checks below come before the first write, so a part refused there
        // leaves out untouched.
        parsed.emplace_back(part.bytes);
        if (parsed.back().kids.size() != part.pages.size())
            Malformed();
        pageCount += part.pages.size();
    }
    if (parsed.empty())
        Malformed();

    // Each part's objects move up past the parts before it; the parts' own page trees give way to
    // one tree, the last object, that lists every page in the report's order.
    std::vector<int> bases;
    int next = 0;
    for (const ParsedPart &p : parsed) {
        // Sizes of 8 and 6 give bases 0 and 8, page tree number 14 and a total size of 15; object
        // 3 of the second part becomes 11.
        bases.push_back(next);
        next += p.size;
    }
    const int pageTree = next;
    const int size = pageTree + 1;
    std::vector<int> kids(pageCount, -1);
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t k = 0; k < parts[i].pages.size(); ++k) {
            const int at = parts[i].pages[k];
            // There are as many places as pages, so refusing a number that is out of range or
            // already taken also ensures that no place stays -1.
            if (at < 0 || size_t(at) >= pageCount || kids[size_t(at)] != -1)
                Malformed();
            kids[size_t(at)] = bases[i] + parsed[i].kids[k];
        }

    CountedOutput file(out);
    // Indexed by new number. Those left at -1, such as the dropped page trees, become free entries
    // in the table.
    std::vector<qint64> offsets(size_t(size), -1);
    file.Write(parsed.front().bytes.substr(0, parsed.front().headerEnd));
    for (size_t i = 0; i < parsed.size(); ++i) {
        const ParsedPart &p = parsed[i];
        const int base = bases[i];
        // Sends references to a part's own page tree to the shared one, so the pages' parent and
        // the first catalog's /Pages both lead there.
        const auto renumber = [&p, base, pageTree](int number) { return number == p.pageTree ? pageTree : base + number; };
        for (const ParsedPart::Object &o : p.objects) {
            // The old page trees are dropped, as are the catalog and information of the parts
            // after the first; their numbers stay unused.
            if (o.number == p.pageTree || (i > 0 && (o.number == p.root || o.number == p.info)))
                continue;
            offsets[size_t(base + o.number)] = file.Written();
            file.Write(Renumbered(p.Text(o), base + o.number, renumber));
        }
    }

    QByteArray tree = QByteArray::number(pageTree) + " 0 obj\n<<\n/Type /Pages\n/Kids \n[\n";
    for (const int kid : kids)
        tree += QByteArray::number(kid) + " 0 R\n";
    tree += "]\n/Count " + QByteArray::number(qsizetype(pageCount)) + "\n/ProcSet [/PDF /Text /ImageB /ImageC]\n>>\nendobj\n";
    offsets[size_t(pageTree)] = file.Written();
    file.Write(tree);

    const qint64 xref = file.Written();
    QByteArray table = "xref\n0 " + QByteArray::number(size) + "\n";
    // An entry must be 20 bytes long, hence the padding and the space before the line end: offset
    // 1234 gives "0000001234 00000 n ".
    for (const qint64 offset : offsets)
        table += offset < 0 ? QByteArray("0000000000 65535 f \n")
                            : QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    table += "trailer\n<<\n/Size " + QByteArray::number(size) + "\n";
    // The first part's base is 0, so its information and catalog numbers hold unchanged in the
    // merged file.
    if (parsed.front().info)
        table += "/Info " + QByteArray::number(parsed.front().info) + " 0 R\n";
    table += "/Root " + QByteArray::number(parsed.front().root) + " 0 R\n>>\nstartxref\n" + QByteArray::number(xref)
             + "\n%%EOF\n";
    file.Write(table);
}

} // namespace rpt
