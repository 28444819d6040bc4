#include "platform/xlsx/XlsxReader.h"

#include "platform/core/QorError.h"

#include <unzip.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>

namespace xlsx {

namespace {

qor::Error Damaged(const QString &path, const QString &why)
{
    return qor::Error(QStringLiteral("Tệp bảng tính \"%1\" bị hỏng hoặc không đúng định dạng: %2.")
                          .arg(path, why));
}

// Reads the package's parts on demand and counts every byte it expands, so that a package whose
// headers understate its sizes is still stopped at the limit. The central directory is walked
// once: each part is then reached through its own position, whatever the number of parts.
class Package
{
public:
    Package(const QString &path, const XlsxLimits &limits) : m_path(path), m_limits(limits)
    {
        const QFileInfo info(path);
        if (!info.isFile())
            throw qor::Error(QStringLiteral("Không tìm thấy tệp bảng tính \"%1\".").arg(path));
        if (info.size() > limits.MaxFileBytes)
            throw qor::Error(QStringLiteral("Tệp bảng tính \"%1\" quá lớn (%2 byte; tối đa %3 byte).")
                                 .arg(path, QString::number(info.size()), QString::number(limits.MaxFileBytes)));
        m_zip = unzOpen64(QFile::encodeName(path).constData());
        if (!m_zip)
            throw Damaged(path, QStringLiteral("không mở được gói nén"));
        qint64 declared = 0;
        for (int rc = unzGoToFirstFile(m_zip); rc == UNZ_OK; rc = unzGoToNextFile(m_zip)) {
            unz_file_info64 entry{};
            char name[1024];
            Entry part;
            if (unzGetCurrentFileInfo64(m_zip, &entry, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK
                || unzGetFilePos64(m_zip, &part.Position) != UNZ_OK)
                throw Damaged(path, QStringLiteral("mục lục gói nén sai"));
            declared += qint64(entry.uncompressed_size);
            part.Name = QString::fromUtf8(name);
            part.Size = qint64(entry.uncompressed_size);
            if (part.Name.endsWith(u'/'))
                continue;   // a folder entry holds nothing
            // Parts are named without regard to case: a second part of a name would be read in
            // one place and the first written back in another.
            if (m_index.contains(part.Name.toLower()))
                throw Damaged(path, QStringLiteral("hai phần cùng tên \"%1\"").arg(part.Name));
            m_index.insert(part.Name.toLower(), m_entries.size());
            m_entries.push_back(std::move(part));
        }
        if (declared > limits.MaxExpandedBytes)
            TooLarge();
    }
    ~Package() { unzClose(m_zip); }
    Package(const Package &) = delete;
    Package &operator=(const Package &) = delete;

    bool Has(const QString &name) const { return m_index.contains(name.toLower()); }

    // The part's size expanded, as the package's index declares it (0 for a part it lacks).
    qint64 Size(const QString &name) const
    {
        const auto found = m_index.constFind(name.toLower());
        return found == m_index.constEnd() ? 0 : m_entries[*found].Size;
    }

    // The part's bytes, expanded once: a part asked for again is not expanded again.
    const QByteArray &Read(const QString &name)
    {
        const auto found = m_index.constFind(name.toLower());
        if (found == m_index.constEnd())
            throw Damaged(m_path, QStringLiteral("thiếu phần \"%1\"").arg(name));
        Entry &part = m_entries[*found];
        if (!part.Loaded) {
            part.Bytes = Expand(part);
            part.Loaded = true;
        }
        return part.Bytes;
    }

    // Every part in the package's order, each expanded.
    std::vector<XlsxPart> TakeParts()
    {
        std::vector<XlsxPart> parts;
        parts.reserve(m_entries.size());
        for (Entry &e : m_entries) {
            Read(e.Name);
            parts.push_back({e.Name, std::move(e.Bytes)});
            e.Loaded = false;
        }
        return parts;
    }

    // Lets go of a part's bytes that nobody keeps.
    void Forget(const QString &name)
    {
        const auto found = m_index.constFind(name.toLower());
        if (found != m_index.constEnd() && !m_limits.KeepParts) {
            m_entries[*found].Bytes = QByteArray();
            m_entries[*found].Loaded = false;
        }
    }

private:
    struct Entry
    {
        QString Name;
        qint64 Size = 0;
        unz64_file_pos Position{};
        QByteArray Bytes;
        bool Loaded = false;
    };

    QByteArray Expand(const Entry &part)
    {
        if (unzGoToFilePos64(m_zip, &part.Position) != UNZ_OK || unzOpenCurrentFile(m_zip) != UNZ_OK)
            throw Damaged(m_path, QStringLiteral("không đọc được phần \"%1\"").arg(part.Name));
        QByteArray bytes;
        // Room for what the package declares, within the limit: no doubling on the way.
        bytes.reserve(qsizetype(std::clamp<qint64>(part.Size, 0, m_limits.MaxExpandedBytes - m_expanded)));
        char buffer[65536];
        for (;;) {
            const int n = unzReadCurrentFile(m_zip, buffer, sizeof buffer);
            if (n < 0) {
                unzCloseCurrentFile(m_zip);
                throw Damaged(m_path, QStringLiteral("không giải nén được phần \"%1\"").arg(part.Name));
            }
            if (n == 0)
                break;
            m_expanded += n;
            if (m_expanded > m_limits.MaxExpandedBytes) {
                unzCloseCurrentFile(m_zip);
                TooLarge();
            }
            bytes.append(buffer, n);
        }
        if (unzCloseCurrentFile(m_zip) != UNZ_OK)
            throw Damaged(m_path, QStringLiteral("phần \"%1\" sai mã kiểm tra").arg(part.Name));
        return bytes;
    }

    [[noreturn]] void TooLarge() const
    {
        throw qor::Error(QStringLiteral("Tệp bảng tính \"%1\" giải nén vượt quá %2 byte; không đọc.")
                             .arg(m_path, QString::number(m_limits.MaxExpandedBytes)));
    }

    QString m_path;
    XlsxLimits m_limits;
    unzFile m_zip = nullptr;
    std::vector<Entry> m_entries;             // in the package's order
    QHash<QString, size_t> m_index;           // lower-cased name -> entry
    qint64 m_expanded = 0;
};

void CheckXml(const QXmlStreamReader &xml, const QString &path, const QString &part)
{
    if (xml.hasError())
        throw Damaged(path, QStringLiteral("phần \"%1\": %2").arg(part, xml.errorString()));
}

// A workbook's XML nests a few levels deep; a part nested deeper than this is refused as it is
// read, before the reader's stack of open elements grows with it.
constexpr int kMaxXmlDepth = 256;

// Reads the next token and keeps the depth of open elements; raises past the limit.
void Step(QXmlStreamReader &xml, int &depth, const QString &path, const QString &part)
{
    xml.readNext();
    if (xml.isStartElement()) {
        if (++depth > kMaxXmlDepth)
            throw Damaged(path, QStringLiteral("phần \"%1\" lồng nhau quá %2 cấp").arg(part).arg(kMaxXmlDepth));
    } else if (xml.isEndElement()) {
        --depth;
    }
}

// The text of a <si> or <is> element: plain <t>, or the <t> of every rich-text run; phonetic
// runs (<rPh>) are not part of the value.
// The most characters a cell holds in the format; a longer text is no cell's.
constexpr qsizetype kMaxCellText = 32767;

// The text of a string item (<si> or <is>) without its phonetic runs. A text beyond what a cell
// holds is refused as it is read, before a copy of it is made.
QString ReadStringItem(QXmlStreamReader &xml, int &depth, const QString &path, const QString &partName)
{
    QString text;
    const QString end = xml.name().toString();
    const int level = depth;
    int phonetic = 0;
    bool inText = false;
    while (!xml.atEnd()) {
        Step(xml, depth, path, partName);
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t" && phonetic == 0)
                inText = true;
        } else if (xml.isCharacters() && inText) {
            if (text.size() + xml.text().size() > kMaxCellText)
                throw Damaged(path, QStringLiteral("một ô chứa văn bản dài hơn %1 ký tự").arg(kMaxCellText));
            text += xml.text();
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh")
                --phonetic;
            else if (xml.name() == u"t")
                inText = false;
            else if (xml.name() == end && depth < level)
                break;
        }
    }
    return text;
}

// The XML of a part, read through a device: the stream reader then decodes it a block at a time
// instead of holding all of it as text beside its bytes.
struct PartXml
{
    explicit PartXml(const QByteArray &bytes) : buffer(const_cast<QByteArray *>(&bytes))
    {
        buffer.open(QIODevice::ReadOnly);
        xml.setDevice(&buffer);
    }
    QBuffer buffer;
    QXmlStreamReader xml;
};

// Tells the caller how far the read is, counting the expanded bytes of the parts that hold cells,
// and stops the read when the answer is no.
class ReadProgress
{
public:
    ReadProgress(const XlsxLimits &limits, const QString &path, qint64 total)
        : m_tell(limits.Progress), m_path(path), m_total(std::max<qint64>(total, 1))
    {
    }

    // A part of the given size begins.
    void Begin(qint64 size)
    {
        m_part = size;
        m_items = 0;
    }
    // One more cell or string of the part: every few thousand, the place in the part is told.
    void Item(const QXmlStreamReader &xml)
    {
        if (++m_items % kItemsBetween == 0)
            Tell(m_before + std::clamp<qint64>(xml.characterOffset(), 0, m_part));
    }
    // The part is read whole.
    void End()
    {
        m_before += m_part;
        Tell(m_before);
    }

private:
    static constexpr qint64 kItemsBetween = 4096;

    void Tell(qint64 done) const { TellProgress(m_tell, m_path, std::min(done, m_total), m_total); }

    const std::function<bool(qint64, qint64)> &m_tell;
    QString m_path;
    qint64 m_total;
    qint64 m_before = 0;
    qint64 m_part = 0;
    qint64 m_items = 0;
};

// A workbook holds no more cells, and so needs no more shared strings, than the cell limit.
[[noreturn]] void TooManyCells(const QString &path, const XlsxLimits &limits)
{
    throw qor::Error(TooManyCellsText(path, limits.MaxCells));
}

QStringList ReadSharedStrings(const QByteArray &bytes, const QString &path, const XlsxLimits &limits,
                              ReadProgress &progress)
{
    const QString partName = QStringLiteral("sharedStrings");
    QStringList strings;
    PartXml part(bytes);
    QXmlStreamReader &xml = part.xml;
    int depth = 0;
    while (!xml.atEnd()) {
        Step(xml, depth, path, partName);
        if (xml.isStartElement() && xml.name() == u"si") {
            if (strings.size() >= limits.MaxCells)
                TooManyCells(path, limits);
            strings << ReadStringItem(xml, depth, path, partName);
            progress.Item(xml);
        }
    }
    CheckXml(xml, path, QStringLiteral("sharedStrings"));
    return strings;
}

// "AB12" -> column 27 (from 0), row 11 (from 0); false when the text is no cell reference. The
// numbers are not held to the format's limits here (the sheet's extent check names those), only
// kept from overflowing.
bool ParseCellRef(QStringView ref, qint64 &row, qint64 &col)
{
    constexpr qint64 kFar = qint64(1) << 40;
    int i = 0;
    col = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        col = std::min(kFar, col * 26 + (ref[i].toUpper().unicode() - 'A' + 1));
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    row = ref.mid(i).toLongLong(&ok);
    if (!ok || row < 1)
        return false;
    row = std::min(kFar, row) - 1;
    col -= 1;
    return true;
}

} // namespace

// The rows and columns of an area from A1 on, checked against the limits before anything of
// that size is made.
void CheckSheetExtent(qint64 rows, qint64 columns, const XlsxLimits &limits, const QString &path, const QString &sheet)
{
    if (rows <= limits.MaxRows && columns <= limits.MaxColumns && rows * columns <= limits.MaxCells)
        return;
    throw qor::Error(QStringLiteral("Trang \"%1\" của tệp bảng tính \"%2\" quá lớn (%3 dòng × %4 cột); chỉ đọc "
                                    "trang có tối đa %5 dòng, %6 cột và %7 ô.")
                         .arg(sheet, path, QString::number(rows), QString::number(columns), QString::number(limits.MaxRows),
                              QString::number(limits.MaxColumns), QString::number(limits.MaxCells)));
}

namespace {

QVariant CellValue(const QString &type, const QString &raw, const QString &inlineText,
                   const QStringList &shared, const QString &path)
{
    if (type == u"s") {
        bool ok = false;
        const int index = raw.toInt(&ok);
        if (!ok || index < 0 || index >= shared.size())
            throw Damaged(path, QStringLiteral("chỉ số chuỗi %1 không có").arg(raw));
        return shared[index];
    }
    if (type == u"inlineStr")
        return inlineText;
    if (raw.isNull())
        return {};
    if (type == u"str" || type == u"e")
        return raw;
    if (type == u"b")
        return raw.trimmed() == u"1";
    bool ok = false;
    const double number = raw.toDouble(&ok);
    if (!ok)
        throw Damaged(path, QStringLiteral("giá trị số \"%1\" không đọc được").arg(raw));
    return number;
}

const QHash<int, QString> &BuiltInFormats()
{
    static const QHash<int, QString> builtIn = {
        {1, QStringLiteral("0")},          {2, QStringLiteral("0.00")},      {3, QStringLiteral("#,##0")},
        {4, QStringLiteral("#,##0.00")},   {9, QStringLiteral("0%")},        {10, QStringLiteral("0.00%")},
        {14, QStringLiteral("mm-dd-yy")},  {15, QStringLiteral("d-mmm-yy")}, {16, QStringLiteral("d-mmm")},
        {17, QStringLiteral("mmm-yy")},    {18, QStringLiteral("h:mm AM/PM")}, {19, QStringLiteral("h:mm:ss AM/PM")},
        {20, QStringLiteral("h:mm")},      {21, QStringLiteral("h:mm:ss")},  {22, QStringLiteral("m/d/yy h:mm")},
        {45, QStringLiteral("mm:ss")},     {46, QStringLiteral("[h]:mm:ss")}, {47, QStringLiteral("mmss.0")},
        {49, QStringLiteral("@")},
    };
    return builtIn;
}

// The number format of each cell style, by the style's index: custom formats from numFmts,
// the built-in ones by their fixed numbers.
QStringList ReadCellFormats(const QByteArray &bytes, const QString &path)
{
    QHash<int, QString> custom;
    QStringList formats;
    bool inCellXfs = false;
    QXmlStreamReader xml(bytes);
    int depth = 0;
    while (!xml.atEnd()) {
        Step(xml, depth, path, QStringLiteral("styles"));
        if (xml.isStartElement() && xml.name() == u"numFmt") {
            custom.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                          xml.attributes().value(QLatin1String("formatCode")).toString());
        } else if (xml.isStartElement() && xml.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
        } else if (inCellXfs && xml.isStartElement() && xml.name() == u"xf") {
            const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
            formats.append(custom.contains(id) ? custom.value(id) : BuiltInNumberFormat(id));
        }
    }
    CheckXml(xml, path, QStringLiteral("styles"));
    return formats;
}

// `filled` counts the cells of the workbook read so far.
void ReadSheet(const QByteArray &bytes, const QStringList &shared, const QStringList &cellFormats, const QString &path,
               const XlsxLimits &limits, qint64 &filled, XlsxSheet &sheet, ReadProgress &progress)
{
    PartXml part(bytes);
    QXmlStreamReader &xml = part.xml;
    qint64 nextRow = 0;
    qint64 nextCol = 0;
    qint64 currentRow = -1;
    int depth = 0;
    while (!xml.atEnd()) {
        Step(xml, depth, path, sheet.Name);
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"dimension") {
            // "A1:XFD4000" or "B2": the declared extent is refused before any cell is read.
            const QStringView ref = xml.attributes().value(QLatin1String("ref"));
            const QStringView last = ref.mid(ref.lastIndexOf(u':') + 1);
            qint64 row = 0, col = 0;
            if (ParseCellRef(last, row, col))
                CheckSheetExtent(row + 1, col + 1, limits, path, sheet.Name);
        } else if (xml.name() == u"row") {
            bool ok = false;
            const qint64 r = xml.attributes().value(QLatin1String("r")).toLongLong(&ok);
            currentRow = ok && r >= 1 ? r - 1 : nextRow;
            nextRow = currentRow + 1;
            nextCol = 0;
        } else if (xml.name() == u"c") {
            qint64 row = currentRow < 0 ? 0 : currentRow;
            qint64 col = nextCol;
            const auto attrs = xml.attributes();
            const QStringView ref = attrs.value(QLatin1String("r"));
            if (!ref.isEmpty() && !ParseCellRef(ref, row, col))
                throw Damaged(path, QStringLiteral("địa chỉ ô \"%1\" sai").arg(ref.toString()));
            nextCol = col + 1;
            progress.Item(xml);
            const QString type = attrs.value(QLatin1String("t")).toString();
            const QString format = cellFormats.value(attrs.value(QLatin1String("s")).toInt());
            QString raw;
            QString inlineText;
            const int level = depth;
            while (!xml.atEnd()) {
                Step(xml, depth, path, sheet.Name);
                if (xml.isStartElement() && xml.name() == u"v") {
                    raw = xml.readElementText();
                    --depth;   // the reader stands on its end
                } else if (xml.isStartElement() && xml.name() == u"is") {
                    inlineText = ReadStringItem(xml, depth, path, sheet.Name);
                } else if (xml.isEndElement() && xml.name() == u"c" && depth < level) {
                    break;
                }
            }
            const QVariant value = CellValue(type, raw, inlineText, shared, path);
            if (!value.isValid())
                continue;
            CheckSheetExtent(std::max<qint64>(sheet.RowCount(), row + 1), std::max<qint64>(sheet.ColumnCount(), col + 1),
                        limits, path, sheet.Name);
            if (++filled > limits.MaxCells)
                TooManyCells(path, limits);
            sheet.Put(int(row), int(col), value, format);
        }
    }
    CheckXml(xml, path, sheet.Name);
}

QHash<QString, QString> ReadRelationships(const QByteArray &bytes, const QString &path)
{
    QHash<QString, QString> targets;
    QXmlStreamReader xml(bytes);
    int depth = 0;
    while (!xml.atEnd()) {
        Step(xml, depth, path, QStringLiteral("workbook.xml.rels"));
        if (xml.isStartElement() && xml.name() == u"Relationship") {
            QString target = xml.attributes().value(QLatin1String("Target")).toString();
            target = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
            targets.insert(xml.attributes().value(QLatin1String("Id")).toString(), target);
        }
    }
    CheckXml(xml, path, QStringLiteral("workbook.xml.rels"));
    return targets;
}

} // namespace

QVariant XlsxSheet::Cell(int row, int col) const
{
    const auto found = Cells.find({row, col});
    return found == Cells.end() ? QVariant() : found->second.Value;
}

QString XlsxSheet::Format(int row, int col) const
{
    const auto found = Cells.find({row, col});
    return found == Cells.end() ? QString() : found->second.Format;
}

void XlsxSheet::Put(int row, int col, const QVariant &value, const QString &format)
{
    Cells[{row, col}] = Entry{value, format};
    m_rows = std::max(m_rows, row + 1);
    m_columns = std::max(m_columns, col + 1);
}

bool IsDateFormat(const QString &format)
{
    bool quoted = false;
    int bracket = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\\') {
            ++i;
            continue;
        }
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'[')
            ++bracket;
        else if (!quoted && c == u']' && bracket > 0)
            --bracket;
        else if (!quoted && !bracket && QStringLiteral("dmyhsDMYHS").contains(c))
            return true;
    }
    return false;
}

QStringList XlsxWorkbook::SheetNames() const
{
    QStringList names;
    for (const XlsxSheet &s : m_sheets)
        names << s.Name;
    return names;
}

const XlsxSheet &XlsxWorkbook::Sheet(const QString &name) const
{
    for (const XlsxSheet &s : m_sheets)
        if (s.Name.compare(name, Qt::CaseInsensitive) == 0)
            return s;
    throw qor::Error(QStringLiteral("Bảng tính không có trang \"%1\".").arg(name));
}

XlsxWorkbook XlsxWorkbook::Read(const QString &path, const XlsxLimits &limits)
{
    Package package(path, limits);
    const QString workbookPart = QStringLiteral("xl/workbook.xml");
    // A binary workbook is a package too, whatever its name, of parts this reader does not know.
    if (!package.Has(workbookPart) && package.Has(QStringLiteral("xl/workbook.bin")))
        throw qor::Error(QStringLiteral("Tệp \"%1\" là sổ tính nhị phân (.xlsb), chương trình không đọc được; hãy mở nó bằng "
                                        "chương trình bảng tính và lưu lại thành .xlsx hoặc .xls.")
                             .arg(path));
    const QHash<QString, QString> targets =
        ReadRelationships(package.Read(QStringLiteral("xl/_rels/workbook.xml.rels")), path);
    const QStringList cellFormats = package.Has(QStringLiteral("xl/styles.xml"))
        ? ReadCellFormats(package.Read(QStringLiteral("xl/styles.xml")), path)
        : QStringList();

    XlsxWorkbook book;
    struct Entry { QString Name, Target; };
    std::vector<Entry> entries;
    QHash<QString, QString> localNames;
    QXmlStreamReader xml(package.Read(workbookPart));
    int depth = 0;
    while (!xml.atEnd()) {
        Step(xml, depth, path, QStringLiteral("workbook"));
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"sheet") {
            const auto attrs = xml.attributes();
            QString rid;
            for (const QXmlStreamAttribute &a : attrs)
                if (a.name() == u"id")   // r:id, whatever the prefix is bound to
                    rid = a.value().toString();
            const auto target = targets.constFind(rid);
            if (target == targets.constEnd())
                throw Damaged(path, QStringLiteral("trang \"%1\" không có nội dung")
                                        .arg(attrs.value(QLatin1String("name")).toString()));
            entries.push_back({attrs.value(QLatin1String("name")).toString(), *target});
        } else if (xml.name() == u"definedName") {
            const QString name = xml.attributes().value(QLatin1String("name")).toString();
            const bool local = xml.attributes().hasAttribute(QLatin1String("localSheetId"));
            const int sheetIndex = xml.attributes().value(QLatin1String("localSheetId")).toInt();
            const QString text = xml.readElementText();
            --depth;   // the reader stands on its end
            (local ? localNames : book.m_names).insert(name, text);
            if (local)
                book.m_localNames.push_back({name, sheetIndex, text});
        }
    }
    CheckXml(xml, path, QStringLiteral("workbook"));
    // A name local to one sheet is kept only when no workbook-wide name has the same spelling.
    for (auto it = localNames.constBegin(); it != localNames.constEnd(); ++it)
        if (!book.m_names.contains(it.key()))
            book.m_names.insert(it.key(), it.value());

    const QString sharedPart = QStringLiteral("xl/sharedStrings.xml");
    qint64 total = package.Size(sharedPart);
    for (const Entry &e : entries)
        total += package.Size(e.Target);
    ReadProgress progress(limits, path, total);
    QStringList shared;
    if (package.Has(sharedPart)) {
        progress.Begin(package.Size(sharedPart));
        shared = ReadSharedStrings(package.Read(sharedPart), path, limits, progress);
        package.Forget(sharedPart);
        progress.End();
    }

    qint64 filled = 0;
    for (const Entry &e : entries) {
        XlsxSheet sheet;
        sheet.Name = e.Name;
        sheet.Part = e.Target;
        progress.Begin(package.Size(e.Target));
        if (package.Has(e.Target)) {   // chart sheets and the like have no cells to read
            ReadSheet(package.Read(e.Target), shared, cellFormats, path, limits, filled, sheet, progress);
            package.Forget(e.Target);
        }
        book.m_sheets.push_back(std::move(sheet));
        progress.End();
    }
    if (limits.KeepParts)
        book.m_parts = package.TakeParts();
    return book;
}

QString CancelledReadText(const QString &path)
{
    return QStringLiteral("Đã dừng đọc tệp bảng tính \"%1\" theo yêu cầu.").arg(path);
}

void TellProgress(const std::function<bool(qint64, qint64)> &progress, const QString &path, qint64 done, qint64 total)
{
    if (progress && !progress(done, total))
        throw ReadCancelled(path);
}

QString BuiltInNumberFormat(int id) { return BuiltInFormats().value(id); }

int BuiltInNumberFormatId(const QString &format)
{
    const QHash<int, QString> &formats = BuiltInFormats();
    for (auto it = formats.cbegin(); it != formats.cend(); ++it)
        if (it.value() == format)
            return it.key();
    return -1;
}

QString TooManyCellsText(const QString &path, qint64 maxCells)
{
    return QStringLiteral("Tệp bảng tính \"%1\" có hơn %2 ô; chỉ đọc bảng tính có tối đa %2 ô.").arg(path, QString::number(maxCells));
}

QDate DateFromSerial(double serial)
{
    if (serial < 1)
        return {};
    const qint64 days = qint64(serial);
    // Day 60 is the 29th of February 1900, which did not exist; the file format keeps it, so
    // serials from 61 on count from 1899-12-30 and those before from 1899-12-31.
    if (days == 60)
        return QDate(1900, 2, 28);
    return days < 60 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
}

double SerialFromDate(const QDate &date)
{
    if (!date.isValid())
        return 0;
    const qint64 days = QDate(1899, 12, 30).daysTo(date);
    return days < 61 ? double(days - 1) : double(days);
}

} // namespace xlsx
