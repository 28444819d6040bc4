/*
 * Puts a progress bar on a window and drives it through a window handle. The constructor resolves
 * the parent, takes or makes a bar, stores its handle and then sets the starting range and
 * position. Later calls look the Qt bar up again from that handle; when this gives no
 * QProgressBar, they leave the widget alone and work on the fields. SetMin and SetMax go through
 * SetRange, which refuses a maximum below the minimum.
 */
#include "util/QorProgressBar.h"

#include "platform/core/QorError.h"
#include "platform/ui/MessageSink.h"
#include "platform/win/WinMessages.h"

#include <QApplication>
#include <QPalette>
#include <QProgressBar>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

QWidget *firstProgressBar(const QWidget *parent)
{
    const auto children = parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (win::ClassNameOf(child) == QLatin1String("msctls_progress32"))
            return child;
    }
    return nullptr;
}

} // namespace

TProgress::TProgress(win::HWND parentHandle, int nLeft, int nTop, int nWidth, int nHeight)
{
    QWidget *parent = win::WidgetOf(parentHandle);
    QWidget *found = parent ? firstProgressBar(parent) : nullptr;
    if (nHeight == 0)
        nHeight = (parent ? parent->style() : QApplication::style())->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (!found && parent) {
        auto *made = new QProgressBar(parent);
        made->setWindowTitle(QStringLiteral("Pr1"));
        made->setTextVisible(false);
        made->setGeometry(nLeft, nTop, nWidth, nHeight);
        made->show();
        found = made;
    }
    FHandle = win::HandleOf(found);
    if (!FHandle) {
        ui::MessageBoxW(0, QStringLiteral("Loi khong tao duoc Object msctls_progress32"),
                        QStringLiteral("Loi tao Object"), win::MB_OK);
        return;
    }
    // SetMin(0) finds both limits at 0 and returns at once; SetMax(100) then gives 0..100. Each
    // call is checked against the other limit, so moving both beyond the old range, say to
    // 200..300, needs SetRange.
    SetMin(0);
    SetMax(100);
    SetStep(10);
    if (QProgressBar *b = bar())
        b->setRange(FMin, FMax);
    SetPosition(0);
}

TProgress::~TProgress()
{
    delete win::WidgetOf(FHandle);
}

QProgressBar *TProgress::bar() const
{
    // Null also when the handle names a widget of another class, so callers must test the result.
    return qobject_cast<QProgressBar *>(win::WidgetOf(FHandle));
}

void TProgress::SetRange(int min, int max)
{
    if (max < min)
        throw qor::Error(QStringLiteral("%1 property out of range").arg(QStringLiteral("TProgress")));
    if (min == FMin && max == FMax)
        return;
    if (QProgressBar *b = bar()) {
        b->setRange(min, max);
        // Lowering the minimum moves the position too: a bar of 0..100 at 40, set to -10..100,
        // ends at -10.
        if (min < FMin)
            b->setValue(min);
    }
    FMin = min;
    FMax = max;
}

int TProgress::Position() const
{
    const QProgressBar *b = bar();
    return b ? b->value() : FPosition;
}

void TProgress::SetPosition(int value)
{
    // Like the Windows control, the bar takes a value outside its range as the nearer end.
    if (QProgressBar *b = bar())
        b->setValue(std::clamp(value, b->minimum(), b->maximum()));
    else
        FPosition = value;
}

void TProgress::SetStep(int value)
{
    // Qt's bar has no step of its own: it matters to callers that step the position.
    FStep = value;
}

void TProgress::SetBackcolor(std::uint32_t colorRef)
{
    FBackcolor = colorRef;
    if (QProgressBar *b = bar()) {
        // The palette is a copy: a changed colour shows only after setPalette hands it back.
        QPalette palette = b->palette();
        palette.setColor(QPalette::Base, win::ColorFromRef(colorRef));
        palette.setColor(QPalette::Window, win::ColorFromRef(colorRef));
        b->setPalette(palette);
    }
}

void TProgress::SetBarcolor(std::uint32_t colorRef)
{
    FBarcolor = colorRef;
    if (QProgressBar *b = bar()) {
        QPalette palette = b->palette();
        palette.setColor(QPalette::Highlight, win::ColorFromRef(colorRef));
        b->setPalette(palette);
    }
}

void TProgress::SetOrientation(TProgressBarOrientation value)
{
    // The bar keeps the orientation it was made with; the value is only kept.
    if (FHandle && value != FOrientation)
        FOrientation = value;
}
