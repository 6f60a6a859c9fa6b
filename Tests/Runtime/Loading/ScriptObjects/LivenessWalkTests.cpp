#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <set>
#include <thread>
#include <vector>

#include "ObjectTestEnvironment.h"
#include "Runtime/Mono/Embedding/MonoHeapLiveness.h"

namespace
{
// Everything one walk reported, with the batch sizes.
struct Reports
{
    std::vector<MonoObject*> objects;
    std::vector<int> batches;

    static void Receive(MonoObject** objects, int count, void* userData)
    {
        Reports& reports = *static_cast<Reports*>(userData);
        reports.objects.insert(reports.objects.end(), objects, objects + count);
        reports.batches.push_back(count);
    }

    std::vector<int> IDs() const
    {
        std::vector<int> ids;
        MonoClassField* field = mono_class_get_field_from_name(ObjectTest::TestClass("Marker"), "id");
        for (MonoObject* object : objects)
        {
            int id = -1;
            mono_field_get_value(object, field, &id);
            ids.push_back(id);
        }
        return ids;
    }
};

class LivenessWalkTest : public testing::Test
{
protected:
    void SetUp() override { ObjectTest::CallStatic("HeapRoots", "Clear"); }
    void TearDown() override { ObjectTest::CallStatic("HeapRoots", "Clear"); }

    // Begin, from the statics, end, filtered by Marker.
    Reports WalkStatics(int expected = 0)
    {
        Reports reports;
        TamsoLivenessState* state =
            mono_tamso_liveness_begin(ObjectTest::TestClass("Marker"), expected, &Reports::Receive, &reports);
        mono_tamso_liveness_from_statics(state);
        mono_tamso_liveness_end(state);
        return reports;
    }
};

TEST_F(LivenessWalkTest, ObjectHeldByTwoStaticsIsReportedOnce)
{
    ObjectTest::CallStatic("HeapRoots", "SharedMarker");
    EXPECT_EQ(WalkStatics().IDs(), std::vector<int>{1});
}

TEST_F(LivenessWalkTest, SubclassInStructElementOfStaticArrayIsFound)
{
    ObjectTest::CallStatic("HeapRoots", "MarkerInStructArray");
    EXPECT_EQ(WalkStatics().IDs(), std::vector<int>{2});
}

struct StaticPlaceCase
{
    const char* name;
    const char* setUp;
    int id;
};

void PrintTo(const StaticPlaceCase& place, std::ostream* out)
{
    *out << place.name;
}

class StaticPlaceTest : public LivenessWalkTest, public testing::WithParamInterface<StaticPlaceCase>
{
};

TEST_P(StaticPlaceTest, AnObjectHeldOnlyThereIsFound)
{
    ObjectTest::CallStatic("HeapRoots", GetParam().setUp);
    EXPECT_EQ(WalkStatics().IDs(), std::vector<int>{GetParam().id});
    ObjectTest::CallStatic("HeapRoots", "Clear");
    EXPECT_TRUE(WalkStatics().IDs().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Places, StaticPlaceTest,
    testing::Values(StaticPlaceCase{"ClosedGenericType", "MarkerInGenericStatic", 5},
                    StaticPlaceCase{"ThreadStaticOfThisThread", "MarkerInThreadStatic", 6},
                    StaticPlaceCase{"ThreadStaticOfAnotherThread", "MarkerInThreadStaticOfAnotherThread", 7}),
    [](const testing::TestParamInfo<StaticPlaceCase>& info) { return info.param.name; });

TEST_F(LivenessWalkTest, CycleEndsWithEachObjectOnce)
{
    ObjectTest::CallStatic("HeapRoots", "Cycle");
    EXPECT_EQ(WalkStatics().IDs(), std::vector<int>{3});
}

TEST_F(LivenessWalkTest, GrowingPastTheExpectedCountReportsEveryObjectOnceInBatches)
{
    const int count = 5000;
    int argument = count;
    ObjectTest::CallStatic("HeapRoots", "Many", &argument);
    const Reports reports = WalkStatics(10);
    const std::vector<int> ids = reports.IDs();
    EXPECT_EQ(ids.size(), static_cast<size_t>(count));
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), static_cast<size_t>(count));
    for (int batch : reports.batches)
        EXPECT_TRUE(batch >= 1 && batch <= 64) << batch;
}

TEST_F(LivenessWalkTest, RootIsScannedNotReportedAndEarlierFindsAreNotRepeated)
{
    ObjectTest::CallStatic("HeapRoots", "SharedMarker");
    MonoObject* root = ObjectTest::CallStatic("HeapRoots", "MakeRoot");
    MonoObject* marker = ObjectTest::GetStaticObject("HeapRoots", "first");
    Reports reports;
    TamsoLivenessState* state = mono_tamso_liveness_begin(ObjectTest::TestClass("Marker"), 0, &Reports::Receive, &reports);
    mono_tamso_liveness_from_statics(state);
    mono_tamso_liveness_from_root(root, state);
    mono_tamso_liveness_from_root(root, state);
    mono_tamso_liveness_from_root(marker, state);
    mono_tamso_liveness_end(state);
    EXPECT_EQ(reports.IDs(), (std::vector<int>{1, 4}));
    EXPECT_EQ(reports.batches, (std::vector<int>{1, 1}));
}

TEST_F(LivenessWalkTest, WithoutFilterEverythingReachedIsReported)
{
    MonoObject* root = ObjectTest::CallStatic("HeapRoots", "MakeRoot");
    Reports reports;
    TamsoLivenessState* state = mono_tamso_liveness_begin(nullptr, 0, &Reports::Receive, &reports);
    mono_tamso_liveness_from_root(root, state);
    mono_tamso_liveness_end(state);
    ASSERT_EQ(reports.objects.size(), 1u);
    EXPECT_EQ(mono_object_get_class(reports.objects[0]), ObjectTest::TestClass("Marker"));
}

TEST_F(LivenessWalkTest, OtherManagedThreadsStandStillDuringTheWalk)
{
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer holds a signal back until its thread calls an intercepted function: the
    // collector's stop signal never reaches a thread counting in managed code.
    GTEST_SKIP() << "the collector cannot stop a managed thread under ThreadSanitizer";
#endif
    ObjectTest::CallStatic("Counter", "Start");
    MonoClass* counter = ObjectTest::TestClass("Counter");
    MonoClassField* field = mono_class_get_field_from_name(counter, "count");
    MonoVTable* vtable = mono_class_vtable(mono_domain_get(), counter);
    auto read = [&] {
        int value = 0;
        mono_field_static_get_value(vtable, field, &value);
        return value;
    };
    while (read() == 0)
        std::this_thread::yield();
    Reports reports;
    TamsoLivenessState* state = mono_tamso_liveness_begin(nullptr, 0, &Reports::Receive, &reports);
    const int before = read();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int during = read();
    mono_tamso_liveness_end(state);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int after = read();
    ObjectTest::CallStatic("Counter", "Stop");
    EXPECT_EQ(before, during);
    EXPECT_NE(during, after);
}
}
