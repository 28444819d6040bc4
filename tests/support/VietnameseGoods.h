/*
 * Builds a data set of made-up goods by drawing words, units, prices and dates from one random
 * generator. The draws follow one another in a single sequence, so adding or removing one changes
 * the rows that come after it, and with them what tests may expect of a seed.
 */
#pragma once
// Catalogs of goods with Vietnamese names, made in memory from a fixed seed, for the search tests
// and benchmarks.
#include "platform/core/CalendarDateTime.h"
#include "platform/dac/DataSet.h"

#include <QRandomGenerator>
#include <QStringList>

namespace qortest {

inline QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return qor::CalendarDateTime(QDate(y, m, d), QTime(h, min));
}

inline const QStringList &VietnameseWords()
{
    // Split once and kept for the whole run. A word listed twice, such as "đường", is drawn more
    // often, and the words at the end have no marks.
    static const QStringList words = QStringLiteral(
        "bánh mì kẹo đường đường sữa dầu ăn nước mắm gạo tẻ nếp cà phê trà xanh đậu phụ đỗ đen muối tiêu ớt tỏi "
        "hành bột ngọt mì chính bia rượu vang dưa hấu xoài cam chanh bưởi táo lê nho sầu riêng thịt bò lợn gà vịt "
        "cá tôm mực cua ốc nghêu sò trứng bơ phô mai kem sữa chua bún phở miến hủ tiếu bánh đa nem chả giò lạp "
        "xưởng khô mực dừa điều lạc mè vừng hạt dẻ đặc biệt loại một hai ba hộp gói thùng chai lon túi bao kg lít "
        "Đà Lạt Hà Nội Huế Sài Gòn Phú Quốc Đồng Tháp duong dau dua do dac")
                                         .split(u' ');
    return words;
}

// A catalog of goods with Vietnamese names from a fixed seed: ID, CODE "HH%07d", NAME of two to
// five words, UNIT, PRICE (one in twenty zero), NGAY.
inline dac::DataSet GeneratedGoods(int ARows, quint32 ASeed = 20241)
{
    QRandomGenerator random(ASeed);
    const QStringList &words = VietnameseWords();
    const QStringList units{"cái", "hộp", "kg", "thùng", "chai", "gói"};
    dac::DataSet goods;
    goods.AddField(QStringLiteral("ID"), dac::FieldType::Integer);
    goods.AddField(QStringLiteral("CODE"), dac::FieldType::String);
    goods.AddField(QStringLiteral("NAME"), dac::FieldType::String);
    goods.AddField(QStringLiteral("UNIT"), dac::FieldType::String);
    goods.AddField(QStringLiteral("PRICE"), dac::FieldType::Float);
    goods.AddField(QStringLiteral("NGAY"), dac::FieldType::DateTime);
    for (int i = 1; i <= ARows; ++i) {
        QStringList name;
        // bounded(4) gives 0 to 3, hence two to five words.
        const int count = 2 + int(random.bounded(4));
        for (int w = 0; w < count; ++w)
            name.append(words.at(int(random.bounded(qsizetype(words.size())))));
        // About one name in three starts with a capital letter, so both cases occur in the
        // catalog.
        if (random.bounded(3) == 0)
            name.front()[0] = name.front().at(0).toUpper();
        // Prices are quarters, which a double holds exactly: a draw of 7 gives 1.75. The highest
        // draw, 1999999, gives 499999.75.
        const double price = random.bounded(20) == 0 ? 0.0 : double(random.bounded(1, 2000000)) / 4;
        // Row 42 gets the code "HH0000042". Days stop at 28 so that the date exists in February
        // too; the hour is 0, 8 or 16.
        goods.AppendRow({i, QStringLiteral("HH%1").arg(i, 7, 10, QLatin1Char('0')), name.join(u' '),
                         units.at(int(random.bounded(qsizetype(units.size())))), price,
                         at(2023 + int(random.bounded(3)), 1 + int(random.bounded(12)), 1 + int(random.bounded(28)),
                            int(random.bounded(3)) * 8)});
    }
    goods.SetActive(true);
    return goods;
}

} // namespace qortest
