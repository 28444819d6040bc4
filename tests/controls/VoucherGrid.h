#pragma once
// A voucher-like line grid on a small window, as the voucher forms set theirs up: column 0 the
// line number (disabled), 1 the goods code (key column, a lookup cell), 2 the stock (a lookup
// cell), 3 the expiry date, 4 the amount (money, the end column). The catalogs are in memory.
#include "DirtyFormDouble.h"
#include "LookupItems.h"
#include "controls/QorDateEditLink.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "util/QorFormat.h"

#include <QApplication>
#include <QHash>
#include <QTest>
#include <QWidget>

namespace controlstest {

// The line record the goods cell carries, as the voucher forms hang theirs.
struct GoodsLine
{
    int DetailID = 0;
    int ItemID = 0;
    QString Batch;
};

enum VoucherColumn { colNo = 0, colGoods = 1, colStock = 2, colExpiry = 3, colAmount = 4 };

class VoucherGrid
{
public:
    VoucherGrid()
    {
        FormatSettings().DecimalSeparator = u',';
        FormatSettings().ThousandSeparator = u'.';
        FormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
        FormatSettings().DateSeparator = u'/';
        window.resize(620, 260);
        grid = new TQorItemsGrid(&window);
        grid->setGeometry(0, 0, 620, 260);
        grid->SetColCount(5);
        grid->SetFixedCols(0);
        grid->SetRowCount(4);
        grid->SetAutoChangeRowCount(false);
        const QStringList headings{QStringLiteral("STT"), QStringLiteral("MÃ HÀNG"), QStringLiteral("KHO"),
                                   QStringLiteral("HẠN DÙNG"), QStringLiteral("THÀNH TIỀN")};
        const int widths[] = {40, 110, 150, 110, 170};
        for (int col = 0; col < 5; ++col) {
            grid->SetCells(col, 0, headings[col]);
            grid->SetColWidths(col, widths[col]);
        }
        grid->SetOrderColumn(colNo);
        grid->SetKeyColumn(colGoods);
        grid->SetBeginColumn(colGoods);
        grid->SetEndColumn(colAmount);
        grid->FDisableCols.set(colNo);
        grid->FFloatCols.set(colAmount);
        grid->SetFloatFormat(QStringLiteral("%2.2n"));
        grid->Navigation.AllowDeleteRow = true;

        goodsLink.SQLLookup()->DisplayFieldIndex = 2;
        goodsLink.SQLLookup()->UpdateCardType(ctInventory);
        goodsLink.SQLLookup()->CardDetails.CardType = ctInventory;
        OpenOn(*goodsLink.SQLLookup(), goods);
        stockLink.SQLLookup()->DisplayFieldIndex = 1;
        OpenOn(*stockLink.SQLLookup(), stocks);
        links = {{colGoods, &goodsLink}, {colStock, &stockLink}, {colExpiry, &dateLink}};
        grid->OnGetEditorType = [this](int ACol, int, ::grid::EditorType &AEditor) {
            if (::grid::EditLink *link = links.value(ACol)) {
                AEditor = ::grid::EditorType::Custom;
                grid->SetEditLink(link);
            }
        };
    }

    ~VoucherGrid() { FormatSettings() = savedFormats; }

    void Show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window);
        grid->setFocus();
    }

    // Puts a goods card into the line's key cell as a form does by code.
    void Fill(int ARow, qint64 AGoodsID) { grid->SetCellCardDetailsID(colGoods, ARow, &goodsLink, AGoodsID); }

    // The key event goes where the keyboard is: the open editor or the grid.
    void Key(Qt::Key AKey, Qt::KeyboardModifiers AShift = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
        QTest::keyClick(target, AKey, AShift);
    }
    void Type(const QString &AText)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
        QTest::keyClicks(target, AText);
    }

    TQorFormatSettings savedFormats = FormatSettings();
    dac::DataSet goods = CardRows({{1, QStringLiteral("Gạo tám thơm"), QStringLiteral("GAO01")},
                                   {2, QStringLiteral("Nước mắm Phú Quốc"), QStringLiteral("NM02")},
                                   {3, QStringLiteral("Cà phê Buôn Ma Thuột"), QStringLiteral("CF03")}});
    dac::DataSet stocks = CardRows({{7, QStringLiteral("Kho chính"), QStringLiteral("K01")},
                                    {8, QStringLiteral("Kho Đà Nẵng"), QStringLiteral("K02")}});
    // The links outlive the grid that uses them.
    TQorEditBtnEditLink goodsLink;
    TQorEditBtnEditLink stockLink;
    TQorDateEditLink dateLink;
    // The cell editor of each column, as the form's editor-type handler gives them.
    QHash<int, ::grid::EditLink *> links;
    DirtyFormDouble window;
    TQorItemsGrid *grid;
};

} // namespace controlstest
