/*
 * Finds the form around a widget and holds the two program-wide default launchers, both null until
 * set.
 */
#include "controls/QorLookupSeams.h"

#include <QWidget>

namespace {
TQorCardListLauncher *gDefaultList = nullptr;
}

TQorLookupForm *FindLookupForm(const QWidget *AWidget)
{
    // Starts at the parent, so a form passed in does not find itself.
    for (QWidget *w = AWidget ? AWidget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *form = dynamic_cast<TQorLookupForm *>(w))
            return form;
    }
    return nullptr;
}

TQorCardListLauncher *DefaultCardListLauncher()
{
    return gDefaultList;
}

// The launcher is not owned: replacing it deletes nothing, and it must live as long as it is
// registered.
void SetDefaultCardListLauncher(TQorCardListLauncher *ALauncher)
{
    gDefaultList = ALauncher;
}

namespace {
TQorCardDetailsLauncher *gDefaultCards = nullptr;
}

TQorCardDetailsLauncher *DefaultCardDetailsLauncher()
{
    return gDefaultCards;
}

void SetDefaultCardDetailsLauncher(TQorCardDetailsLauncher *ALauncher)
{
    gDefaultCards = ALauncher;
}
