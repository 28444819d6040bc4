#pragma once
// Every property of a loaded template as lines of text, one object a line, so that two templates
// compare object for object and a difference names the object and the property.
#include "reports/engine/core/Report.h"

#include <QRegularExpression>
#include <QStringList>

inline QString DumpNumber(double v)
{
    return QString::number(v, 'g', 17);
}

inline QString DumpRect(const QRectF &r)
{
    return QStringList{DumpNumber(r.x()), DumpNumber(r.y()), DumpNumber(r.width()), DumpNumber(r.height())}.join(u' ');
}

inline QString DumpColour(const QColor &c)
{
    return c.isValid() ? c.name(QColor::HexArgb) : QStringLiteral("none");
}

inline QString B(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

inline QString N(int v)
{
    return QString::number(v);
}

// Fields joined by '|' (never through QString::arg, whose markers a memo's text may hold).
inline QString DumpMemo(const rpt::MemoView &m)
{
    const rpt::FrameLines &f = m.frame;
    return QStringList{m.text, m.fontFamily, DumpNumber(m.fontSize), B(m.bold), B(m.italic), N(m.hAlign), N(m.vAlign),
                       B(m.wordWrap), B(f.left) + B(f.top) + B(f.right) + B(f.bottom), DumpNumber(f.width), B(f.dotted),
                       DumpColour(m.color), DumpColour(m.fill), N(int(m.formatKind)), m.formatString, B(m.hideZeros)}
        .join(u'|');
}

inline QString DumpPicture(const rpt::PictureView &p)
{
    return QStringList{p.file, p.expression, B(p.keepAspectRatio)}.join(u'|');
}

inline QString DumpCode(const rpt::QRCodeView &q)
{
    const TQorBarcodeFormat &f = q.format;
    QStringList fields{B(q.IsNapas247()), q.symbology, q.expression, q.text, q.dataSet, q.dataField,
                       DumpColour(q.color), N(q.hAlign), q.fontFamily, DumpNumber(q.FontSize()),
                       N(int(f.QRcodeEncoding())), QString::number(f.Color()), N(f.OutlineWithMargin()),
                       N(f.OutlineWidth()), N(f.RoundCorner()), f.PicturePath()};
    if (q.IsNapas247()) {
        const TQorNapas247Data &d = static_cast<const rpt::NapasQRCodeView &>(q).data;
        fields << d.BankShortName() << d.AccountCode() << d.AccountName() << d.Amount() << d.Content()
               << B(d.IsCardNumber());
    }
    return fields.join(u'|');
}

inline QString DumpObject(const rpt::ReportObject &o)
{
    const QString line = QStringList{QStringLiteral("  ") + N(int(o.kind())), o.name, DumpRect(o.bounds), B(o.visible),
                                     N(o.tag), QString()}
                             .join(u'|');
    switch (o.kind()) {
    case rpt::ReportObject::Kind::Memo: return line + DumpMemo(static_cast<const rpt::MemoView &>(o));
    case rpt::ReportObject::Kind::Picture: return line + DumpPicture(static_cast<const rpt::PictureView &>(o));
    case rpt::ReportObject::Kind::QRCode: return line + DumpCode(static_cast<const rpt::QRCodeView &>(o));
    }
    return line;
}

// Kept elements without the layout whitespace between their tags, which a writer may change.
inline QString KeptText(const QStringList &elements)
{
    static const QRegularExpression layout(QStringLiteral(">\\s+<"));
    return QString(elements.join(u'\n')).replace(layout, QStringLiteral("><"));
}

// Kept elements among pages or bands, each with the number of its known siblings before it.
inline QStringList KeptPlaces(const QString &indent, const QList<rpt::KeptElementAt> &elements)
{
    QStringList out;
    for (const rpt::KeptElementAt &kept : elements)
        out << indent + QStringLiteral("kept ") + QString::number(kept.after) + u' ' + KeptText({kept.xml});
    return out;
}

// The whole template: copies, its own variables, pages, bands, objects, kept elements' kinds and
// the elements kept wherever they stand.
inline QStringList DumpTemplate(const rpt::Report &r)
{
    QStringList out{QStringLiteral("copies ") + N(r.PrintSettings().Copies)};
    for (const rpt::Report::TemplateVariable &v : r.TemplateVariables())
        out << QStringLiteral("var ") + v.name + u'=' + v.expression;
    out << QStringLiteral("undrawn ") + r.UndrawnObjectKinds().join(u',');
    out << KeptPlaces(QString(), r.KeptElements());
    for (const auto &page : r.Pages()) {
        out << QStringList{QStringLiteral("page"), page->name, DumpNumber(page->paperMm.width()),
                           DumpNumber(page->paperMm.height()), B(page->landscape), B(page->visible),
                           DumpNumber(page->marginLeft), DumpNumber(page->marginTop), DumpNumber(page->marginRight),
                           DumpNumber(page->marginBottom)}
                   .join(u'|');
        out << KeptPlaces(QStringLiteral(" "), page->keptElements);
        for (const auto &band : page->bands) {
            out << QStringList{QStringLiteral(" band"), rpt::BandKindName(band->kind), band->name,
                               DumpNumber(band->height), band->dataSet, band->condition, B(band->visible),
                               B(band->startNewPage), KeptText(band->keptElements)}
                       .join(u'|');
            for (const auto &object : band->objects)
                out << DumpObject(*object);
        }
    }
    return out;
}
