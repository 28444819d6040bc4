// Converts 10 MB of mixed Vietnamese text between Unicode, TCVN3 and VNI and prints the
// throughput of each conversion beside a plain UTF-16 to UTF-8 conversion of the same text.
// The figures count the text's size in UTF-8 (10 MB) whatever the direction.
#include "platform/core/ProcessSetup.h"
#include "util/QorVietnamese.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <functional>

namespace {

// The adjacent literals join into one null-terminated string, which makeText needs because it
// passes no length. Upper and lower case, digits and punctuation all occur, so each conversion
// meets both accented and plain characters.
const char16_t *kSample =
    u"Công ty TNHH Thương mại Dịch vụ Đường Sắt Hà Nội, số 118 phố Lê Duẩn, quận Hoàn Kiếm. "
    u"Phiếu xuất kho số PX-2024/0153: 12 thùng nước khoáng, đơn giá 85.000 đồng; "
    u"Người nhận: Nguyễn Thị Ánh Tuyết — kế toán trưởng. Ghi chú: hàng dễ vỡ, xếp nhẹ tay.\n"
    u"ĐỊA CHỈ GIAO HÀNG: Khu công nghiệp Việt – Singapore, Thuận An, Bình Dương (ĐT 0274 3 767 999).\n";

constexpr qsizetype kTargetUtf8Bytes = 10 * 1000 * 1000;
constexpr int kRounds = 5;

QString makeText()
{
    const QString sample = QString::fromUtf16(kSample);
    const qsizetype sampleBytes = sample.toUtf8().size();
    QString text;
    // The division rounds down, so the extra one covers a last copy that passes the target: with a
    // 300-byte sample, 33,333 + 1 copies are reserved and the loop appends 33,334.
    text.reserve(sample.size() * (kTargetUtf8Bytes / sampleBytes + 1));
    // Whole copies only, so the text can exceed the target by less than one sample; main therefore
    // measures the real size.
    for (qsizetype bytes = 0; bytes < kTargetUtf8Bytes; bytes += sampleBytes)
        text += sample;
    return text;
}

// The best of a few rounds, in MB/s of UTF-8 text.
double throughput(qsizetype utf8Bytes, const std::function<qsizetype()> &convert)
{
    qint64 best = std::numeric_limits<qint64>::max();
    // Adding up the returned sizes keeps every conversion's result in use; the sum only feeds the
    // test after the loop.
    qsizetype check = 0;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        check += convert();
        best = std::min(best, timer.nsecsElapsed());
    }
    if (check < 0)
        return 0;
    // Bytes to MB over nanoseconds to seconds: 10,000,000 bytes in 50,000,000 ns gives 10 / 0.05 =
    // 200 MB/s.
    return double(utf8Bytes) / 1e6 / (double(best) / 1e9);
}

} // namespace

int main(int argc, char **argv)
{
    qor::PrepareProcessEnvironment();
    QCoreApplication app(argc, argv);
    const QString unicode = makeText();
    // The encoded inputs are made here, outside the timed rounds, so the rows that read them time
    // only their own conversion.
    const QString tcvn3 = UnicodeToTCVN3Str(unicode);
    const QString vni = UnicodeToVniStr(unicode);
    const qsizetype bytes = unicode.toUtf8().size();

    struct Row
    {
        const char *name;
        std::function<qsizetype()> run;
    };
    // The lambdas hold references to the strings above, which must outlive the rows and stay
    // unchanged while they run.
    const Row rows[] = {
        {"UTF-16 -> UTF-8 (QString::toUtf8)", [&] { return unicode.toUtf8().size(); }},
        {"Unicode -> TCVN3", [&] { return UnicodeToTCVN3Str(unicode).size(); }},
        {"TCVN3 -> Unicode", [&] { return Tcvn3ToUnicodeStr(tcvn3).size(); }},
        {"Unicode -> VNI", [&] { return UnicodeToVniStr(unicode).size(); }},
        {"VNI -> Unicode", [&] { return VniToUnicodeStr(vni).size(); }},
        {"TCVN3 -> VNI", [&] { return Tcvn3ToVniStr(tcvn3).size(); }},
        {"VNI -> TCVN3", [&] { return VniToTcvn3Str(vni).size(); }},
        {"Vietnamese upper case", [&] { return VNUpperCase(unicode).size(); }},
    };
    QTextStream out(stdout);
    out << "Text: " << bytes << " bytes of UTF-8 (" << unicode.size() << " UTF-16 code units), best of "
        << kRounds << " rounds\n";
    for (const Row &row : rows)
        out << QStringLiteral("%1 %2 MB/s\n").arg(QLatin1String(row.name), -36).arg(throughput(bytes, row.run), 8, 'f', 1);
    return 0;
}
