#pragma once
// Where the focus goes after a voucher's partner box.
#include <QWidget>

class TQorEditBtn;

// Leaving the partner box with a partner chosen, Enter or Tab in it included, moves the focus on:
// to the store box when one is given, can take the focus and holds no store yet, else to the
// line grid when it can take it.
void FocusPastPartner(TQorEditBtn *APartner, TQorEditBtn *AStore, QWidget *AGrid);
