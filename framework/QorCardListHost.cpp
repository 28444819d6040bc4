/*
 * Climbs from an object through its parents to the nearest list host, looking no further than the
 * enclosing window.
 */
#include "framework/QorCardListHost.h"

#include <QWidget>

TQorCardListHost *FindCardListHost(QObject *AObject)
{
    for (QObject *o = AObject; o; o = o->parent()) {
        if (auto *host = dynamic_cast<TQorCardListHost *>(o))
            return host;
        if (auto *w = qobject_cast<QWidget *>(o); w && w->isWindow())
            break;
    }
    return nullptr;
}
