// The number box with arrows shows and reads the program's number marks, whatever the desktop's
// locale says: the decimal comma on an English desktop, the decimal point on a Vietnamese one.
#include "controls/QorFloatSpin.h"
#include "support/VietnameseMarks.h"
#include "util/QorFormat.h"

#include <QApplication>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each case's marks for the program, the desktop's locale (Qt's default) set to the other kind.
struct Marks
{
    const char *name;
    char16_t decimal, thousands;
    QLocale::Language language;
    QLocale::Territory territory;
    const char *shown;       // 1234.5 with two decimals
    const char *typed;       // read as 2345.75
    const char *negative;    // -0.5 typed
};

const Marks kMarks[] = {
    {"the decimal comma on an English desktop", u',', u'.', QLocale::English, QLocale::UnitedStates, "1234,50",
     "2.345,75", "-0,5"},
    {"the decimal point on a Vietnamese desktop", u'.', u',', QLocale::Vietnamese, QLocale::Vietnam, "1234.50",
     "2,345.75", "-0.5"},
};

// The text typed over the box's, then Enter.
void typeAndEnter(TQorFloatSpin &ASpin, const QString &AText)
{
    ASpin.selectAll();
    QTest::keyClicks(&ASpin, AText);
    QTest::keyClick(&ASpin, Qt::Key_Return);
}

TEST(FloatSpinTest, ShowsAndReadsTheProgramsMarksNotTheDesktops)
{
    for (const Marks &m : kMarks) {
        SCOPED_TRACE(m.name);
        const qortest::VietnameseMarks saved;   // puts the locales and the marks back afterwards
        QLocale::setDefault(QLocale(m.language, m.territory));
        FormatSettings().DecimalSeparator = m.decimal;
        FormatSettings().ThousandSeparator = m.thousands;
        ASSERT_NE(QLocale().decimalPoint(), QString(m.decimal)) << "the desktop must differ from the program";

        TQorFloatSpin spin;
        spin.setRange(-100000, 100000);
        spin.setDecimals(2);
        spin.setKeyboardTracking(false);   // as the designer's: the value is taken on Enter
        spin.show();
        QApplication::setActiveWindow(&spin);
        spin.setFocus();
        spin.setValue(1234.5);
        EXPECT_EQ(spin.text(), QString::fromLatin1(m.shown));

        typeAndEnter(spin, QString::fromLatin1(m.typed));
        EXPECT_DOUBLE_EQ(spin.value(), 2345.75);
        EXPECT_EQ(spin.text(), QString(QStringLiteral("2345") + QChar(m.decimal) + QStringLiteral("75")));

        typeAndEnter(spin, QString::fromLatin1(m.negative));
        EXPECT_DOUBLE_EQ(spin.value(), -0.5);

        // What the strict reader refuses is never taken: the box keeps its value and shows it again.
        for (const QString &refused : {QStringLiteral("1") + QChar(m.decimal) + QStringLiteral("5") + QChar(m.decimal) + QStringLiteral("0"),
                                       QStringLiteral("1") + QChar(m.thousands) + QStringLiteral("5")}) {
            SCOPED_TRACE(refused.toStdString());
            spin.setValue(7.25);
            typeAndEnter(spin, refused);
            EXPECT_DOUBLE_EQ(spin.value(), 7.25);
            EXPECT_EQ(spin.text(), QString(QStringLiteral("7") + QChar(m.decimal) + QStringLiteral("25")));
        }

        // The arrows step from the value and show the step with the program's mark.
        spin.setSingleStep(0.5);
        spin.setValue(1.25);
        QTest::keyClick(&spin, Qt::Key_Up);
        EXPECT_DOUBLE_EQ(spin.value(), 1.75);
        EXPECT_EQ(spin.text(), QString(QStringLiteral("1") + QChar(m.decimal) + QStringLiteral("75")));
    }
}

// A range without negative numbers takes no minus sign, and a box with one decimal no second one.
TEST(FloatSpinTest, RefusesWhatTheRangeAndTheDecimalsCannotHold)
{
    const qortest::VietnameseMarks marks;
    TQorFloatSpin spin;
    spin.setRange(1, 200);
    spin.setDecimals(1);
    const struct
    {
        const char *typed;
        QValidator::State state;
    } cases[] = {
        {"12,5", QValidator::Acceptable}, {"12,55", QValidator::Invalid}, {"-3", QValidator::Invalid},
        {"250", QValidator::Invalid},     {"0,5", QValidator::Intermediate}, {"", QValidator::Intermediate},
        {"1.5", QValidator::Intermediate}, {"1.500", QValidator::Invalid},  {"12a", QValidator::Invalid},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        QString text = QString::fromLatin1(c.typed);
        int pos = int(text.size());
        EXPECT_EQ(spin.validate(text, pos), c.state);
    }
}

} // namespace
