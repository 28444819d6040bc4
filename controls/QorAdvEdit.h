#pragma once
// The single-line edit the data-entry edits are built on: a kind of text (plain, whole number,
// decimal, money, upper or lower case, password ...), the typed value of that kind, and for
// amounts a prefix or suffix (the currency symbol) drawn beside the number. Numbers are read and
// written with the separators of the program's format settings, never the system's locale; an
// amount written in parentheses is negative, as accountants write it.
#include <QLineEdit>
#include <QVariant>

enum TAdvEditType : int {
    etString = 0,
    etNumeric,
    etFloat,
    etUppercase,
    etMixedCase,
    etLowerCase,
    etPassword,
    etMoney,
    etRange,
    etHex,
    etAlphaNumeric,
    etValidChars,
};

class TQorAdvEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TQorAdvEdit(QWidget *AParent = nullptr);

    TAdvEditType EditType() const { return FEditType; }
    // Applies the kind: alignment (numbers to the right), accepted characters, echo; a money
    // edit takes the currency symbol, placed as the format settings' currency format says (0
    // before, 1 after, 2 before with a blank, 3 after a blank; none when the settings show no
    // symbol), and the currency decimals as its precision.
    virtual void SetEditType(TAdvEditType AValue);
    bool IsNumberType() const { return FEditType == etNumeric || FEditType == etFloat || FEditType == etMoney; }

    QString Prefix() const { return FPrefix; }
    void SetPrefix(const QString &AValue);
    QString Suffix() const { return FSuffix; }
    void SetSuffix(const QString &AValue);
    int Precision() const { return FPrecision; }
    void SetPrecision(int AValue) { FPrecision = AValue; }

    // The number the text holds (0 when it holds none), negative when it is written in
    // parentheses.
    double FloatValue() const;
    // Whether the text of a number box is empty or a number written with the user's marks. A box
    // left holding anything else takes back the text it had when it was entered, the user is
    // told why, and the focus comes back to it: such a text is never read as 0.
    bool HoldsNumber() const;
    // A save started while the focus is still in the box (a shortcut or a button that takes no
    // focus) comes here before it reads the box, as leaving the box would have come first: a text
    // that is no number is refused as leaving refuses it (the text it had back, the reason told,
    // the focus kept) and the answer is false; a number the user typed since entering the box
    // runs what leaving the box runs (the form's reactions to it), the focus staying in the box.
    bool TakePendingInput();
    void SetFloatValue(double AValue);
    // The text SetFloatValue(AValue) gives: the precision and the marks the box is read with.
    QString FloatText(double AValue) const;
    qint64 IntValue() const;
    void SetIntValue(qint64 AValue);
    // A whole number for etNumeric, a double for etFloat and etMoney, the text for the others.
    QVariant Value() const;
    void SetValue(const QVariant &AValue);

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void focusInEvent(QFocusEvent *AEvent) override;
    void focusOutEvent(QFocusEvent *AEvent) override;

private:
    void UpdateMargins();
    void ApplyCase();
    void RefuseTypedText();

    TAdvEditType FEditType = etString;
    QString FPrefix;
    QString FSuffix;
    int FPrecision = 0;
    QString FEnteredText;   // the text when the box took the focus
    bool FRefusing = false;
    bool FInside = false;   // between the box's focus-in and its focus-out
};
