#include "reports/forms/charts/QorChartLegendChecks.h"

#include <QBarLegendMarker>
#include <QBarSet>
#include <QBrush>
#include <QChart>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>

namespace {

const QString kTicked = QStringLiteral("\u2611 ");
const QString kUnticked = QStringLiteral("\u2610 ");

QBarSet *barSetOf(QLegendMarker *AMarker)
{
    auto *bar = qobject_cast<QBarLegendMarker *>(AMarker);
    return bar ? bar->barset() : nullptr;
}

QString ownLabel(QLegendMarker *AMarker)
{
    if (QBarSet *set = barSetOf(AMarker))
        return set->label();
    return AMarker->series() ? AMarker->series()->name() : AMarker->label();
}

} // namespace

TChartLegendChecks::TChartLegendChecks(QChart *AChart, QObject *AParent) : QObject(AParent), FChart(AChart) {}

void TChartLegendChecks::SetShown(bool AShown)
{
    FShown = AShown;
    for (TEntry &entry : FEntries) {
        if (!FShown)
            SetChecked(entry, true);
        ShowLabel(entry);
    }
}

void TChartLegendChecks::Attach()
{
    FEntries.clear();
    for (QLegendMarker *marker : FChart->legend()->markers()) {
        FEntries.append(TEntry{marker, ownLabel(marker), true, {}});
        ShowLabel(FEntries.last());
        // The entry is found again by its marker: the list may have grown since.
        connect(marker, &QLegendMarker::clicked, this, [this, marker] {
            for (TEntry &entry : FEntries)
                if (entry.Marker == marker)
                    Toggle(entry);
        });
    }
}

void TChartLegendChecks::Toggle(TEntry &AEntry)
{
    if (FShown && !FPrinting)
        SetChecked(AEntry, !AEntry.Checked);
}

void TChartLegendChecks::SetChecked(TEntry &AEntry, bool AChecked)
{
    if (AEntry.Checked == AChecked || !AEntry.Marker)
        return;
    AEntry.Checked = AChecked;
    if (QBarSet *set = barSetOf(AEntry.Marker)) {
        // A bar group hidden from the stack: the groups above it close the gap, as they would
        // without it; its own figures come back with the tick.
        if (!AChecked) {
            AEntry.Values.clear();
            for (int i = 0; i < set->count(); ++i)
                AEntry.Values.append(set->at(i));
            for (int i = 0; i < set->count(); ++i)
                set->replace(i, 0);
        } else {
            for (int i = 0; i < AEntry.Values.size() && i < set->count(); ++i)
                set->replace(i, AEntry.Values.at(i));
            AEntry.Values.clear();
        }
    } else if (AEntry.Marker->series()) {
        AEntry.Marker->series()->setVisible(AChecked);
        // A hidden line keeps its entry, so that it can be ticked again.
        AEntry.Marker->setVisible(true);
    }
    ShowLabel(AEntry);
}

void TChartLegendChecks::ShowLabel(TEntry &AEntry) const
{
    if (!AEntry.Marker)
        return;
    const bool boxes = FShown && !FPrinting;
    AEntry.Marker->setLabel(boxes ? (AEntry.Checked ? kTicked : kUnticked) + AEntry.Label : AEntry.Label);
    // An unticked entry is drawn faded, as the legend of a hidden series is.
    QBrush label = AEntry.Marker->labelBrush();
    QColor colour = label.color();
    colour.setAlpha(AEntry.Checked ? 255 : 110);
    label.setColor(colour);
    AEntry.Marker->setLabelBrush(label);
    // An entry draws its text when the legend is laid out; a label of the same width would
    // otherwise keep showing the old box.
    if (QGraphicsLayout *layout = FChart->legend()->layout())
        layout->invalidate();
}

TChartLegendChecks::TPrintScope::TPrintScope(TChartLegendChecks &AChecks) : FChecks(AChecks), FWasPrinting(AChecks.FPrinting)
{
    FChecks.FPrinting = true;
    for (TEntry &entry : FChecks.FEntries)
        FChecks.ShowLabel(entry);
}

TChartLegendChecks::TPrintScope::~TPrintScope()
{
    FChecks.FPrinting = FWasPrinting;
    for (TEntry &entry : FChecks.FEntries)
        FChecks.ShowLabel(entry);
}
