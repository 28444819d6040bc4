#pragma once
// The drop-down search list as the lookup edits show it: no bottom bar (every search looks in all
// columns with "Chứa trong", column conditions aside), the count strip right under the tree, the
// height following the rows found, even rows light grey, and a help command.
#include "controls/QorListBoxSeach.h"

#include <QUrl>

class TfrmQorSearchWindow : public TfrmQorListBoxSeach
{
    Q_OBJECT
public:
    explicit TfrmQorSearchWindow(QWidget *AParent = nullptr);

    // The help page the Help command opens in the browser (a setting of the program; none: the
    // command does nothing more than tell its handler).
    static QUrl &HelpPage();

    void DoActionHelp() override;
};
