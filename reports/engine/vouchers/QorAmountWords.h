#pragma once
// Money amounts read out in words, in Vietnamese ("Một trăm lẻ năm đồng chẵn.") or English
// ("One hundred and five dollars only."), worded by the settings of QorAmountWordsSettings.h.
//
// unit1 and unit2 name the main unit and the sub-unit; empty texts take the settings' names.
// mUnit2 is the number of sub-units in one unit: 1 reads the two decimals as they stand, 100 reads
// 5.237 as 5 units and 24 sub-units. With sep, a comma follows every group of three digits that is
// read, except the last ("Một ngàn, không trăm lẻ năm đồng chẵn."). The functions never throw: an
// amount they cannot read (not finite, or beyond 900 thousand billion) gives "#VALUE".
#include <QString>

// selector: 1 TCVN3, 2 VNI, 3 Unicode (any other value reads as Unicode).
QString VND(double amount, int selector, const QString &unit1 = QString(), const QString &unit2 = QString(),
            int mUnit2 = 1, bool sep = true);
QString USD(double amount, const QString &unit1 = QString(), const QString &unit2 = QString(), int mUnit2 = 1,
            bool sep = true);
// lang 1: VND in Unicode; any other value: USD.
QString Num2Str(double amount, int lang, const QString &unit1 = QString(), const QString &unit2 = QString(),
                int mUnit2 = 1, bool sep = true);
// A sample: the amount as FloatToStr writes it, then unit1, unit2 and mUnit2, with nothing between.
QString Vidu(double amount, const QString &unit1, const QString &unit2, int mUnit2, bool sep);

inline const QString AmountWordsError = QStringLiteral("#VALUE");
