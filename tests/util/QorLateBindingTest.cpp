// Late-bound calls through the pending argument list, on test objects behind the automation
// interface; the variant tests and type names.
#include "TestDispatch.h"

#include "util/QorLateBinding.h"

#include <gtest/gtest.h>

namespace {

// The pending arguments live in one list outside the fixture, filled by the Add...Arg calls and
// read by the next Disp... call. It is emptied before and after each test so that no argument
// leaks into another test's call.
class LateBindingTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetDispArgs(); }
    void TearDown() override
    {
        ResetDispArgs();
        // Gives back the reference that came with new; the variant in object must not be used
        // after this.
        sheet->Release();
    }

    // The order of the names matters: the ids the named-argument test expects, 3, 4 and 5 for
    // Connection, Destination and Sql, are their positions in this list counted from one.
    TestDispatch *sheet = new TestDispatch({QStringLiteral("Visible"), QStringLiteral("Add"),
                                            QStringLiteral("Connection"), QStringLiteral("Destination"),
                                            QStringLiteral("Sql"), QStringLiteral("Name")},
                                           QStringLiteral("Worksheet"));
    // The variant carries the pointer without adding a reference: in the ownership test the count
    // is 2 with one DispatchToVariant copy made, one for sheet and one for that copy.
    QVariant object = com::VariantFromDispatch(sheet);
};

} // namespace

TEST_F(LateBindingTest, ABooleanPropertyIsSetWithOneValueNamedByThePropertyPutId)
{
    ASSERT_TRUE(AddBoolArg(QString(), false, true));
    EXPECT_TRUE(DispSetProperty(object, QStringLiteral("Visible"), 0));
    ASSERT_EQ(sheet->calls.size(), 1);
    const TestDispatch::Call &call = sheet->calls.first();
    EXPECT_EQ(call.member, QStringLiteral("Visible"));
    EXPECT_EQ(call.flags, com::DISPATCH_PROPERTYPUT);
    EXPECT_EQ(call.params.args, (QVector<QVariant>{true}));
    // Automation requires the new value of a property put to be a named argument with this
    // reserved id, even though the caller gave it no name.
    EXPECT_EQ(call.params.namedArgs, (QVector<com::DISPID>{com::DISPID_PROPERTYPUT}));
    EXPECT_FALSE(call.askedException);
}

TEST_F(LateBindingTest, NamedArgumentsArePairedWithValuesByPosition)
{
    AddStringArg(QStringLiteral("Connection"), false, QStringLiteral("ODBC;DSN=x"));
    AddVariantArg(QStringLiteral("Destination"), true, 42);
    AddStringArg(QStringLiteral("Sql"), false, QStringLiteral("SELECT 1"));
    // Named values come first in an automation call, and the ids are matched to them by index.
    // Here args holds four values and namedArgs three ids, so id 3 goes with the first value, 4
    // with 42, 5 with the SQL text, and 7 stays unnamed.
    AddIntArg(QString(), false, 7); // unnamed, after the named ones
    QVariant result;
    // Mode 2 neither empties the list before the call nor after it, so the counts checked below
    // are still 4 and 3.
    EXPECT_TRUE(DispCallFunction(object, result, QStringLiteral("Add"), 2));
    EXPECT_EQ(result, QVariant(QStringLiteral("result of Add")));
    const TestDispatch::Call &call = sheet->calls.first();
    EXPECT_EQ(call.flags, com::DISPATCH_METHOD);
    EXPECT_EQ(call.params.args, (QVector<QVariant>{QStringLiteral("ODBC;DSN=x"), 42, QStringLiteral("SELECT 1"), 7}));
    EXPECT_EQ(call.params.namedArgs, (QVector<com::DISPID>{3, 4, 5}));
    // The list stays filled until the caller empties it.
    EXPECT_EQ(PendingDispArgCount(), 4);
    EXPECT_EQ(PendingNamedArgCount(), 3);
    // Mode 1 empties it before the call.
    EXPECT_TRUE(DispCallMethod(object, QStringLiteral("Add"), 1));
    EXPECT_TRUE(sheet->calls.last().params.args.isEmpty());
}

TEST_F(LateBindingTest, WithoutAnObjectOrAKnownNameTheWrappersAnswerFalse)
{
    // Starts with a valid value so that the check below proves the failed call cleared it.
    QVariant result = 5;
    EXPECT_FALSE(DispGetProperty(QVariant(3), result, QStringLiteral("Name"), 0));
    EXPECT_FALSE(result.isValid());
    // Mode 3 raises for a failed Invoke, but a null object and an unknown name are answered with
    // false even in that mode.
    EXPECT_FALSE(DispGetProperty(com::VariantFromDispatch(nullptr), result, QStringLiteral("Name"), 3));
    EXPECT_FALSE(DispCallMethod(object, QStringLiteral("Nope"), 3));
    // The name lookup fails before Invoke is reached, so the object has recorded no call at all.
    EXPECT_TRUE(sheet->calls.isEmpty());

    sheet->properties.insert(QStringLiteral("Name"), QStringLiteral("Sheet1"));
    EXPECT_TRUE(DispGetProperty(object, result, QStringLiteral("Name"), 0));
    EXPECT_EQ(result, QVariant(QStringLiteral("Sheet1")));
}

TEST_F(LateBindingTest, FailuresAreFalseInThePlainModesAndDescribedInModeThree)
{
    // From here each Invoke on the object fails with this code. Modes 0 and 2 turn that into
    // false; mode 3 raises an OleError with the member, the code and the argument position.
    sheet->failWith = com::DISP_E_TYPEMISMATCH;
    EXPECT_FALSE(DispCallMethod(object, QStringLiteral("Add"), 0));
    EXPECT_FALSE(DispCallMethod(object, QStringLiteral("Add"), 2));
    try {
        DispCallMethod(object, QStringLiteral("Add"), 3);
        FAIL() << "mode 3 raises";
    } catch (const com::OleError &error) {
        EXPECT_EQ(error.text(), QStringLiteral("Invoke failed for \"Add\"\r\nHRESULT: 0x80020005\r\nArgErr : 2"));
        EXPECT_EQ(error.code(), com::DISP_E_TYPEMISMATCH);
    }
    // For this code the object fills in an exception record. The error then takes its text and its
    // code from the record, so code() is E_FAIL and not DISP_E_EXCEPTION.
    sheet->failWith = com::DISP_E_EXCEPTION;
    sheet->exception = {QStringLiteral("Bảng tính"), QStringLiteral("Sai vùng"), QString(), com::E_FAIL};
    try {
        DispCallMethod(object, QStringLiteral("Add"), 3);
        FAIL() << "mode 3 raises";
    } catch (const com::OleError &error) {
        EXPECT_EQ(error.text(),
                  QStringLiteral("COM Exception\r\nSource: Bảng tính\r\nDescription: Sai vùng\r\nMember: Add"));
        EXPECT_EQ(error.code(), com::E_FAIL);
    }
    EXPECT_TRUE(sheet->calls.last().askedException);
}

TEST_F(LateBindingTest, OwnedObjectsAreReleasedAtResetAndTheListHoldsElevenArguments)
{
    bool ownedGone = false;
    bool keptGone = false;
    auto *owned = new TestDispatch({});
    owned->released = &ownedGone;
    auto *kept = new TestDispatch({});
    kept->released = &keptGone;
    // The second argument decides who owns the object: with false the list takes over the
    // reference and drops it at reset, with true the caller keeps it and has to call Release()
    // itself.
    AddDispatchArg(QString(), false, owned);
    AddDispatchArg(QString(), true, kept);
    ResetDispArgs();
    EXPECT_TRUE(ownedGone);
    EXPECT_FALSE(keptGone);
    kept->Release();
    EXPECT_TRUE(keptGone);

    // The reset above emptied the list, so the loop fills it exactly. One more argument is refused
    // and the count stays as it was.
    for (int i = 0; i < MaxDispArgs; ++i)
        EXPECT_TRUE(AddIntArg(QString(), false, i));
    EXPECT_FALSE(AddIntArg(QString(), false, 99));
    EXPECT_EQ(PendingDispArgCount(), MaxDispArgs);

    QVariant held;
    DispatchToVariant(sheet, held);
    // One reference belongs to the fixture and one to held. The variant does not give its own back
    // when it goes out of scope, hence the explicit Release() below.
    EXPECT_EQ(sheet->References(), 2);
    EXPECT_TRUE(IsObjectSet(held));
    sheet->Release();
}

TEST_F(LateBindingTest, ObjectHasMethodAnswersTheLookupCode)
{
    // Set to something other than S_OK, which is 0, so the first check shows that the call wrote
    // it.
    std::int32_t code = 1;
    EXPECT_TRUE(ObjectHasMethod(sheet, QStringLiteral("Add"), code));
    EXPECT_EQ(code, com::S_OK);
    EXPECT_FALSE(ObjectHasMethod(sheet, QStringLiteral("Remove"), code));
    EXPECT_EQ(code, com::DISP_E_UNKNOWNNAME);
}

TEST(VariantNamesTest, TypeNamesAndStringTests)
{
    struct Case
    {
        std::uint32_t code;
        const char *style0;
        const char *style1;
    };
    // The codes combine a base type with flags: 0x2003 is the array flag 0x2000 plus 3, Integer;
    // 0x4008 is the by-reference flag 0x4000 plus 8, and style 1 leaves that flag out of the name.
    // Codes without a name come back as hexadecimal digits, 15 as "$0F" and 0x30 as "$0030".
    const Case cases[] = {
        {0, "Empty", "Empty"},       {8, "OleStr", "String"},       {9, "Dispatch", "Object"},
        {15, "$0F", "$0F"},          {19, "Cardinal", "Long"},      {21, "UInt64", "LongPtr"},
        {256, "String", "String"},   {258, "UnicodeString", "UnicodeString"}, {257, "Any", "Any"},
        {0x2003, "Array Integer", "Integer()"}, {0x4008, "ByRef OleStr", "String"},
        {0x30, "$0030", "$0030"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(VarTypeName(c.code, 0), QLatin1String(c.style0)) << c.code;
        EXPECT_EQ(VarTypeName(c.code, 1), QLatin1String(c.style1)) << c.code;
    }
    EXPECT_EQ(MyTypeName(com::VariantFromDispatch(nullptr), true), QStringLiteral("Nothing"));
    EXPECT_EQ(MyTypeName(QVariant::fromValue(QList<int>{1, 2}), true), QStringLiteral("Integer()"));
    EXPECT_EQ(MyTypeName(QVariant::fromValue(QList<int>{1, 2}), false), QStringLiteral("Array Integer"));
    auto *plain = new TestDispatch({});
    auto *named = new TestDispatch({}, QStringLiteral("Range"));
    // An object that reports no type name is called "Object" even with false, where VarTypeName
    // would say "Dispatch" for the bare code.
    EXPECT_EQ(MyTypeName(com::VariantFromDispatch(plain), false), QStringLiteral("Object"));
    EXPECT_EQ(MyTypeName(com::VariantFromDispatch(named), false), QStringLiteral("Range"));
    plain->Release();
    named->Release();

    EXPECT_TRUE(VarIsString(QStringLiteral("a"), true));
    EXPECT_TRUE(VarIsString(QStringLiteral("a"), false));
    // With true an array of strings counts as a string too; with false only a single string does.
    EXPECT_TRUE(VarIsString(QStringList{QStringLiteral("a")}, true));
    EXPECT_FALSE(VarIsString(QStringList{QStringLiteral("a")}, false));
    // The base type folds the string kinds into 8 and strips flags, so 0x2003 gives 3; a code it
    // does not know raises an error.
    EXPECT_EQ(VarBaseType(258), 8);
    EXPECT_EQ(VarBaseType(0x2003), 3);
    EXPECT_THROW(VarBaseType(37), qor::Error);
    // Lists are arrays of one dimension starting at 0, so three items end at 2. A second
    // dimension, or a value that is no array, answers -1.
    EXPECT_EQ(GetArrayLowBound(QVariantList{1, 2, 3}, 1), 0);
    EXPECT_EQ(GetArrayHighBound(QVariantList{1, 2, 3}, 1), 2);
    EXPECT_EQ(GetArrayHighBound(QVariantList{1, 2, 3}, 2), -1);
    EXPECT_EQ(GetArrayLowBound(QVariant(4), 1), -1);
}
