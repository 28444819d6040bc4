// What a report's expressions read while it is laid out: its variables, the page and line
// numbers, the fields of its data sets, the program's functions and the sums of its data bands.
#include "reports/engine/core/ReportPreparer.h"

#include "platform/core/QorError.h"
#include "reports/engine/core/ReportAddinModel.h"
#include "util/QorUtilsDates.h"

namespace rpt {

QString ReportPreparer::Key(const QString &name)
{
    return name.toUpper();
}

QVariant ReportPreparer::Name(const QString &name, bool &found)
{
    found = true;
    switch (KindOf(name)) {
    case NameKind::Variable: {
        if (++m_depth > 32) {
            m_depth = 0;
            throw qor::Error(QStringLiteral("Biến \"%1\" của mẫu in tự tham chiếu đến chính nó.").arg(name));
        }
        QVariant v = VariableValue(name);
        --m_depth;
        return v;
    }
    case NameKind::Line:
        return m_line;
    case NameKind::LineAll:
        return m_lineAll;
    case NameKind::Page:
        return m_pageNo;
    case NameKind::TotalPages:
        return m_totalPages;
    case NameKind::Date:
        return QDate::currentDate();
    case NameKind::Time:
        return TimeText(QTime::currentTime());
    case NameKind::Unknown:
        break;
    }
    found = false;
    return {};
}

// A variable comes before the report's own values of the same name.
ReportPreparer::NameKind ReportPreparer::KindOf(const QString &name)
{
    if (m_report.VariableCount() != m_namesForVariables) {
        m_names.clear();
        m_namesForVariables = m_report.VariableCount();
    }
    auto it = m_names.find(name.constData());
    if (it != m_names.end() && SameText(it->name, name))
        return it->kind;
    const auto is = [&name](const char *own) { return name.compare(QLatin1String(own), Qt::CaseInsensitive) == 0; };
    NameKind kind = NameKind::Unknown;
    if (m_report.HasVariable(name))
        kind = NameKind::Variable;
    else if (is("LINE"))
        kind = NameKind::Line;
    else if (is("LINE#"))
        kind = NameKind::LineAll;
    else if (is("PAGE") || is("PAGE#"))
        kind = NameKind::Page;
    else if (is("TOTALPAGES"))
        kind = NameKind::TotalPages;
    else if (is("DATE"))
        kind = NameKind::Date;
    else if (is("TIME"))
        kind = NameKind::Time;
    if (m_names.size() >= 4096)   // strings made afresh on each call: never found again
        m_names.clear();
    m_names.insert(name.constData(), KnownName{name, kind});
    return kind;
}

// Expressions name a field by the same two strings on every line: the data set and the
// column they name are looked up once per pair of strings. The strings are kept with the
// column, so their text cannot be freed and another text take their place.
QVariant ReportPreparer::Field(const QString &dataSet, const QString &field)
{
    const std::pair<const QChar *, const QChar *> key(dataSet.constData(), field.constData());
    auto it = m_fields.find(key);
    if (it == m_fields.end() || !SameText(it->dataSet, dataSet) || !SameText(it->field, field)) {
        const ReportDataSet *slot = m_report.FindDataSet(dataSet);
        const dac::DataSet *ds = slot ? slot->DataSet : nullptr;
        const int index = ds && ds->FieldCount() > 0 ? ds->FindFieldIndex(field) : -1;
        if (index < 0)
            return ReportFieldValue(m_report, dataSet, field);   // null, or the error naming it
        if (m_fields.size() >= 4096)   // strings made afresh on each call: never found again
            m_fields.clear();
        it = m_fields.insert(key, FoundField{dataSet, field, slot, ds, index, {}, {}, {}, {}});
    }
    const dac::DataSet &ds = *it->ds;
    if (it->slot->DataSet != &ds || it->index >= ds.FieldCount())
        return ReportFieldValue(m_report, dataSet, field);
    if (ds.IsEmpty())
        return ReportCellValue(ds, it->index);
    const int row = ds.CurrentRow();
    QUtf8StringView utf8;
    if (ds.Utf8At(row, it->index, utf8))
        return TextCell(*it, utf8);
    if (ds.FieldDefs()[size_t(it->index)].type == dac::FieldType::Decimal) {
        double number = 0;
        if (ds.DecimalAsDouble(row, it->index, number))
            return number;
        const QVariant cell = ds.Cell(row, it->index);
        if (cell.typeId() == QMetaType::QString)
            return DecimalTextCell(*it, cell);
    }
    return ReportCellValue(ds, it->index);
}

QVariant ReportPreparer::TextCell(FoundField &found, QUtf8StringView utf8)
{
    if (found.lastText.isValid() && QUtf8StringView(found.lastUtf8) == utf8)
        return found.lastText;
    found.lastUtf8.resize(utf8.size());   // keeps its room: no allocation while texts stay short
    std::copy(utf8.data(), utf8.data() + utf8.size(), found.lastUtf8.data());
    found.lastText = QString::fromUtf8(utf8.data(), utf8.size());   // as the column makes it
    return found.lastText;
}

// A decimal cell held as text reads as ReportCellValue reads it, the text read once while it
// repeats (a set that a program filled itself, a quantity of 1 down the report).
QVariant ReportPreparer::DecimalTextCell(FoundField &found, const QVariant &cell)
{
    const QString &text = *static_cast<const QString *>(cell.constData());
    if (!found.lastDecimal.isValid() || found.lastDecimalText != text) {
        found.lastDecimal = ToNumber(cell);
        found.lastDecimalText = text;
    }
    return found.lastDecimal;
}

QVariant ReportPreparer::Function(const QString &upperName, const QVariantList &args, bool &handled)
{
    return m_report.CallUserFunction(upperName, args, handled);
}

QVariant ReportPreparer::Aggregate(const ExprNode &node)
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

QVariant ReportPreparer::VariableValue(const QString &name)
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

std::vector<ReportPreparer::MemoCache> &ReportPreparer::CachesOf(const Band &band)
{
    std::vector<MemoCache> &caches = m_memos[&band];
    if (caches.size() != band.objects.size())
        caches.resize(band.objects.size());
    return caches;
}

ReportPreparer::MemoCache &ReportPreparer::Refresh(MemoCache &cache, const MemoView &memo)
{
    if (cache.parts.empty() || !SameText(cache.text, memo.text)) {
        cache.parts = SplitMemoText(memo.text);
        cache.text = memo.text;
        cache.shown.assign(cache.parts.size(), {});
    }
    if (!cache.format.Matches(memo)) {
        cache.format = MemoValueFormat(memo);
        cache.shown.assign(cache.parts.size(), {});
    }
    return cache;
}

std::shared_ptr<const ExprNode> ReportPreparer::NodeOf(const QString &expression)
{
    auto it = m_nodes.find(expression);
    if (it == m_nodes.end())
        it = m_nodes.insert(expression, std::shared_ptr<const ExprNode>(ParseExpression(expression).release()));
    return *it;
}

const ExprNode &ReportPreparer::TickNodeOf(const ReportObject &box, const QString &expression)
{
    std::unique_ptr<const ExprNode> &node = m_tickNodes[&box];
    if (!node)
        node = ParseExpression(expression);
    return *node;
}

// The data band a sum reads (its last argument naming a band), and what it sums: the sums of the
// band's memos and of its check boxes, which tick by them as a memo shows them.
void ReportPreparer::RegisterAggregates(const Page &page, const Band &owner, const QString &fallbackBand)
{
    const auto registerSums = [&](const ExprNode &expression) {
        ForEachAggregate(expression, [&](const ExprNode &node) {
            QString band = fallbackBand;
            if (!node.args.empty() && node.args.back()->type == ExprNode::Type::Name) {
                for (const auto &b : page.bands)
                    if (b->name.compare(node.args.back()->name, Qt::CaseInsensitive) == 0)
                        band = b->name;
            }
            m_aggByData[Key(band)].append(&node);
            m_aggByOwner[&owner].append(&node);
        });
    };
    std::vector<MemoCache> &caches = CachesOf(owner);
    for (size_t i = 0; i < owner.objects.size(); ++i) {
        const ReportObject &object = *owner.objects[i];
        try {
            if (object.kind() == ReportObject::Kind::Memo) {
                for (const TextPart &part : Refresh(caches[i], static_cast<const MemoView &>(object)).parts)
                    if (part.expression)
                        registerSums(*part.expression);
            } else if (object.kind() == ReportObject::Kind::CheckBox) {
                const QString &expression = static_cast<const CheckBoxView &>(object).expression;
                if (!expression.isEmpty())
                    registerSums(TickNodeOf(object, expression));
            }
        } catch (const ExpressionTooDeep &e) {
            throw qor::Error(e.TextFor(object.name));
        }
    }
    m_aggOfBand.clear();
}

void ReportPreparer::Accumulate(const Band &data)
{
    if (!m_sink)
        return;
    auto it = m_aggOfBand.find(&data);
    if (it == m_aggOfBand.end()) {
        std::vector<BandSum> sums;
        for (const ExprNode *node : m_aggByData.value(Key(data.name)))
            sums.push_back(BandSum{node, &m_acc[node],
                                   !node->args.empty() && !(node->args.size() == 1 && node->name == QLatin1String("COUNT"))});
        it = m_aggOfBand.emplace(&data, std::move(sums)).first;
    }
    for (const BandSum &sum : it->second) {
        Accumulator &a = *sum.acc;
        ++a.count;
        if (!sum.hasValue)
            continue;
        const double v = ToNumber(Evaluate(*sum.node->args.front(), *this));
        a.sum += v;
        a.min = std::min(a.min, v);
        a.max = std::max(a.max, v);
    }
}

void ReportPreparer::ResetAggregatesOf(const Band *owner)
{
    if (!owner)
        return;
    for (const ExprNode *node : m_aggByOwner.value(owner))
        m_acc[node].Reset();
}

} // namespace rpt
