#pragma once
// The progress panel of the main window's status bar: long database operations (the structure
// upgrade, cost recalculation) report to it through StatusProgress() while it is installed.
// It shows the prefix followed by the percentage when that is switched on, else the panel's
// own text.
#include "db/QorProgress.h"

#include <QProgressBar>

class TQorStatusProgressPanel : public QProgressBar, public TQorProgress
{
    Q_OBJECT
public:
    explicit TQorStatusProgressPanel(QWidget *parent = nullptr);

    void SetPrefix(const QString &prefix) override;
    void SetShowPercent(bool show) override;
    void SetMax(int max) override;
    void SetPosition(int position) override;
    void ProcessEvents() override;

    // The panel's own text, shown while no prefix or percentage is.
    void SetText(const QString &text);
    // What the panel shows: the prefix and the percentage, or the panel's own text.
    QString text() const override;

    const QString &Prefix() const { return FPrefix; }
    bool ShowPercent() const { return FShowPercent; }

private:
    QString FPrefix;
    QString FText;
    bool FShowPercent = false;
};
