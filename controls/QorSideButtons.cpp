/*
 * Turns each spec into a 32 by 28 pixel button whose parent is AOwner, not the layout; the stretch
 * added last takes the spare height, so the buttons stay packed at the top.
 */
#include "controls/QorSideButtons.h"

#include <QPushButton>
#include <QVBoxLayout>

QList<QPushButton *> AddSideButtons(QWidget *AOwner, QBoxLayout *ARow, std::initializer_list<TQorSideButton> AButtons)
{
    auto *column = new QVBoxLayout;
    QList<QPushButton *> made;
    for (const TQorSideButton &spec : AButtons) {
        auto *button = new QPushButton(spec.Text, AOwner);
        button->setObjectName(QString::fromLatin1(spec.Name));
        button->setToolTip(spec.Hint);
        button->setFixedSize(32, 28);
        column->addWidget(button);
        made << button;
    }
    column->addStretch(1);
    ARow->addLayout(column);
    return made;
}
