#pragma once
// A number box with arrows for a number with decimals (a chart's axis, a report object's size),
// shown and read with the program's number marks, as every other number box of the program is:
// the desktop's locale plays no part ("12,5" with the decimal comma set, on an English desktop
// too). It shows no thousands marks; typed ones are read where they group by three.
#include <QDoubleSpinBox>

class TQorFloatSpin : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit TQorFloatSpin(QWidget *AParent = nullptr);

    QString textFromValue(double AValue) const override;
    double valueFromText(const QString &AText) const override;
    // Only digits, the marks and a sign (where the range has negative numbers) can be typed; a
    // text the strict reader refuses ("1,5,0") or out of the range is never taken: the box keeps
    // its value and shows it again.
    QValidator::State validate(QString &AText, int &APos) const override;
    void fixup(QString &AText) const override;

private:
    QString Bare(const QString &AText) const;
};
