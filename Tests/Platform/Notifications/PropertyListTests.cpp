#include <gtest/gtest.h>

#include "Platform/Notifications/PropertyList.h"

namespace
{
TEST(PropertyList, NumbersKeepTheirTypeCodeAndValue)
{
    struct Case
    {
        PropertyList value;
        char code;
        int64_t integer;
        double real;
    };
    const Case cases[] = {
        {PropertyList::Bool(true), 'c', 1, 1.0},
        {PropertyList::Int(-3), 'i', -3, -3.0},
        {PropertyList::Int64(int64_t(1) << 40), 'q', int64_t(1) << 40, 1099511627776.0},
        {PropertyList::Float(0.5f), 'f', 0, 0.5},
        {PropertyList::Double(2.75), 'd', 2, 2.75},
        {PropertyList::Number('s', 9.0), 's', 9, 9.0},
    };
    for (const Case& test : cases)
    {
        EXPECT_EQ(test.value.GetType(), PropertyList::Type::kNumber);
        EXPECT_EQ(test.value.GetNumberType(), test.code);
        EXPECT_EQ(test.value.GetInteger(), test.integer) << test.code;
        EXPECT_EQ(test.value.GetReal(), test.real) << test.code;
    }
}

TEST(PropertyList, DictionariesFindStringKeysAndReplaceOnSet)
{
    PropertyList dictionary = PropertyList::Dictionary({{PropertyList::String("a"), PropertyList::Int(1)},
                                                        {PropertyList::Int(2), PropertyList::String("numeric key")}});
    ASSERT_NE(dictionary.Find("a"), nullptr);
    EXPECT_EQ(dictionary.Find("a")->GetInteger(), 1);
    EXPECT_EQ(dictionary.Find("2"), nullptr);
    dictionary.Set(PropertyList::String("a"), PropertyList::String("again"));
    dictionary.Set(PropertyList::String("b"), PropertyList::Data({1, 2}));
    EXPECT_EQ(dictionary.GetEntries().size(), 3u);
    EXPECT_EQ(dictionary.Find("a")->GetString(), "again");
    EXPECT_EQ(*dictionary.Find("b"), PropertyList::Data({1, 2}));
    EXPECT_EQ(PropertyList::Array().Find("a"), nullptr);
}
}
