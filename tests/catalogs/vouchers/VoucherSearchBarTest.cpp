// The search bar over a voucher's line grid, driven by keys: typing finds the first line that
// holds the text, Enter and F3 the next, Shift+F3 the previous, round the grid's ends; the
// voucher's own shortcuts on those keys stay untouched while the bar has them.
#include "catalogs/vouchers/QorVoucherSearchBar.h"

#include "controls/QorStringGrid.h"

#include <QAction>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Types as a Vietnamese keyboard does: plain letters as keys, the others committed by the input
// method.
void typeText(QLineEdit *AEdit, const QString &AText)
{
    for (const QChar c : AText) {
        if (c.unicode() < 128) {
            QTest::keyClick(AEdit, c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QCoreApplication::sendEvent(AEdit, &commit);
        }
    }
}

} // namespace

TEST(VoucherSearchBar, EnterAndF3GoToTheNextLineShiftF3ToThePrevious)
{
    QWidget form;
    form.resize(700, 400);
    auto *grid = new TQorStringGrid(&form);
    grid->setGeometry(10, 40, 680, 340);
    grid->SetColCount(3);
    grid->SetRowCount(1 + 5);
    const QStringList goods = {QStringLiteral("Bút bi"), QStringLiteral("Vở"), QStringLiteral("Bút chì"),
                               QStringLiteral("Thước"), QStringLiteral("BÚT DẠ")};
    for (int i = 0; i < goods.size(); ++i)
        grid->SetCells(1, 1 + i, goods[i]);
    // The voucher's shortcuts on the bar's keys.
    int voucherKeys = 0;
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_F3), QKeySequence(Qt::SHIFT | Qt::Key_F3),
                                     QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Escape)}) {
        auto *action = new QAction(&form);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(action, &QAction::triggered, [&] { ++voucherKeys; });
        form.addAction(action);
    }
    QMenu options;
    TVoucherSearchBar *bar = AddVoucherSearchBar(&options, grid);
    form.show();
    QApplication::setActiveWindow(&form);
    grid->GotoCell(1, 1);
    bar->Item()->trigger();
    ASSERT_TRUE(bar->isVisible());
    QLineEdit *edit = bar->Edit();
    edit->setFocus();

    // Three lines hold "bút" (letter case ignored): lines 1, 3 and 5.
    typeText(edit, QStringLiteral("bút"));
    EXPECT_EQ(grid->Row(), 1);
    const std::pair<QKeyCombination, int> steps[] = {
        {Qt::Key_Return, 3},                      // Enter: the next one
        {Qt::Key_F3, 5},                          // F3: the next one
        {Qt::Key_F3, 1},                          // past the last line, round to the first
        {Qt::SHIFT | Qt::Key_F3, 5},              // Shift+F3: back, round past the first
        {Qt::SHIFT | Qt::Key_F3, 3},
        {Qt::Key_Enter, 5},                       // the keypad's Enter as well
    };
    for (const auto &[keys, row] : steps) {
        QTest::keyClick(edit, keys.key(), keys.keyboardModifiers());
        EXPECT_EQ(grid->Row(), row) << QKeySequence(keys).toString().toStdString();
        EXPECT_EQ(grid->Col(), 1);
    }
    EXPECT_EQ(voucherKeys, 0);

    // A text no line holds leaves the caret where it is.
    edit->clear();
    typeText(edit, QStringLiteral("ghế"));
    QTest::keyClick(edit, Qt::Key_F3);
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(bar->FindLine(QStringLiteral("vở"), 2, true), 2);   // the only line, found going round
    EXPECT_EQ(bar->FindLine(QStringLiteral("thước"), 5, false), 4);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(voucherKeys, 0);
}
