#pragma once
// The column of small square buttons beside a grid of linked rows (add, remove, open one), as the
// cards that keep such lists show it.
#include <QList>
#include <QString>

#include <initializer_list>

class QBoxLayout;
class QPushButton;
class QWidget;

struct TQorSideButton
{
    const char *Name;
    QString Text;
    QString Hint;
};

// Adds the buttons, top-aligned in a column, to the right end of ARow; answers them in order.
QList<QPushButton *> AddSideButtons(QWidget *AOwner, QBoxLayout *ARow, std::initializer_list<TQorSideButton> AButtons);
