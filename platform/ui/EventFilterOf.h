#pragma once
// Hands the events an object is given to watch to a function: a watcher that needs no class of
// its own. The function answers true to stop the event.
#include <QObject>

#include <functional>
#include <utility>

namespace ui {

class EventFilterOf final : public QObject
{
public:
    explicit EventFilterOf(std::function<bool(QObject *, QEvent *)> AFilter, QObject *AParent = nullptr)
        : QObject(AParent)
        , FFilter(std::move(AFilter))
    {
    }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override { return FFilter(AWatched, AEvent); }

private:
    std::function<bool(QObject *, QEvent *)> FFilter;
};

} // namespace ui
