#pragma once
// A plain widget that takes the controls' change reports the way the base form does, and keeps
// each report it got.
#include "controls/QorDataControl.h"

#include <QList>
#include <QPair>
#include <QWidget>

class DirtyFormDouble : public QWidget, public TQorDirtyForm
{
public:
    void DoDirty(QObject *ASender, bool AIsDirty) override { reports.append({ASender, AIsDirty}); }
    bool NotDirty() const override { return notDirty; }
    void SetNotDirty(bool AValue) override { notDirty = AValue; }
    bool IsReading() const override { return reading; }

    bool notDirty = false;
    bool reading = false;
    QList<QPair<QObject *, bool>> reports;
};
