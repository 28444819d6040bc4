#pragma once
// Check boxes in a chart's legend: each entry (a bar group of the stack, or a line) shows a box,
// and a click on the entry hides or shows what it stands for. Printing draws the legend without
// the boxes.
#include <QList>
#include <QObject>
#include <QPointer>

class QBarSet;
class QChart;
class QLegendMarker;

class TChartLegendChecks : public QObject
{
public:
    explicit TChartLegendChecks(QChart *AChart, QObject *AParent = nullptr);

    // Whether the entries carry boxes; without them every entry is shown and a click does nothing.
    void SetShown(bool AShown);
    bool Shown() const { return FShown; }

    // To be called once the chart's series are made again: the new entries get their boxes,
    // all ticked.
    void Attach();

    // The legend without its boxes while printing; they come back when the scope ends, also on
    // failure.
    class TPrintScope
    {
    public:
        explicit TPrintScope(TChartLegendChecks &AChecks);
        ~TPrintScope();
        TPrintScope(const TPrintScope &) = delete;
        TPrintScope &operator=(const TPrintScope &) = delete;

    private:
        TChartLegendChecks &FChecks;
        bool FWasPrinting;
    };

private:
    struct TEntry
    {
        QPointer<QLegendMarker> Marker;
        QString Label;
        bool Checked = true;
        QList<qreal> Values; // a hidden bar group's own values, its bars drawn as 0 meanwhile
    };

    void Toggle(TEntry &AEntry);
    void SetChecked(TEntry &AEntry, bool AChecked);
    void ShowLabel(TEntry &AEntry) const;

    QChart *FChart;
    QList<TEntry> FEntries;
    bool FShown = true;
    bool FPrinting = false;
};
