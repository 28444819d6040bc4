// The labels beside the controls of every card built from a description are shown whole: the
// column of controls starts past the widest label at the card's font, so none is cut at the left
// (the user workbook card's "Tập tin Excel sử dụng (Share):" was), and a card whose labels are
// short keeps its usual column.
#include "catalogs/contract-module/ModuleFixture.h"

#include "catalogs/QorPlanWorkbooks.h"
#include "shell/QorCardFormClasses.h"

#include <QLabel>
#include <QScreen>
#include <QTabWidget>

namespace moduletest {
namespace {

class DescribedCardLabelsTest : public ModuleFixture
{
protected:
    // Every label the card shows, on every page, is inside its page and as wide as its text. A
    // card the screen narrowed (the test screen is 800 pixels wide) is not asked to end in it.
    static void expectLabelsWhole(TfrmDescribedCard &ACard, const char *AClass)
    {
        ACard.show();
        const bool narrowed = ACard.frameGeometry().width() >= ACard.screen()->availableGeometry().width();
        QTabWidget *pages = ACard.Pages();
        for (int p = 0; p < pages->count(); ++p) {
            pages->setCurrentIndex(p);
            QWidget *page = pages->widget(p);
            for (QLabel *label : page->findChildren<QLabel *>()) {
                if (!label->isVisibleTo(&ACard) || label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull())
                    continue;
                QString text = label->text();
                text.remove(u'&');
                const int needed = label->fontMetrics().horizontalAdvance(text);
                const QRect at = label->geometry();
                const QWidget *parent = label->parentWidget();
                EXPECT_GE(at.left(), 0) << AClass << ": \"" << text.toStdString() << "\" starts left of its page";
                EXPECT_LE(needed, at.width()) << AClass << ": \"" << text.toStdString() << "\" needs " << needed;
                if (!narrowed)
                    EXPECT_LE(at.right(), parent->width()) << AClass << ": \"" << text.toStdString() << "\" ends past its page";
            }
        }
        pages->setCurrentIndex(0);
    }
};

TEST_F(DescribedCardLabelsTest, TheUserWorkbookCardShowsItsLabelsWhole)
{
    auto user = open<TfrmQorExcelUserEdit>("TfrmQorExcelUserEdit", details(ctPlanExcelUserEdit, QStringLiteral("tbl_pl_exceluseredit")));
    ASSERT_NE(user, nullptr);
    expectLabelsWhole(*user, "TfrmQorExcelUserEdit");
    // The path box and its button stay beside each other, inside the card.
    QWidget *path = user->Control(QStringLiteral("memNAME"));
    EXPECT_LT(path->geometry().right(), user->cmdBrowse->geometry().left());
    EXPECT_LE(user->cmdBrowse->geometry().right(), path->parentWidget()->width());
}

TEST_F(DescribedCardLabelsTest, EveryDescribedCardShowsItsLabelsWhole)
{
    struct Opened
    {
        QString cls;
        TQorCardDetails details;
    };
    QList<Opened> cards;
    // Every card kind of the card table whose card is built from a description.
    for (int kind = 0; kind < CardTypeCount; ++kind) {
        const QString cls = FormCardClassNameByCardType(TQorCardType(kind));
        const TQorFormClass found = cls.isEmpty() ? nullptr : FindFormClass(cls);
        if (found && InheritsFormClass(found, &TfrmDescribedCard::staticMetaObject))
            cards.append({cls, details(TQorCardType(kind))});
    }
    // And the cards the commands open, with the tables their lists give them.
    for (const auto &[cls, table] : std::initializer_list<std::pair<const char *, const char *>>{
             {"TfrmKindOfInv", "tblkindofinventory"}, {"TfrmServiceCatDetails", "tblservicecat"}, {"TfrmQorShift", "tblshift"}})
        cards.append({QString::fromLatin1(cls), details(ctUnknown, QString::fromLatin1(table))});
    for (const auto &[cls, command, table] : std::initializer_list<std::tuple<const char *, int, const char *>>{
             {"TfrmDMCBNVDetails", 231, "dmcbnv"}, {"TfrmDMDADetails", 232, "dmda"}, {"TfrmDMNVDetails", 233, "dmnv"},
             {"TfrmDMHHDetails", 234, "dmhh"}, {"TfrmDMGTXLDetails", 235, "dmct"}, {"TfrmDMKHDetails", 236, "dmkh"},
             {"TfrmDMNBDetails", 237, "dmnb"}, {"TfrmDMPLDetails", 238, "dmpl"}, {"TfrmDMHDDetails", 239, "dmhd"},
             {"TfrmDATADetails", 240, "data"}, {"TfrmDMKMDetails", 241, "dmkm"}})
        cards.append({QString::fromLatin1(cls), moduleDetails(command, QString::fromLatin1(table))});
    ASSERT_FALSE(cards.isEmpty());
    for (const Opened &o : cards) {
        const QByteArray cls = o.cls.toLatin1();
        auto card = open(cls.constData(), o.details);
        ASSERT_NE(card, nullptr) << cls.constData();
        expectLabelsWhole(*card, cls.constData());
    }
}

} // namespace
} // namespace moduletest
