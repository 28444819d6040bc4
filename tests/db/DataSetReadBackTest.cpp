// What a data set read from the server gives back, column type by column type: the value types
// every form, list and report relies on, NULL against empty, exact decimals, calendar date-times;
// and that editing, copying and searching a read set keeps every other cell as it was.
#include "platform/dac/Connection.h"
#include "support/DatabaseFixture.h"
#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

using qortest::DatabaseFixture;

namespace {

// Same type, same value, same nullness of the text or bytes held, same calendar reading and zone.
void expectSameValue(const QVariant &got, const QVariant &want, const QString &where)
{
    SCOPED_TRACE(where.toStdString());
    EXPECT_EQ(got.metaType(), want.metaType()) << got.typeName() << " / " << want.typeName();
    EXPECT_EQ(got.isNull(), want.isNull());
    EXPECT_EQ(got, want) << got.toString().toStdString() << " / " << want.toString().toStdString();
    switch (want.typeId()) {
    case QMetaType::QString:
        EXPECT_EQ(got.toString().isNull(), want.toString().isNull());
        break;
    case QMetaType::QByteArray:
        EXPECT_EQ(got.toByteArray().isNull(), want.toByteArray().isNull());
        break;
    case QMetaType::QDateTime:
        EXPECT_EQ(got.toDateTime().timeSpec(), want.toDateTime().timeSpec());
        EXPECT_EQ(got.toDateTime().date(), want.toDateTime().date());
        EXPECT_EQ(got.toDateTime().time(), want.toDateTime().time());
        break;
    default:
        break;
    }
}

const QDateTime kCreated(QDate(2024, 3, 31), QTime(1, 59, 59));

class DataSetReadBackTest : public DatabaseFixture
{
protected:
    static void SetUpTestSuite()
    {
        DatabaseFixture::SetUpTestSuite();
        Exec(QStringLiteral(
            "CREATE TABLE t (ID INT PRIMARY KEY, BIGU BIGINT UNSIGNED, FLAG TINYINT(1), B BIT(10), Y YEAR, "
            "F DOUBLE, FL FLOAT, AMOUNT DECIMAL(30,9), RATE DECIMAL(18,4), WHOLE DECIMAL(12,0), "
            "NAME VARCHAR(50), NOTE TEXT, KIND ENUM('a','b'), D DATE, T TIME(3), DT DATETIME, "
            "TS TIMESTAMP NULL, BIN VARBINARY(10), PIC BLOB) ENGINE=InnoDB"));
        // Row 1: ordinary values, a 30-digit decimal, a time Berlin's clocks skip; row 2: empty
        // texts and bytes, zeros, the largest unsigned BIGINT; row 3: NULL everywhere.
        Exec(QStringLiteral(
            "INSERT INTO t VALUES "
            "(1, 42, 1, b'1000000001', 2024, 0.1, 1.5, 123456789012345678901.123456789, -0.5000, -7, "
            "'Hàng hóa Đỏ', 'Ghi chú', 'b', '2026-12-14', '13:45:30.250', '2024-03-31 02:30:00', "
            "'2024-03-31 01:59:59', 0x00FF41, 0x89504E47),"
            "(2, 18446744073709551615, 0, b'0', 1901, -2.5e-300, 0, 0.000000000, 0.0000, 0, '', '', 'a', "
            "'1000-01-01', '00:00:00', '9999-12-31 23:59:59', NULL, '', ''),"
            "(3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
            "NULL, NULL, NULL)"));
    }

    // Berlin's clocks went from 02:00 to 03:00 on 31 March 2024: DT of row 1 is a reading that
    // local time cannot hold, and still comes back as stored.
    qortest::TimeZoneScope m_berlin{"Europe/Berlin"};

    std::unique_ptr<dac::DataSet> read(const QString &sql = QStringLiteral("SELECT * FROM t ORDER BY ID"))
    {
        dac::Connection cnn;
        cnn.Open(Params());
        return cnn.Query(sql);
    }

    // The rows of t as they read back, by hand from the values inserted.
    static std::vector<std::vector<QVariant>> expectedRows()
    {
        const QVariant null;
        return {
            {qlonglong(1), qlonglong(42), qlonglong(1), qlonglong(513), qlonglong(2024), 0.1, 1.5,
             QStringLiteral("123456789012345678901.123456789"), QStringLiteral("-0.5000"), QStringLiteral("-7"),
             QStringLiteral("Hàng hóa Đỏ"), QStringLiteral("Ghi chú"), QStringLiteral("b"), QDate(2026, 12, 14),
             QTime(13, 45, 30, 250), QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC), kCreated,
             QByteArray("\x00\xff\x41", 3), QByteArray("\x89PNG")},
            {qlonglong(2), qulonglong(18446744073709551615ULL), qlonglong(0), qlonglong(0), qlonglong(1901), -2.5e-300,
             0.0, QStringLiteral("0.000000000"), QStringLiteral("0.0000"), QStringLiteral("0"), QStringLiteral(""),
             QStringLiteral(""), QStringLiteral("a"), QDate(1000, 1, 1), QTime(0, 0), QDateTime(QDate(9999, 12, 31),
             QTime(23, 59, 59)), null, QByteArray(""), QByteArray("")},
            {qlonglong(3), null, null, null, null, null, null, null, null, null, null, null, null, null, null, null,
             null, null, null},
        };
    }

    static void expectRows(const dac::DataSet &ds, const std::vector<std::vector<QVariant>> &rows)
    {
        ASSERT_EQ(ds.RecordCount(), int(rows.size()));
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < ds.FieldCount(); ++c)
                expectSameValue(ds.Cell(r, c), rows[size_t(r)][size_t(c)],
                                QStringLiteral("row %1, %2").arg(r + 1).arg(ds.FieldDefs()[size_t(c)].name));
    }
};

} // namespace

TEST_F(DataSetReadBackTest, EveryColumnTypeReadsBackAsItsValueType)
{
    ASSERT_FALSE(QDateTime(QDate(2024, 3, 31), QTime(2, 30)).isValid()) << "the zone data lack the change";
    const auto ds = read();
    ASSERT_EQ(ds->FieldCount(), 19);
    expectRows(*ds, expectedRows());

    // The current row's fields read what the cells hold.
    ds->First();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("AMOUNT")).AsString(), QStringLiteral("123456789012345678901.123456789"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("DT")).AsString(), QStringLiteral("2024-03-31 02:30:00"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("D")).AsDateTime(), QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("RATE")).AsFloat(), -0.5);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("WHOLE")).AsInteger(), -7);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("B")).AsInteger(), 513);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("BIN")).AsBytes(), QByteArray("\x00\xff\x41", 3));
    expectSameValue(ds->FieldByName(QStringLiteral("NAME")).Value(), QStringLiteral("Hàng hóa Đỏ"), QStringLiteral("Value"));
    ds->Last();
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("NAME")).IsNull());
    EXPECT_EQ(ds->FieldByName(QStringLiteral("AMOUNT")).AsFloat(), 0.0);
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("DT")).AsDateTime().isNull());
    ds->Prior();
    EXPECT_FALSE(ds->FieldByName(QStringLiteral("NAME")).IsNull()) << "an empty text is not NULL";
    EXPECT_EQ(ds->FieldByName(QStringLiteral("NAME")).AsString(), QString());
}

TEST_F(DataSetReadBackTest, DuplicateNamesAndSearchesOverReadColumns)
{
    const auto ds = read(QStringLiteral("SELECT ID, NAME, AMOUNT, DT, NAME, D FROM t ORDER BY ID"));
    EXPECT_EQ(ds->FieldNames(), (QStringList{"ID", "NAME", "AMOUNT", "DT", "NAME_1", "D"}));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("NAME_1")).AsString(), QStringLiteral("Hàng hóa Đỏ"));

    struct Search
    {
        const char *fields;
        QVariant values;
        bool caseInsensitive, partial;
        int recNo;   // 0: not found
    };
    const Search searches[] = {
        {"AMOUNT", 0, false, false, 2},
        {"AMOUNT", QStringLiteral("123456789012345678901.123456789"), false, false, 1},
        {"NAME", QStringLiteral("hàng HÓA đỏ"), true, false, 1},
        {"NAME", QStringLiteral("hàng"), false, true, 0},
        {"NAME", QStringLiteral("Hàng"), false, true, 1},
        {"NAME", QStringLiteral(""), false, false, 2},
        {"NAME", QVariant(), false, false, 3},
        {"ID;NAME_1", QVariantList{2, QStringLiteral("")}, false, false, 2},
        {"DT", QStringLiteral("9999-12-31T23:59:59.000"), false, false, 2},
        {"D", QStringLiteral("2026-12-14"), false, false, 1},
        {"ID", 4, false, false, 0},
    };
    for (const Search &s : searches) {
        SCOPED_TRACE(std::string(s.fields) + " = " + s.values.toString().toStdString());
        ds->SetRecNo(3);
        EXPECT_EQ(ds->Locate(QString::fromLatin1(s.fields), s.values, s.caseInsensitive, s.partial), s.recNo != 0);
        EXPECT_EQ(ds->RecNo(), s.recNo != 0 ? s.recNo : 3);
    }
    ds->SetRecNo(2);
    EXPECT_EQ(ds->Lookup(QStringLiteral("ID"), 1, QStringLiteral("AMOUNT")),
              QVariant(QStringLiteral("123456789012345678901.123456789")));
    EXPECT_EQ(ds->RecNo(), 2);
}

TEST_F(DataSetReadBackTest, EditingARowLeavesEveryOtherCellAsRead)
{
    auto ds = read();
    auto rows = expectedRows();
    const dac::DataSet asRead = *ds;

    // Values of the column's own type and of other types, NULL over a value and a value over NULL.
    struct Edit
    {
        int row;
        const char *field;
        QVariant value;
    };
    const Edit edits[] = {
        {0, "AMOUNT", 5},                                        // an int into decimals
        {1, "AMOUNT", QStringLiteral("1.5")},                    // a text of another scale
        {2, "RATE", QStringLiteral("2.2500")},
        {0, "NAME", QVariant()},
        {2, "NAME", QStringLiteral("Mới")},
        {1, "NAME", QString()},                                  // a null text is not an empty one
        {1, "DT", QDateTime(QDate(2025, 1, 1), QTime(8, 0))},
        {2, "DT", QStringLiteral("2025-01-01 08:00:00")},        // a text into date-times
        {0, "D", QDateTime(QDate(2025, 2, 2), QTime(0, 0))},
        {0, "ID", 7.5},
        {1, "BIGU", qlonglong(-1)},
        {2, "F", QStringLiteral("abc")},
        {0, "PIC", QByteArray()},
        {2, "T", QTime(1, 2, 3)},
    };
    for (const Edit &e : edits) {
        const int col = ds->FindFieldIndex(QString::fromLatin1(e.field));
        ds->SetCell(e.row, col, e.value);
        rows[size_t(e.row)][size_t(col)] = e.value;
    }
    expectRows(*ds, rows);

    // Through the cursor: the field of the current row.
    ds->SetRecNo(2);
    ds->FieldByName(QStringLiteral("KIND")).SetValue(QStringLiteral("b"));
    rows[1][12] = QStringLiteral("b");
    ds->FieldByName(QStringLiteral("FLAG")).Clear();
    rows[1][2] = QVariant();
    expectRows(*ds, rows);

    // A copy taken before the edits kept the values read; a moved set carries the edited ones.
    expectRows(asRead, expectedRows());
    dac::DataSet moved = std::move(*ds);
    expectRows(moved, rows);
}

TEST_F(DataSetReadBackTest, RowsDeletedAppendedAndColumnsAddedKeepTheOthers)
{
    auto ds = read();
    auto rows = expectedRows();

    ds->SetRecNo(2);
    ds->Delete();
    rows.erase(rows.begin() + 1);
    EXPECT_EQ(ds->RecNo(), 2);
    expectRows(*ds, rows);

    ds->Append();
    EXPECT_EQ(ds->RecNo(), 3);
    ds->FieldByName(QStringLiteral("ID")).SetValue(qlonglong(9));
    ds->FieldByName(QStringLiteral("AMOUNT")).SetValue(QStringLiteral("1.000000000"));
    ds->FieldByName(QStringLiteral("NAME")).SetValue(QStringLiteral("Thêm"));
    std::vector<QVariant> added(19);
    added[0] = qlonglong(9);
    added[7] = QStringLiteral("1.000000000");
    added[10] = QStringLiteral("Thêm");
    rows.push_back(added);
    expectRows(*ds, rows);

    ds->AddField(QStringLiteral("EXTRA"), dac::FieldType::String);
    ds->SetCell(0, 19, QStringLiteral("x"));
    for (auto &row : rows)
        row.push_back(QVariant());
    rows[0][19] = QStringLiteral("x");
    expectRows(*ds, rows);

    ds->First();
    while (!ds->IsEmpty())
        ds->Delete();
    EXPECT_TRUE(ds->Eof());
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("NAME")).IsNull());
    ds->AppendRow(std::vector<QVariant>(20));
    EXPECT_EQ(ds->RecordCount(), 1);
}

// A read of many rows grows every column far past its first room, text, decimal, date and
// integer alike; each cell still reads back as the row it came from, the last row included, and
// a copy edited afterwards leaves the set it was taken from as read.
TEST_F(DataSetReadBackTest, ManyRowsReadBackCellForCell)
{
    constexpr int kRows = 150000;   // 150,000 decimals take 2.4 MB, their texts about 1.5 MB
    Exec(QStringLiteral(
        "CREATE TABLE many (ID INT PRIMARY KEY, AMOUNT DECIMAL(18,2), NAME VARCHAR(30), D DATE) ENGINE=InnoDB"));
    Exec(QStringLiteral("INSERT INTO many SELECT seq, IF(seq % 5 = 0, NULL, (CAST(seq AS SIGNED) - 75000) * 1.25), "
                        "IF(seq % 11 = 0, NULL, IF(seq % 7 = 0, '', CONCAT('Hàng ', seq))), "
                        "IF(seq % 13 = 0, NULL, '2026-01-01' + INTERVAL (seq % 365) DAY) FROM seq_1_to_%1")
             .arg(kRows));
    const auto ds = read(QStringLiteral("SELECT * FROM many ORDER BY ID"));
    ASSERT_EQ(ds->RecordCount(), kRows);

    // Row r holds seq = r + 1: the amount is (seq - 75000) × 1.25, written with two places.
    const auto amountText = [](int seq) {
        const qint64 cents = qint64(seq - 75000) * 125;
        const qint64 whole = std::abs(cents) / 100, places = std::abs(cents) % 100;
        return QStringLiteral("%1%2.%3").arg(cents < 0 ? "-" : "").arg(whole).arg(places, 2, 10, QLatin1Char('0'));
    };
    int mismatches = 0;
    for (int r = 0; r < kRows && mismatches < 5; ++r) {
        const int seq = r + 1;
        const QVariant want[] = {
            qlonglong(seq),
            seq % 5 == 0 ? QVariant() : QVariant(amountText(seq)),
            seq % 11 == 0 ? QVariant() : QVariant(seq % 7 == 0 ? QStringLiteral("") : QStringLiteral("Hàng %1").arg(seq)),
            seq % 13 == 0 ? QVariant() : QVariant(QDate(2026, 1, 1).addDays(seq % 365)),
        };
        for (int c = 0; c < 4; ++c) {
            const QVariant got = ds->Cell(r, c);
            if (got.metaType() != want[c].metaType() || got.isNull() != want[c].isNull() || got != want[c]) {
                ++mismatches;
                ADD_FAILURE() << "row " << seq << ", column " << c << ": " << got.toString().toStdString() << " / "
                              << want[c].toString().toStdString();
            }
        }
    }
    // Spot values by hand: seq 150,000 is the last row, its amount NULL (150000 % 5 = 0).
    EXPECT_TRUE(ds->Cell(kRows - 1, 1).isNull());
    EXPECT_EQ(ds->Cell(kRows - 2, 1), QVariant(QStringLiteral("93748.75")));   // (149999 - 75000) × 1.25
    EXPECT_EQ(ds->Cell(0, 1), QVariant(QStringLiteral("-93748.75")));   // (1 - 75000) × 1.25
    EXPECT_EQ(ds->Cell(kRows - 1, 2), QVariant(QStringLiteral("Hàng 150000")));

    dac::DataSet copy = *ds;
    copy.SetCell(kRows - 1, 2, QStringLiteral("Sửa"));
    copy.SetCell(1, 1, QVariant());
    EXPECT_EQ(copy.Cell(kRows - 1, 2), QVariant(QStringLiteral("Sửa")));
    EXPECT_EQ(ds->Cell(kRows - 1, 2), QVariant(QStringLiteral("Hàng 150000")));
    EXPECT_EQ(ds->Cell(1, 1), QVariant(QStringLiteral("-93747.50")));   // (2 - 75000) × 1.25
    EXPECT_EQ(copy.Cell(kRows - 2, 2), ds->Cell(kRows - 2, 2));

    // A text column none of whose cells holds a byte: its one empty text is still no NULL.
    const auto empty = read(QStringLiteral("SELECT NAME FROM t WHERE ID = 2"));
    ASSERT_EQ(empty->RecordCount(), 1);
    expectSameValue(empty->Cell(0, 0), QStringLiteral(""), QStringLiteral("the only, empty text"));
}
