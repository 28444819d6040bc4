// The exported string allocator and day numbers as a caller outside the program uses them.
#include "UtilExportsLibrary.h"

#include <QDate>

namespace {

class QorUtilExportsValues : public UtilExportsLibrary
{
};

// A length whose byte count does not fit the 32-bit prefix (2^31 characters × 2 bytes = 2^32)
// is refused, not wrapped to a string that claims 0 bytes; the largest that fits is not.
TEST_F(QorUtilExportsValues, ALengthWhoseByteCountWouldWrapIsRefused)
{
    const auto alloc = fn<QORBSTR(const uint16_t *, uint32_t)>("QorSysAllocStringLen");
    for (const uint32_t length : {0x80000000u, 0xFFFFFFFFu})
        EXPECT_EQ(alloc(nullptr, length), nullptr) << length;
    QORBSTR text = bstr(QStringLiteral("Hà Nội"));
    EXPECT_EQ(fn<uint32_t(QORBSTR)>("QorSysStringLen")(text), 6u);
    freeBstr(text);
}

// Day numbers before 30 December 1899 count their whole days back and keep the time of day as
// the fraction: -1.25 is 29 December 1899 06:00, not 28 December 18:00; they come back as they
// went into a cell.
TEST_F(QorUtilExportsValues, DayNumbersBeforeDayZeroKeepTheirTimeOfDay)
{
    QOROBJECT *book = nullptr;
    ASSERT_EQ(fn<QORHRESULT(const char *, QOROBJECT **)>("QorWorkbookOpen")("/nonexistent/ngay.xlsx", &book), 0);
    QOROBJECT *cell = nullptr;
    ASSERT_EQ(fn<QORHRESULT(QOROBJECT *, const char *, QOROBJECT **)>("QorWorkbookRange")(book, "Sheet1!A1", &cell), 0);
    // 1 January 1800 at 12:00.
    const double farBack = -double(QDate(1800, 1, 1).daysTo(QDate(1899, 12, 30))) - 0.5;
    for (const double day : {-1.25, farBack, 1.25}) {
        QORVARIANT date{};
        date.vt = QOR_VT_DATE;
        date.value.dblVal = day;
        ASSERT_EQ(fn<QORHRESULT(QOROBJECT *, int32_t, int32_t, QORVARIANT)>("QorRangeSetValue")(cell, 1, 1, date), 0);
        QORVARIANT back{};
        ASSERT_EQ(fn<QORHRESULT(QOROBJECT *, int32_t, int32_t, QORVARIANT *)>("QorRangeValue")(cell, 1, 1, &back), 0);
        EXPECT_EQ(back.vt, QOR_VT_DATE) << day;
        EXPECT_NEAR(back.value.dblVal, day, 1e-9) << day;
    }
    fn<void(QOROBJECT *)>("QorObjectRelease")(cell);
    fn<void(QOROBJECT *)>("QorObjectRelease")(book);
}

} // namespace
