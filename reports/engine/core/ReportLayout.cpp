// Preparing a report: walking the bands of each page over the bound data sets and placing what
// they print on pages. A data band with group headers before it and group footers after it
// forms a section: the first footer closes the innermost group. Sums are kept per data band
// and restart with the group (group bands), with the page (page bands), or never.
#include "reports/engine/core/Report.h"

#include "platform/core/QorError.h"
#include "platform/win/NativePath.h"
#include "reports/engine/core/ReportExpression.h"
#include "reports/engine/core/ReportFunctions.h"
#include "reports/engine/core/ReportQRObjects.h"
#include "reports/engine/qrcode/QorCode128.h"
#include "reports/engine/qrcode/QorEan13.h"
#include "reports/engine/qrcode/QorQRMatrix.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <limits>

namespace rpt {

MemoStyle MemoStyle::Of(const MemoView &m)
{
    MemoStyle s;
    s.fontFamily = m.fontFamily;
    s.fontSize = m.fontSize;
    s.bold = m.bold;
    s.italic = m.italic;
    s.hAlign = m.hAlign;
    s.vAlign = m.vAlign;
    s.wordWrap = m.wordWrap;
    s.frame = m.frame;
    s.color = m.color;
    s.fill = m.fill;
    return s;
}

bool MemoStyle::operator==(const MemoStyle &o) const
{
    return fontFamily == o.fontFamily && fontSize == o.fontSize && bold == o.bold && italic == o.italic
           && hAlign == o.hAlign && vAlign == o.vAlign && wordWrap == o.wordWrap && frame.left == o.frame.left
           && frame.top == o.frame.top && frame.right == o.frame.right && frame.bottom == o.frame.bottom
           && frame.width == o.frame.width && frame.dotted == o.frame.dotted && color == o.color && fill == o.fill;
}

namespace {

struct Accumulator
{
    double sum = 0;
    qint64 count = 0;
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    void Reset() { *this = Accumulator(); }
};

struct Section
{
    std::vector<Band *> headers;   // outermost first
    Band *data = nullptr;
    std::vector<Band *> footers;   // innermost first
};

QString Key(const QString &name)
{
    return name.toUpper();
}

// Without a sink it only counts pages: page breaks follow band heights alone, so the objects of
// a band are neither evaluated nor placed.
class Preparer final : public ExprContext
{
public:
    Preparer(Report &report, int totalPages, const Report::PageSink *sink)
        : m_report(report), m_totalPages(totalPages), m_sink(sink)
    {
    }

    // The number of pages laid out.
    int Run()
    {
        for (const auto &page : m_report.Pages())
            if (page->visible)
                RunPage(*page);
        return m_pageNo;
    }

    // ExprContext
    QVariant Name(const QString &name, bool &found) override
    {
        found = true;
        if (m_report.HasVariable(name)) {
            if (++m_depth > 32) {
                m_depth = 0;
                throw qor::Error(QStringLiteral("Biến \"%1\" của mẫu in tự tham chiếu đến chính nó.").arg(name));
            }
            QVariant v = VariableValue(name);
            --m_depth;
            return v;
        }
        const QString key = Key(name);
        if (key == QLatin1String("LINE"))
            return m_line;
        if (key == QLatin1String("LINE#"))
            return m_lineAll;
        if (key == QLatin1String("PAGE") || key == QLatin1String("PAGE#"))
            return m_pageNo;
        if (key == QLatin1String("TOTALPAGES"))
            return m_totalPages;
        if (key == QLatin1String("DATE"))
            return QDate::currentDate();
        if (key == QLatin1String("TIME"))
            return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        found = false;
        return {};
    }

    // Expressions name a field by the same two strings on every line: the data set and the
    // column they name are looked up once per pair of strings. The strings are kept with the
    // column, so their text cannot be freed and another text take their place.
    QVariant Field(const QString &dataSet, const QString &field) override
    {
        const std::pair<const QChar *, const QChar *> key(dataSet.constData(), field.constData());
        auto it = m_fields.find(key);
        if (it == m_fields.end() || it->dataSet != dataSet || it->field != field) {
            const ReportDataSet *slot = m_report.FindDataSet(dataSet);
            const dac::DataSet *ds = slot ? slot->DataSet : nullptr;
            const int index = ds && ds->FieldCount() > 0 ? ds->FindFieldIndex(field) : -1;
            if (index < 0)
                return ReportFieldValue(m_report, dataSet, field);   // null, or the error naming it
            if (m_fields.size() >= 4096)   // strings made afresh on each call: never found again
                m_fields.clear();
            it = m_fields.insert(key, FoundField{dataSet, field, slot, ds, index});
        }
        if (it->slot->DataSet != it->ds || it->index >= it->ds->FieldCount())
            return ReportFieldValue(m_report, dataSet, field);
        return ReportCellValue(*it->ds, it->index);
    }

    QVariant Function(const QString &upperName, const QVariantList &args, bool &handled) override
    {
        return m_report.CallUserFunction(upperName, args, handled);
    }

    QVariant Aggregate(const ExprNode &node) override
    {
        const Accumulator &a = m_acc[&node];
        if (node.name == QLatin1String("COUNT"))
            return a.count;
        if (node.name == QLatin1String("AVG"))
            return a.count ? a.sum / double(a.count) : 0.0;
        if (node.name == QLatin1String("MIN"))
            return a.count ? a.min : 0.0;
        if (node.name == QLatin1String("MAX"))
            return a.count ? a.max : 0.0;
        return a.sum;
    }

private:
    QVariant VariableValue(const QString &name)
    {
        const QString expression = m_report.VariableExpression(name);
        if (expression.isEmpty())
            return m_report.VariableValue(name);
        auto it = m_variableNodes.find(expression);
        if (it == m_variableNodes.end()) {
            std::shared_ptr<ExprNode> node(TryParseExpression(expression.trimmed()).release());
            it = m_variableNodes.insert(expression, node);
        }
        if (*it)
            return Evaluate(**it, *this);
        return EvaluateVariableText(expression, *this);
    }

    const std::vector<TextPart> &PartsOf(const MemoView &memo)
    {
        auto it = m_parts.find(&memo);
        if (it == m_parts.end() || it->first != memo.text)
            it = m_parts.insert(&memo, {memo.text, SplitMemoText(memo.text)});
        return it->second;
    }

    std::shared_ptr<const ExprNode> NodeOf(const QString &expression)
    {
        auto it = m_nodes.find(expression);
        if (it == m_nodes.end())
            it = m_nodes.insert(expression, std::shared_ptr<const ExprNode>(ParseExpression(expression).release()));
        return *it;
    }

    // The data band a sum reads (its last argument naming a band), and what it sums.
    void RegisterAggregates(const Page &page, const Band &owner, const QString &fallbackBand)
    {
        for (const auto &object : owner.objects) {
            if (object->kind() != ReportObject::Kind::Memo)
                continue;
            for (const TextPart &part : PartsOf(static_cast<const MemoView &>(*object))) {
                if (!part.expression)
                    continue;
                ForEachAggregate(*part.expression, [&](const ExprNode &node) {
                    QString band = fallbackBand;
                    if (!node.args.empty() && node.args.back()->type == ExprNode::Type::Name) {
                        for (const auto &b : page.bands)
                            if (b->name.compare(node.args.back()->name, Qt::CaseInsensitive) == 0)
                                band = b->name;
                    }
                    m_aggByData[Key(band)].append(&node);
                    m_aggByOwner[&owner].append(&node);
                });
            }
        }
    }

    void Accumulate(const Band &data)
    {
        if (!m_sink)
            return;
        const auto it = m_aggByData.constFind(Key(data.name));
        if (it == m_aggByData.constEnd())
            return;
        for (const ExprNode *node : *it) {
            Accumulator &a = m_acc[node];
            ++a.count;
            const bool hasValue = !node->args.empty() && !(node->args.size() == 1 && node->name == QLatin1String("COUNT"));
            if (!hasValue)
                continue;
            const double v = ToNumber(Evaluate(*node->args.front(), *this));
            a.sum += v;
            a.min = std::min(a.min, v);
            a.max = std::max(a.max, v);
        }
    }

    void ResetAggregatesOf(const Band *owner)
    {
        if (!owner)
            return;
        for (const ExprNode *node : m_aggByOwner.value(owner))
            m_acc[node].Reset();
    }

    void RunPage(const Page &page)
    {
        m_page = &page;
        m_pageHeader = m_pageFooter = nullptr;
        Band *title = nullptr, *summary = nullptr;
        std::vector<Section> sections;
        std::vector<Band *> pendingHeaders;
        QString firstData;
        for (const auto &b : page.bands) {
            switch (b->kind) {
            case BandKind::ReportTitle: title = b.get(); break;
            case BandKind::ReportSummary: summary = b.get(); break;
            case BandKind::PageHeader: m_pageHeader = b.get(); break;
            case BandKind::PageFooter: m_pageFooter = b.get(); break;
            case BandKind::GroupHeader: pendingHeaders.push_back(b.get()); break;
            case BandKind::MasterData:
                sections.push_back(Section{pendingHeaders, b.get(), {}});
                pendingHeaders.clear();
                if (firstData.isEmpty())
                    firstData = b->name;
                break;
            case BandKind::GroupFooter:
                if (!sections.empty())
                    sections.back().footers.push_back(b.get());
                break;
            }
        }
        for (const auto &b : page.bands)
            RegisterAggregates(page, *b, firstData);

        // The first page opens with the title, and the page header follows it.
        StartPage(title == nullptr);
        if (title) {
            Place(*title);
            if (m_pageHeader)
                Place(*m_pageHeader);
            m_pageTop = m_y;
        }
        for (const Section &section : sections)
            RunSection(section);
        if (summary)
            PrintBand(*summary);
        EndPage();
    }

    void RunSection(const Section &s)
    {
        m_line = 0;
        if (s.data->dataSet.isEmpty()) {
            m_line = 1;
            ++m_lineAll;
            PrintBand(*s.data);
            Accumulate(*s.data);
            return;
        }
        ReportDataSet *slot = m_report.FindDataSet(s.data->dataSet);
        if (!slot)
            throw qor::Error(
                QStringLiteral("Mẫu in dùng tập dữ liệu \"%1\" mà báo cáo không có.").arg(s.data->dataSet));
        dac::DataSet *ds = slot->DataSet;
        if (!ds || ds->IsEmpty())
            return;
        const int n = int(s.headers.size());
        std::vector<const Band *> footerOf(size_t(n), nullptr);
        for (size_t k = 0; k < s.footers.size() && int(k) < n; ++k)
            footerOf[size_t(n - 1 - int(k))] = s.footers[k];
        std::vector<std::shared_ptr<const ExprNode>> conditions;
        for (Band *h : s.headers)
            conditions.push_back(h->condition.trimmed().isEmpty() ? nullptr : NodeOf(h->condition));
        auto groupValues = [&]() {
            QStringList values;
            for (const auto &c : conditions)
                values << (c ? ValueToText(Evaluate(*c, *this)) : QString());
            return values;
        };

        const int rows = ds->RecordCount();
        ds->SetRecNo(1);
        QStringList current = groupValues();
        int startLevel = 0;
        for (int r = 0; r < rows; ++r) {
            ds->SetRecNo(r + 1);
            for (int i = startLevel; i < n; ++i) {
                ResetAggregatesOf(s.headers[size_t(i)]);
                ResetAggregatesOf(footerOf[size_t(i)]);
                m_line = 0;
                PrintBand(*s.headers[size_t(i)]);
            }
            ++m_line;
            ++m_lineAll;
            PrintBand(*s.data);
            Accumulate(*s.data);
            int level = 0;
            QStringList next;
            if (r + 1 < rows && n > 0) {
                ds->SetRecNo(r + 2);
                next = groupValues();
                ds->SetRecNo(r + 1);
                level = n;
                for (int i = 0; i < n; ++i) {
                    if (next[i] != current[i]) {
                        level = i;
                        break;
                    }
                }
            }
            for (int i = n - 1; i >= level; --i)
                if (footerOf[size_t(i)])
                    PrintBand(*footerOf[size_t(i)]);
            current = next;
            startLevel = level;
        }
        // The data set stays on its last row: bands after it (a summary) show its closing values.
    }

    double Units(double mm) const { return mm * UnitsPerMm; }

    void StartPage(bool withHeader = true)
    {
        ++m_pageNo;
        m_current = PreparedPage();
        m_current.paperMm = m_page->PaperSize();
        m_current.items.reserve(m_itemsOnLastPage);   // pages of a long report hold about as many
        m_y = Units(m_page->marginTop);
        m_bottom = Units(m_page->PaperSize().height() - m_page->marginBottom);
        if (m_pageFooter && m_pageFooter->visible)
            m_bottom -= m_pageFooter->height;
        ResetAggregatesOf(m_pageHeader);
        ResetAggregatesOf(m_pageFooter);
        if (m_pageHeader && withHeader)
            Place(*m_pageHeader);
        m_pageTop = m_y;
    }

    void EndPage()
    {
        if (m_pageFooter) {
            m_y = m_bottom;
            Place(*m_pageFooter);
        }
        m_itemsOnLastPage = m_current.items.size();
        if (m_sink)
            (*m_sink)(std::move(m_current));
        m_current = PreparedPage();
    }

    void PrintBand(const Band &band)
    {
        if (!band.visible)
            return;
        const bool pageHasContent = m_y > m_pageTop + 0.001;
        if (pageHasContent && (band.startNewPage || m_y + band.height > m_bottom + 0.001)) {
            EndPage();
            StartPage();
        }
        Place(band);
    }

    void Place(const Band &band)
    {
        if (!band.visible)
            return;
        ++m_bandRow;
        if (!m_sink) {
            m_y += band.height;
            return;
        }
        const QPointF origin(Units(m_page->marginLeft), m_y);
        for (const auto &object : band.objects) {
            if (const auto &hook = m_report.GetBeforePrint())
                hook(*object);
            if (!object->visible)
                continue;
            PreparedItem item;
            item.rect = object->bounds.translated(origin);
            item.bandRow = m_bandRow;
            item.bandKind = band.kind;
            switch (object->kind()) {
            case ReportObject::Kind::Memo:
                FillMemo(static_cast<const MemoView &>(*object), item);
                break;
            case ReportObject::Kind::Picture:
                item.kind = PreparedItem::Kind::Picture;
                item.image = PictureOf(static_cast<const PictureView &>(*object));
                item.keepAspectRatio = static_cast<const PictureView &>(*object).keepAspectRatio;
                if (item.image.isNull())
                    continue;
                break;
            case ReportObject::Kind::QRCode: {
                auto &qr = static_cast<QRCodeView &>(*object);
                item.kind = PreparedItem::Kind::Picture;
                if (qr.symbology == QStringLiteral("code128") || qr.symbology == QStringLiteral("ean13")) {
                    const QString text = qr.expression.isEmpty()
                                             ? QString()
                                             : ValueToText(Evaluate(*NodeOf(qr.expression), *this));
                    item.image = qr.symbology == QStringLiteral("ean13") ? RenderEan13(text, qr.color)
                                                                        : RenderCode128(text, qr.color);
                    item.keepAspectRatio = false;
                } else {
                    PlaceQRCode(qr, item);
                }
                if (item.image.isNull())
                    continue;
                break;
            }
            }
            m_current.items.append(std::move(item));
        }
        m_y += band.height;
    }

    // The object prints the text of this record and then holds its designed text again, also
    // when the record's text cannot be made. Pictures are drawn at four pixels to the unit, and
    // take the square of the object's shorter side at its top left corner.
    void PlaceQRCode(QRCodeView &qr, PreparedItem &item)
    {
        const QString designed = qr.text;
        struct Restore
        {
            QRCodeView &qr;
            const QString &text;
            ~Restore() { qr.text = text; }
        } restore{qr, designed};
        const QRPrintData data = QRObjectData(qr, *this);
        qr.text = data.text;
        const QImage centre = QRCentrePicture(qr.format, &m_report);
        if (!centre.isNull())
            qr.format.SetPicture(centre);
        constexpr double PixelsPerUnit = 4;
        const QSize pixels(qRound(item.rect.width() * PixelsPerUnit), qRound(item.rect.height() * PixelsPerUnit));
        item.image = DrawQRObject(qr, data, qr.format.Picture(), pixels);
        const double side = qMin(item.rect.width(), item.rect.height());
        item.rect.setSize(QSizeF(side, side));
    }

    void FillMemo(const MemoView &memo, PreparedItem &item)
    {
        const std::vector<TextPart> &parts = PartsOf(memo);
        QString text;
        QVariant single;
        for (const TextPart &part : parts) {
            if (!part.expression) {
                text += part.literal;
                continue;
            }
            const QVariant v = Evaluate(*part.expression, *this);
            if (parts.size() == 1)
                single = v.isNull() ? QVariant(QString()) : v;
            text += FormatMemoValue(memo, v);
        }
        item.text = text;
        item.value = single;
        if (memo.formatKind == MemoView::FormatKind::Numeric)
            item.formatString = memo.formatString;
        const MemoStyle style = MemoStyle::Of(memo);
        auto &cached = m_styles[&memo];
        if (!cached || !(*cached == style))
            cached = std::make_shared<const MemoStyle>(style);
        item.style = cached;
    }

    QImage PictureOf(const PictureView &picture)
    {
        if (!picture.expression.isEmpty()) {
            const QVariant v = Evaluate(*NodeOf(picture.expression), *this);
            if (v.typeId() == QMetaType::QByteArray)
                return QImage::fromData(v.toByteArray());
            return ImageFile(v.toString());
        }
        return ImageFile(picture.file);
    }

    QImage ImageFile(const QString &file)
    {
        if (file.trimmed().isEmpty())
            return {};
        auto it = m_images.find(file);
        if (it == m_images.end()) {
            QString path = QString(file).replace(u'\\', u'/');
            if (QDir::isRelativePath(path) && !m_report.Folder().isEmpty())
                path = m_report.Folder() + u'/' + path;
            it = m_images.insert(file, QImage(win::NativePath(path)));
        }
        return *it;
    }

    Report &m_report;
    int m_totalPages;
    const Report::PageSink *m_sink;
    PreparedPage m_current;
    qsizetype m_itemsOnLastPage = 0;
    const Page *m_page = nullptr;
    Band *m_pageHeader = nullptr;
    Band *m_pageFooter = nullptr;
    double m_y = 0;
    double m_bottom = 0;
    double m_pageTop = 0;
    int m_pageNo = 0;
    int m_bandRow = 0;
    qint64 m_line = 0;
    qint64 m_lineAll = 0;
    int m_depth = 0;
    struct FoundField
    {
        QString dataSet;
        QString field;
        const ReportDataSet *slot;
        const dac::DataSet *ds;
        int index;
    };
    QHash<std::pair<const QChar *, const QChar *>, FoundField> m_fields;
    QHash<const MemoView *, std::pair<QString, std::vector<TextPart>>> m_parts;
    QHash<QString, std::shared_ptr<const ExprNode>> m_nodes;
    QHash<QString, std::shared_ptr<ExprNode>> m_variableNodes;
    QHash<const ExprNode *, Accumulator> m_acc;
    QHash<QString, QList<const ExprNode *>> m_aggByData;
    QHash<const Band *, QList<const ExprNode *>> m_aggByOwner;
    QHash<const MemoView *, std::shared_ptr<const MemoStyle>> m_styles;
    QHash<QString, QImage> m_images;
};

bool UsesTotalPages(const Report &report)
{
    for (const auto &page : report.Pages())
        for (const auto &band : page->bands)
            for (const auto &object : band->objects)
                if (object->kind() == ReportObject::Kind::Memo
                    && static_cast<const MemoView &>(*object).text.contains(QLatin1String("TotalPages"),
                                                                            Qt::CaseInsensitive))
                    return true;
    return false;
}

} // namespace

void Report::PrepareReport()
{
    PreparedReport out;
    PreparePages([&out](PreparedPage &&page) { out.pages.append(std::move(page)); });
    m_prepared = std::move(out);
}

void Report::PreparePages(const PageSink &sink)
{
    m_prepared = PreparedReport();
    const auto rewind = [this] {
        for (ReportDataSet *slot : m_dataSets)
            if (slot->DataSet)
                slot->DataSet->First();
    };
    rewind();
    // The number of pages is known only once the report is laid out: a template that shows it
    // is walked once for its page breaks before its pages are made.
    int total = 0;
    if (UsesTotalPages(*this)) {
        total = Preparer(*this, 0, nullptr).Run();
        rewind();
    }
    Preparer(*this, total, &sink).Run();
}

} // namespace rpt
