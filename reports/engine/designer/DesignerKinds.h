#pragma once
// What the designer can add: the object kinds, each a template element with its new object's
// size and defaults (read by the template reader, so a new object is what a template would hold),
// and the band kinds with their captions.
#include "reports/engine/core/ReportModel.h"

#include <QList>
#include <QString>

namespace rpt::design {

struct ObjectKind
{
    QString id;        // the action's name: "addMemo"
    QString caption;   // what the tool bar shows
    QString prefix;    // new objects are named prefix + number
    QString element;   // the element without its name: <Memo w="120" h="20">Ô chữ</Memo>
};

// Every kind the designer adds, in the tool bar's order.
const QList<ObjectKind> &ObjectKinds();
const ObjectKind *FindObjectKind(const QString &id);

// The band kinds in the order a page prints them, with their Vietnamese captions.
struct BandKindInfo
{
    BandKind kind;
    QString caption;
};
const QList<BandKindInfo> &BandKinds();
QString BandCaption(BandKind kind);

} // namespace rpt::design
