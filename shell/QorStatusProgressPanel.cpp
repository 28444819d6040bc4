#include "shell/QorStatusProgressPanel.h"

#include <QCoreApplication>

TQorStatusProgressPanel::TQorStatusProgressPanel(QWidget *parent) : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
}

void TQorStatusProgressPanel::SetPrefix(const QString &prefix)
{
    FPrefix = prefix;
    update();
}

void TQorStatusProgressPanel::SetShowPercent(bool show)
{
    FShowPercent = show;
    update();
}

void TQorStatusProgressPanel::SetMax(int max)
{
    // A bar whose range is empty draws itself as a busy indicator that never stops: a run with
    // nothing to count keeps a span of one, so the panel shows its text again once it is done.
    setRange(0, qMax(1, max));
}

void TQorStatusProgressPanel::SetPosition(int position)
{
    setValue(qBound(minimum(), position, maximum()));
}

void TQorStatusProgressPanel::ProcessEvents()
{
    QCoreApplication::processEvents();
}

void TQorStatusProgressPanel::SetText(const QString &text)
{
    FText = text;
    update();
}

QString TQorStatusProgressPanel::text() const
{
    if (!FShowPercent && FPrefix.isEmpty())
        return FText;
    QString shown = FPrefix;
    if (FShowPercent) {
        const qint64 span = qint64(maximum()) - minimum();
        const qint64 done = qint64(value()) - minimum();
        shown += QString::number(span > 0 ? done * 100 / span : 0) + u'%';
    }
    return shown;
}
