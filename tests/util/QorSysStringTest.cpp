// The exported string allocator as a caller outside the program uses it.
#include "UtilExportsLibrary.h"

namespace {

class QorSysString : public UtilExportsLibrary
{
};

// A length whose byte count does not fit the 32-bit prefix (2^31 characters × 2 bytes = 2^32)
// is refused, not wrapped to a string that claims 0 bytes; the largest that fits is not.
TEST_F(QorSysString, ALengthWhoseByteCountWouldWrapIsRefused)
{
    const auto alloc = fn<QORBSTR(const uint16_t *, uint32_t)>("QorSysAllocStringLen");
    for (const uint32_t length : {0x80000000u, 0xFFFFFFFFu})
        EXPECT_EQ(alloc(nullptr, length), nullptr) << length;
    QORBSTR text = bstr(QStringLiteral("Hà Nội"));
    EXPECT_EQ(fn<uint32_t(QORBSTR)>("QorSysStringLen")(text), 6u);
    freeBstr(text);
}

} // namespace
