#pragma once
// Where the focus goes after a voucher's header boxes.
#include <QWidget>

#include <initializer_list>

class TQorEditBtn;

// Leaving the partner box with a partner chosen, Enter or Tab in it included, moves the focus on:
// to the store box when one is given, can take the focus and holds no store yet, else to the
// line grid when it can take it.
void FocusPastPartner(TQorEditBtn *APartner, TQorEditBtn *AStore, QWidget *AGrid);

// A stock voucher's partner and store boxes: Enter or Tab in either, a partner chosen or not, goes
// to the store box while it can take the focus and holds no store, else to the line grid when it
// can take it. The box's own handling of the key comes first (a store typed is looked up on Tab);
// a key that opened a list or a dialog moves nothing, nor does leaving a box by the mouse.
void FocusPastStockHeader(TQorEditBtn *APartner, TQorEditBtn *AStore, QWidget *AGrid);

// Tab in ABox, and Enter too when AWithEnter, moves the focus to the first of ANext that can take
// it (none that can: the key's own move stands). The box's own handling of the key comes first; a
// key that opened a list or a dialog moves nothing.
void FocusNextOnKeys(QWidget *ABox, bool AWithEnter, std::initializer_list<QWidget *> ANext);
