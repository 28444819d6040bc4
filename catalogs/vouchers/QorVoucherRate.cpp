#include "catalogs/vouchers/QorVoucherRate.h"

#include "controls/QorEdit.h"
#include "controls/QorMsgBox.h"
#include "util/QorFormat.h"
#include "util/QorMessageTypes.h"

namespace {

// The RATE column is DECIMAL(20,4): 16 digits before the point, 4 after.
constexpr qint64 kRateLimit = 10000000000000000LL; // 10^16
constexpr TQorDecimal::Raw kRateStep = TQorDecimal::Unit / 10000;

} // namespace

std::optional<TQorDecimal> VoucherRateOf(const QString &AText)
{
    // Read as every number box reads: "25.000" under the Vietnamese marks is twenty-five
    // thousand, and a text with its marks out of place ("2.50.00") is no rate at all.
    const std::optional<TQorDecimal> rate = StrictTypedDecimal(AText);
    if (!rate || *rate <= TQorDecimal() || *rate >= TQorDecimal(kRateLimit) || rate->RawValue() % kRateStep != 0)
        return std::nullopt;
    return rate;
}

QString VoucherRateText(const TQorDecimal &ARate)
{
    // From the exact digits, not a double: a rate of 20 digits reads back as the same rate.
    const TQorFormatSettings &marks = TypingFormatSettings();
    const QString plain = ARate.ToString();
    const qsizetype point = plain.indexOf(u'.');
    QString whole = plain.left(point < 0 ? plain.size() : point);
    const qsizetype firstDigit = whole.startsWith(u'-') ? 1 : 0;
    if (!marks.ThousandSeparator.isNull() && marks.ThousandSeparator != marks.DecimalSeparator) {
        for (qsizetype at = whole.size() - 3; at > firstDigit; at -= 3)
            whole.insert(at, marks.ThousandSeparator);
    }
    return point < 0 ? whole : whole + marks.DecimalSeparator + plain.mid(point + 1);
}

QString RefusedRateText(const QString &AText)
{
    return QStringLiteral("Tỷ giá \"%1\" không hợp lệ. Tỷ giá phải là số lớn hơn 0, nhỏ hơn 10.000.000.000.000.000 và có "
                          "tối đa 4 chữ số thập phân.")
        .arg(AText.trimmed());
}

bool TakeTypedRate(TQorEdit *AEdit, TQorDecimal &ARate)
{
    const QString typed = AEdit->text();
    // A box showing fewer decimals than the rate holds (1,23 for 1,2345) keeps the rate whole
    // until the user types another.
    if (typed == AEdit->FloatText(ARate.ToDouble()))
        return true;
    if (const std::optional<TQorDecimal> rate = VoucherRateOf(typed)) {
        ARate = *rate;
        return true;
    }
    // The voucher's own rate goes back first: the message takes the focus away from the edit.
    AEdit->setText(VoucherRateText(ARate));
    MsgBox(RefusedRateText(typed), MsgType::kError);
    if (AEdit->isVisible() && AEdit->isEnabled())
        AEdit->setFocus();
    return false;
}
