// The voucher's journal window closes with the program's Vietnamese caption.
#include "ListDatabase.h"

#include "framework/QorVoucherJournal.h"
#include "platform/ui/ModalRunner.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace frameworktest {
namespace {

// Adds nothing to ListDatabase; it only gives these tests a suite name of their own.
class VoucherJournalTest : public ListDatabase
{
};

TEST_F(VoucherJournalTest, TheWindowIsCaptionedAndClosesWithDong)
{
    QString title;
    QStringList buttons;
    ui::ScriptedModalRunner runner;
    // The answer is scripted before the window opens, because a modal call returns only once its
    // dialog is closed. Captions are copied out while the dialog still exists.
    runner.then([&](QDialog &dialog) {
        title = dialog.windowTitle();
        // Without a button box the list stays empty and the comparison below fails, rather than a
        // null pointer being followed.
        if (auto *box = dialog.findChild<QDialogButtonBox *>())
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
        dialog.reject();
    });
    ui::ScopedModalRunner inUse(runner);
    ShowVoucherJournal(nullptr, Cnn(), 0);
    EXPECT_EQ(runner.opened(), 1);
    EXPECT_EQ(title, QStringLiteral("Sổ nhật ký"));
    EXPECT_EQ(buttons, QStringList{QStringLiteral("Đóng")});
}

} // namespace
} // namespace frameworktest
