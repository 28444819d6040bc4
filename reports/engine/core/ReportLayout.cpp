// Preparing a report: walking the bands of each page over the bound data sets and placing what
// they print on pages. A data band with group headers before it and group footers after it
// forms a section: the first footer closes the innermost group. Sums are kept per data band
// and restart with the group (group bands), with the page (page bands), or never.
#include "reports/engine/core/ReportPreparer.h"

#include "platform/core/QorError.h"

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

namespace {

// A style and a memo, or two styles, have the same fields for how text looks.
template <class A, class B>
bool SameLook(const A &a, const B &b)
{
    return SameText(a.fontFamily, b.fontFamily) && a.fontSize == b.fontSize && a.bold == b.bold && a.italic == b.italic
           && a.hAlign == b.hAlign && a.vAlign == b.vAlign && a.wordWrap == b.wordWrap
           && a.frame.left == b.frame.left && a.frame.top == b.frame.top && a.frame.right == b.frame.right
           && a.frame.bottom == b.frame.bottom && a.frame.width == b.frame.width && a.frame.dotted == b.frame.dotted
           && a.color == b.color && a.fill == b.fill;
}

} // namespace

bool MemoStyle::operator==(const MemoStyle &other) const
{
    return SameLook(*this, other);
}

bool MemoStyle::LooksLike(const MemoView &memo) const
{
    return SameLook(*this, memo);
}

ReportPreparer::ReportPreparer(Report &report, int totalPages, const Report::PageSink *sink)
    : m_report(report), m_totalPages(totalPages), m_sink(sink), m_pictures(report.PictureFolders())
{
}

// The number of pages laid out.
int ReportPreparer::Run()
{
    // The picture files the template names are weighed before anything is laid out or read.
    QList<std::pair<QString, QString>> files;
    for (const auto &page : m_report.Pages())
        for (const auto &band : page->bands)
            for (const auto &object : band->objects)
                if (object->kind() == ReportObject::Kind::Picture)
                    if (const auto &picture = static_cast<const PictureView &>(*object); picture.expression.isEmpty())
                        files.append({picture.file, picture.name});
    m_pictures.WeighFiles(files);
    for (const auto &page : m_report.Pages())
        if (page->visible)
            RunPage(*page);
    return m_pageNo;
}

void ReportPreparer::RunPage(const Page &page)
{
    m_page = &page;
    const PageBands bands = SortBands(page);
    for (const auto &b : page.bands)
        RegisterAggregates(page, *b, bands.firstData);

    // The first page opens with the title, and the page header follows it.
    StartPage(bands.title == nullptr);
    if (bands.title) {
        Place(*bands.title);
        if (m_pageHeader)
            Place(*m_pageHeader);
        m_pageTop = m_y;
    }
    for (const Section &section : bands.sections)
        RunSection(section);
    if (bands.summary)
        PrintBand(*bands.summary);
    EndPage();
}

// The page's bands by their part: the page header and footer kept, the group headers before a
// data band and the group footers after it made its section.
ReportPreparer::PageBands ReportPreparer::SortBands(const Page &page)
{
    m_pageHeader = m_pageFooter = nullptr;
    PageBands bands;
    std::vector<Band *> pendingHeaders;
    for (const auto &b : page.bands) {
        switch (b->kind) {
        case BandKind::ReportTitle: bands.title = b.get(); break;
        case BandKind::ReportSummary: bands.summary = b.get(); break;
        case BandKind::PageHeader: m_pageHeader = b.get(); break;
        case BandKind::PageFooter: m_pageFooter = b.get(); break;
        case BandKind::GroupHeader: pendingHeaders.push_back(b.get()); break;
        case BandKind::MasterData:
            bands.sections.push_back(Section{pendingHeaders, b.get(), {}});
            pendingHeaders.clear();
            if (bands.firstData.isEmpty())
                bands.firstData = b->name;
            break;
        case BandKind::GroupFooter:
            if (!bands.sections.empty())
                bands.sections.back().footers.push_back(b.get());
            break;
        }
    }
    return bands;
}

void ReportPreparer::RunSection(const Section &s)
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
    const std::vector<const Band *> footerOf = GroupFooters(s);
    const std::vector<std::shared_ptr<const ExprNode>> conditions = GroupConditions(s);

    const int rows = ds->RecordCount();
    WeighBandCharts(*s.data, rows);
    ds->SetRecNo(1);
    // The group values of this row and of the next, the lists kept from row to row.
    QStringList current, next;
    GroupValues(conditions, current);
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
        const bool hasNext = r + 1 < rows && n > 0;
        const int level = hasNext ? ClosingLevel(*ds, r, conditions, current, next) : 0;
        for (int i = n - 1; i >= level; --i)
            if (footerOf[size_t(i)])
                PrintBand(*footerOf[size_t(i)]);
        if (hasNext)
            current.swap(next);
        else
            current.clear();
        startLevel = level;
    }
    // The data set stays on its last row: bands after it (a summary) show its closing values.
}

// The footer of each group header, the first footer closing the innermost group; null where a
// group has none.
std::vector<const Band *> ReportPreparer::GroupFooters(const Section &s)
{
    const int n = int(s.headers.size());
    std::vector<const Band *> footerOf(size_t(n), nullptr);
    for (size_t k = 0; k < s.footers.size() && int(k) < n; ++k)
        footerOf[size_t(n - 1 - int(k))] = s.footers[k];
    return footerOf;
}

std::vector<std::shared_ptr<const ExprNode>> ReportPreparer::GroupConditions(const Section &s)
{
    std::vector<std::shared_ptr<const ExprNode>> conditions;
    for (Band *h : s.headers)
        try {
            conditions.push_back(h->condition.trimmed().isEmpty() ? nullptr : NodeOf(h->condition));
        } catch (const ExpressionTooDeep &e) {
            throw qor::Error(e.TextFor(h->name));
        }
    return conditions;
}

void ReportPreparer::GroupValues(const std::vector<std::shared_ptr<const ExprNode>> &conditions, QStringList &values)
{
    values.clear();
    for (const auto &c : conditions) {
        if (!c) {
            values << QString();
            continue;
        }
        QVariant v = Evaluate(*c, *this);
        // A text is its own text: taken out of the value rather than copied.
        values << (v.typeId() == QMetaType::QString ? std::move(*static_cast<QString *>(v.data())) : ValueToText(v));
    }
}

// The outermost group that row r + 1 of ds leaves (the number of groups when it stays in all),
// its group values into next; ds is back on row r when it answers.
int ReportPreparer::ClosingLevel(dac::DataSet &ds, int r, const std::vector<std::shared_ptr<const ExprNode>> &conditions,
                                 const QStringList &current, QStringList &next)
{
    const int n = int(conditions.size());
    ds.SetRecNo(r + 2);
    GroupValues(conditions, next);
    ds.SetRecNo(r + 1);
    for (int i = 0; i < n; ++i)
        if (next[i] != current[i])
            return i;
    return n;
}

void ReportPreparer::StartPage(bool withHeader)
{
    ++m_pageNo;
    m_budget.Page(m_pageNo);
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

void ReportPreparer::EndPage()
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

void ReportPreparer::PrintBand(const Band &band)
{
    if (!band.visible)
        return;
    const bool pageHasContent = m_y > m_pageTop + 0.001;
    const double height = GrownHeight(band, GrowingSpans(band));
    if (pageHasContent && (band.startNewPage || m_y + height > m_bottom + 0.001)) {
        EndPage();
        StartPage();
    }
    Place(band);
}

namespace {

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
        total = ReportPreparer(*this, 0, nullptr).Run();
        rewind();
    }
    ReportPreparer(*this, total, &sink).Run();
}

} // namespace rpt
