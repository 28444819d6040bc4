// The stock checks every goods voucher makes when goods leave, and their texts. Quantities are
// in the line's unit: beer kept by the bottle and sold by the crate of 24, 30 bottles in the
// store (1.25 crates), 12 bottles kept as safety stock (0.5 crate).
#include "catalogs/vouchers/QorVoucherLines.h"

#include <gtest/gtest.h>

namespace {

TEST(VoucherLines, IssueChecks)
{
    const struct
    {
        double qty, onHand, old, minimum;
        double over, shortBy;
    } cases[] = {
        {2, 1.25, 0, 0.5, 0.75, 0},      // more than the store holds
        {1, 1.25, 0, 0.5, -0.25, 0.25},  // leaves less than the safety stock
        {0.5, 1.25, 0, 0.5, -0.75, 0},   // leaves the safety stock whole
        {2, 1.25, 1, 0.5, -0.25, 0.25},  // the line's own stored crate comes back first
        {1.25, 1.25, 0, 0, 0, 0},        // all of it, no safety stock
        {-1, 1.25, 0, 0.5, -2.25, 0},    // goods coming back
    };
    for (const auto &c : cases) {
        const TIssueCheck check = CheckIssueQuantity(c.qty, c.onHand, c.old, c.minimum);
        EXPECT_DOUBLE_EQ(check.Over, c.over) << c.qty << " of " << c.onHand;
        EXPECT_DOUBLE_EQ(check.ShortBy, c.shortBy) << c.qty << " of " << c.onHand;
    }
}

TEST(VoucherLines, CheckTexts)
{
    EXPECT_EQ(OverIssueQuestion(0.75, QStringLiteral("thùng")),
              QStringLiteral("Bạn đã xuất vượt số tồn kho là: 0.75 thùng\r\nNếu bạn vẫn muốn thực hiện, giá vốn của bạn có "
                             "thể bị sai và bạn cần làm phiếu nhập kho bổ sung với ngày nhập phải <= ngày xuất kho của chứng "
                             "từ này.\r\n(*) Bạn phải nhập số lượng <= số tồn."));
    EXPECT_EQ(OverIssueComment(0.75, QStringLiteral("thùng")),
              QStringLiteral("Vượt tồn kho là: 0.75 thùng\r\nXuất âm sẽ làm giá vốn tính sai."));
    EXPECT_EQ(SafetyStockMessage(0.25, QStringLiteral("thùng")),
              QStringLiteral("Số lượng tồn kho thấp hơn quy định là: 0.25 thùng\r\nBạn nên đặt hàng thêm để đảm bảo số lượng "
                             "cho lần xuất tiếp theo."));
    EXPECT_EQ(MaximumStockQuestion(-3, QStringLiteral("chai")),
              QStringLiteral("Bạn đã đặt hàng vượt số tồn kho tối đa là: 3 chai\r\nBạn có muốn nhập lại không?"));
    EXPECT_EQ(StockOnHandComment(30), QStringLiteral("Tồn kho là: 30"));
    EXPECT_EQ(StockOnHandComment(0),
              QStringLiteral("Tồn kho là: 0\r\nSố lượng Tồn kho phụ thuộc vào việc chọn Kho và Ngày CT."));
}

} // namespace
