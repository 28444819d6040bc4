/*
 * Answers name lookups over a report's pages, bands and objects, and holds what a run needs:
 * variables, data sets, functions and print settings. Variables live in two tables keyed by
 * upper-case name, the report's own and the globals, and lookups by name go through FindVariable,
 * which decides between them. VariableValue returns a stored value or evaluates an expression
 * through LooseContext, which calls back into the report for names, fields and functions.
 */
#include "reports/engine/core/Report.h"

#include "platform/core/QorError.h"
#include "reports/engine/core/ReportExpression.h"

namespace rpt {

Report::Report() = default;
Report::~Report() = default;

Page *Report::FindPage(const QString &name) const
{
    for (const auto &page : m_pages)
        if (page->name.compare(name, Qt::CaseInsensitive) == 0)
            return page.get();
    return nullptr;
}

Band *Report::FindBand(const QString &name) const
{
    for (const auto &page : m_pages)
        for (const auto &band : page->bands)
            if (band->name.compare(name, Qt::CaseInsensitive) == 0)
                return band.get();
    return nullptr;
}

// The first match in page, band and object order wins. An empty name matches the first object that
// has none.
ReportObject *Report::FindObject(const QString &name) const
{
    for (const auto &page : m_pages)
        for (const auto &band : page->bands)
            for (const auto &object : band->objects)
                if (object->name.compare(name, Qt::CaseInsensitive) == 0)
                    return object.get();
    return nullptr;
}

MemoView *Report::FindMemo(const QString &name) const
{
    ReportObject *object = FindObject(name);
    // Only the first object of that name is judged: if it is not a memo the answer is null, and no
    // later object is tried.
    return object && object->kind() == ReportObject::Kind::Memo ? static_cast<MemoView *>(object) : nullptr;
}

MemoView *Report::CreateMemo(Band *band, const QString &name, const QRectF &bounds)
{
    if (!band)
        throw qor::Error(QStringLiteral("Không có dải nào để đặt ô \"%1\" của mẫu in.").arg(name));
    // Pages, bands and objects share one set of names. Unnamed memos are exempt, so there may be
    // many.
    if (!name.isEmpty() && (FindObject(name) || FindBand(name) || FindPage(name)))
        throw qor::Error(QStringLiteral("Mẫu in đã có đối tượng tên \"%1\".").arg(name));
    auto memo = std::make_unique<MemoView>();
    memo->name = name;
    memo->bounds = bounds;
    memo->band = band;
    // Taken before the move below, which empties memo and makes the band its owner.
    MemoView *result = memo.get();
    band->objects.push_back(std::move(memo));
    return result;
}

void Report::SetVariable(const QString &name, const QString &expression)
{
    // Stored unevaluated, so a bad expression shows only when its value is asked for. The key
    // makes "Rate" and "RATE" one entry, while the name keeps its spelling.
    m_variables.insert(name.toUpper(), Variable{name, expression, QVariant(), false});
}

void Report::SetVariableValue(const QString &name, const QVariant &value)
{
    m_variables.insert(name.toUpper(), Variable{name, QString(), value, true});
}

void Report::SetGlobalVariable(const QString &name, const QString &expression)
{
    m_globals.insert(name.toUpper(), Variable{name, expression, QVariant(), false});
}

void Report::SetGlobalVariableValue(const QString &name, const QVariant &value)
{
    m_globals.insert(name.toUpper(), Variable{name, QString(), value, true});
}

const Report::Variable *Report::FindVariable(const QString &name) const
{
    const QString key = name.toUpper();
    // The report's own variable hides a global of the same name. The pointer returned leads into
    // the table, so it must not be kept across a change to that table.
    if (auto it = m_variables.constFind(key); it != m_variables.constEnd())
        return &*it;
    if (auto it = m_globals.constFind(key); it != m_globals.constEnd())
        return &*it;
    return nullptr;
}

bool Report::HasVariable(const QString &name) const
{
    return FindVariable(name) != nullptr;
}

QString Report::VariableExpression(const QString &name) const
{
    const Variable *v = FindVariable(name);
    return v && !v->isValue ? v->expression : QString();
}

namespace {

// Variables read outside a prepared report: data sets as they stand, no page or line.
class LooseContext : public ExprContext
{
public:
    explicit LooseContext(Report &report) : m_report(report) {}
    QVariant Name(const QString &name, bool &found) override
    {
        found = m_report.HasVariable(name);
        return found ? m_report.VariableValue(name) : QVariant();
    }
    QVariant Field(const QString &dataSet, const QString &field) override
    {
        ReportDataSet *slot = m_report.FindDataSet(dataSet);
        // A missing data set, one with no rows or an unknown field gives an invalid value rather
        // than an error.
        if (!slot || !slot->DataSet || slot->DataSet->IsEmpty() || !slot->DataSet->HasField(field))
            return {};
        return slot->DataSet->FieldByName(field).Value();
    }
    QVariant Function(const QString &upperName, const QVariantList &args, bool &handled) override
    {
        return m_report.CallUserFunction(upperName, args, handled);
    }
    QVariant Aggregate(const ExprNode &) override { return {}; }

private:
    Report &m_report;
};

} // namespace

QVariant Report::VariableValue(const QString &name)
{
    const Variable *v = FindVariable(name);
    if (!v)
        return {};
    if (v->isValue)
        return v->value;
    // Evaluated afresh at each call, so the result follows the data sets' current rows.
    LooseContext context(*this);
    return EvaluateVariableText(v->expression, context);
}

QStringList Report::VariableNames() const
{
    QStringList names;
    for (const Variable &v : m_variables)
        names << v.name;
    // A global hidden by the report's own variable is left out, so its name is listed once.
    for (const Variable &v : m_globals)
        if (!m_variables.contains(v.name.toUpper()))
            names << v.name;
    return names;
}

void Report::TakeRunSettings(const Report &source)
{
    // Variables are merged: the source's replace those of the same name and the others stay. The
    // lists and callbacks below are replaced outright.
    for (const Variable &v : source.m_variables)
        m_variables.insert(v.name.toUpper(), v);
    for (const Variable &v : source.m_globals)
        m_globals.insert(v.name.toUpper(), v);
    m_dataSets = source.m_dataSets;
    m_userFunction = source.m_userFunction;
    m_functions = source.m_functions;
    m_beforePrint = source.m_beforePrint;
    // Held over the assignment below, so that this report keeps its own number of copies.
    const int copies = m_print.Copies;
    m_print = source.m_print;
    m_print.Copies = copies;
}

void Report::EditPreparedText(int page, int item, const QString &text)
{
    if (page < 0 || page >= m_prepared.pages.size() || item < 0 || item >= m_prepared.pages[page].items.size())
        return;
    PreparedItem &target = m_prepared.pages[page].items[item];
    if (target.kind != PreparedItem::Kind::Text)
        return;
    target.text = text;
    // The old value no longer matches the text; if it stayed, an export that writes the value
    // would give the number from before the edit.
    target.value = QVariant();
}

void Report::AddDataSet(ReportDataSet *slot)
{
    // The list holds bare pointers that FindDataSet follows, so a slot must be removed before it
    // is destroyed.
    if (slot && !m_dataSets.contains(slot))
        m_dataSets.append(slot);
}

void Report::RemoveDataSet(ReportDataSet *slot)
{
    m_dataSets.removeAll(slot);
}

ReportDataSet *Report::FindDataSet(const QString &userName) const
{
    for (ReportDataSet *slot : m_dataSets)
        if (slot->UserName.compare(userName, Qt::CaseInsensitive) == 0)
            return slot;
    return nullptr;
}

void Report::AddFunction(const QString &declaration, const QString &category, const QString &description)
{
    QString name = declaration.trimmed();
    if (name.startsWith(QLatin1String("function "), Qt::CaseInsensitive))
        name = name.mid(9).trimmed();
    // "function Money(x: Double): string" ends as MONEY. Without a parenthesis indexOf gives -1,
    // and left(-1) keeps the whole text.
    name = name.left(name.indexOf(u'(')).trimmed().toUpper();
    m_functions.append(FunctionInfo{name, declaration, category, description});
}

QVariant Report::CallUserFunction(const QString &upperName, const QVariantList &args, bool &handled) const
{
    handled = false;
    if (!m_userFunction)
        return {};
    // Only declared functions reach the callback, and the name must come in upper case, as
    // AddFunction stored it. For others handled stays false.
    for (const FunctionInfo &f : m_functions)
        if (f.name == upperName)
            return m_userFunction(upperName, args, handled);
    return {};
}

QVariant EvaluateVariableText(const QString &expression, ExprContext &context)
{
    const QString text = expression.trimmed();
    if (text.isEmpty())
        return QString();
    if (auto node = TryParseExpression(text))
        return Evaluate(*node, context);
    // Reached when the text does not parse: what stands between the outer quotes is taken as it
    // is, so 'it's' would give it's. The length test keeps a lone quote from counting as both
    // ends.
    if (text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\''))
        return text.mid(1, text.size() - 2);
    return Evaluate(*ParseExpression(text), context);   // throws, naming the expression
}

} // namespace rpt
