#pragma once
#include "util/QorDecimal.h"

#include <QString>

// A voucher's currency: its name and the name of its hundredth (for amounts in words), the rate
// to the book currency and its decimals.
struct TCurrInfo
{
    QString NAME;
    QString NAME2;
    TQorDecimal RATE = 1;
    int DEC = 0;
};
