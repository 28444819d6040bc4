/*
 * Checks the pool of small code stubs that let a plain hook procedure pointer call a method of one
 * particular object. MakeHookInstance binds a stub to an object and method, a call through its
 * address arrives there as a THookCall and returns its Result, and FreeHookInstance puts the stub
 * back on the free list. Stubs live in blocks, which ReleaseObjectInstanceBlocks gives up once
 * none of their stubs is in use. The pool is shared by the process, so the fixture empties it
 * around each test to make counts and indexes predictable.
 */
#include "util/QorHookStubs.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace {

using HookProc = std::intptr_t (*)(int code, std::uintptr_t wParam, std::intptr_t lParam);

// An object whose method records what a hook call brought and answers a value of its own.
struct Recorder
{
    int id;
    THookCall seen{};
    int calls = 0;

    void onHook(THookCall &call)
    {
        // Copied before the result is set, so seen.Result shows what the stub passed in, which
        // must be 0.
        seen = call;
        ++calls;
        // The answer names both object and call: id 2 with code 7 returns 2007.
        call.Result = id * 1000 + std::intptr_t(call.Code);
    }
};

HookProc procOf(void *stub)
{
    return reinterpret_cast<HookProc>(stub);
}

// Every test starts from an empty pool: nothing else of the program holds a stub meanwhile.
class HookStubPool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Blocks with only free stubs are dropped first, so a count above zero means a stub is
        // still in use.
        ReleaseObjectInstanceBlocks();
        ASSERT_EQ(HookInstanceBlockCount(), 0) << "a stub of an earlier test was never freed";
    }
    void TearDown() override
    {
        for (void *stub : made)
            FreeHookInstance(stub);
        ReleaseObjectInstanceBlocks();
    }
    // The recorder is a local of the test and is gone when TearDown frees its stub, so a stub must
    // not be called after the test body ends.
    void *make(Recorder &recorder)
    {
        void *stub = MakeHookInstance(HookMethod<&Recorder::onHook>(&recorder));
        made.push_back(stub);
        return stub;
    }
    std::vector<void *> made;
};

TEST_F(HookStubPool, StubsCallTheirOwnObjectWithTheHooksArguments)
{
    Recorder first{1}, second{2};
    void *firstStub = make(first);
    void *secondStub = make(second);
    ASSERT_NE(firstStub, nullptr);
    ASSERT_NE(firstStub, secondStub);

    // The 40-bit wParam would lose its top bits if it were passed as 32 bits, and -42 checks that
    // the sign survives.
    EXPECT_EQ(procOf(secondStub)(7, 0xFFFFFFFFFFull, -42), 2007);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.seen.Code, 7u);
    EXPECT_EQ(second.seen.WParam, 0xFFFFFFFFFFull);
    EXPECT_EQ(second.seen.LParam, -42);
    EXPECT_EQ(second.seen.Result, 0);
    EXPECT_EQ(first.calls, 0);

    EXPECT_EQ(procOf(firstStub)(3, 1, 2), 1003);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(first.seen.WParam, 1u);
    EXPECT_EQ(second.calls, 1);
}

TEST_F(HookStubPool, HandsOutLastInFirstOutFromTheTopOfANewBlock)
{
    Recorder recorder{1};
    void *firstStub = make(recorder);
    EXPECT_EQ(HookInstanceIndex(firstStub), InstanceCount);
    EXPECT_EQ(HookInstanceIndex(make(recorder)), InstanceCount - 1);

    FreeHookInstance(firstStub);
    EXPECT_EQ(make(recorder), firstStub) << "a freed stub is the next one handed out";
}

TEST_F(HookStubPool, MoreStubsThanOneBlockHoldsOpenASecondBlockThatWorks)
{
    // Sized once at the start, because growing the vector would move recorders that stubs already
    // point to.
    std::vector<Recorder> recorders(InstanceCount + 2);
    // Indexes run from 0 to InstanceCount, so a block holds InstanceCount + 1 stubs and this loop
    // fills exactly one.
    for (int i = 0; i <= InstanceCount; ++i) {
        recorders[i].id = i;
        make(recorders[i]);
    }
    EXPECT_EQ(HookInstanceBlockCount(), 1);
    recorders.back().id = 9;
    void *extra = make(recorders.back());
    EXPECT_EQ(HookInstanceBlockCount(), 2);
    EXPECT_EQ(HookInstanceIndex(extra), InstanceCount);
    EXPECT_EQ(procOf(extra)(1, 0, 0), 9001);
    EXPECT_EQ(procOf(made.front())(1, 0, 0), 1);
}

TEST_F(HookStubPool, ABlockIsReleasedWhenAllItsStubsAreFreeAndNotBefore)
{
    Recorder recorder{1};
    void *first = make(recorder);
    void *second = make(recorder);

    FreeHookInstance(first);
    ReleaseObjectInstanceBlocks();
    EXPECT_EQ(HookInstanceBlockCount(), 1) << "one stub is still in use";
    EXPECT_EQ(FreeHookInstanceCount(), InstanceCount) << "its free stubs stay listed";
    EXPECT_EQ(procOf(second)(5, 0, 0), 1005);

    FreeHookInstance(second);
    ReleaseObjectInstanceBlocks();
    EXPECT_EQ(HookInstanceBlockCount(), 0);
    EXPECT_EQ(FreeHookInstanceCount(), 0);
    // The block is gone and its addresses are stale, so TearDown must not free them again.
    made.clear();
}

TEST_F(HookStubPool, FreeingWhatIsNoStubInUseChangesNothing)
{
    Recorder recorder{1};
    void *stub = make(recorder);
    const int free = FreeHookInstanceCount();

    FreeHookInstance(nullptr);
    FreeHookInstance(static_cast<std::byte *>(stub) + 1);
    FreeHookInstance(&recorder);
    EXPECT_EQ(FreeHookInstanceCount(), free);

    FreeHookInstance(stub);
    // If this put the stub on the list twice, two objects could later be given the same stub.
    FreeHookInstance(stub);
    EXPECT_EQ(FreeHookInstanceCount(), free + 1) << "a second free is ignored";
    made.clear();
}

// The protection of the mapping that holds address, as /proc/self/maps shows it ("r-xp").
QByteArray protectionAt(quintptr address)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return QByteArray();
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const QList<QByteArray> range = fields.at(0).split('-');
        // The end of a range is exclusive. The size checks skip the empty last line, which has no
        // second field.
        if (fields.size() > 1 && range.size() == 2 && address >= range.at(0).toULongLong(nullptr, 16)
            && address < range.at(1).toULongLong(nullptr, 16))
            return fields.at(1);
    }
    return QByteArray();
}

TEST_F(HookStubPool, CodeIsExecutableButNotWritableAndBindingsTheOtherWayRound)
{
    Recorder recorder{1};
    const auto stub = reinterpret_cast<quintptr>(make(recorder));
    // Clearing the low bits gives the start of the stub's page, which needs a page size that is a
    // power of two. The bindings are looked up one page further on.
    const quintptr codePage = stub & ~quintptr(HookPageSize - 1);
    EXPECT_EQ(protectionAt(stub), QByteArray("r-xp"));
    EXPECT_EQ(protectionAt(codePage + HookPageSize), QByteArray("rw-p"));
}

TEST(CalcJmpOffsetTest, IsTheDisplacementOfAFiveByteJump)
{
    // The distance counts from the end of the jump: 0x2000 - (0x1000 + 5) is 0xFFB, and backwards
    // 0x1000 - (0x2000 + 5) is -0x1005.
    EXPECT_EQ(CalcJmpOffset(reinterpret_cast<void *>(0x1000), reinterpret_cast<void *>(0x2000)), 0xFFB);
    EXPECT_EQ(CalcJmpOffset(reinterpret_cast<void *>(0x2000), reinterpret_cast<void *>(0x1000)), -0x1005);
}

} // namespace
