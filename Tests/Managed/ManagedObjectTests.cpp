#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "Bindings/EngineBindings.h"
#include "Bindings/ObjectProbeBindings.h"
#include "LogCapture.h"
#include "ObjectProbeBodies.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/ResourceManager.h"
#include "Runtime/Mono/Marshalling/LiveRecordRegistry.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Settings/TagsAndLayers.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/CaseTables.h"
#include "Support/SceneObjectsScope.h"
#include "Support/ScriptedDownloads.h"
#include "Support/ScriptingStartup.h"

namespace
{
// Listed component classes with nothing of their own, for the shortcut getters and the searches.
template<int ID, class Base>
class StandIn : public Base
{
public:
    typedef Base Super;
    static constexpr int kClassID = ID;
    using Base::Base;
    // Answers with the ID given to the template, so instantiations over the same base still report
    // different classes.
    int GetClassIDVirtual() const override { return kClassID; }
};

template<int ID>
class BehaviourStandIn : public StandIn<ID, Behaviour>
{
public:
    using StandIn<ID, Behaviour>::StandIn;
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

void RegisterStandIns()
{
    RegisterClassImplementation<StandIn<ClassID(Rigidbody), Tamso::Component>>();
    RegisterClassImplementation<StandIn<ClassID(BoxCollider), Tamso::Component>>();
    RegisterClassImplementation<BehaviourStandIn<ClassID(Camera)>>();
    RegisterClassImplementation<BehaviourStandIn<ClassID(Light)>>();
    // The bundles of the stand-in loader of AssetProbe.bindings, the resources container and the
    // textures of the game service's player images.
    RegisterAssetBundleClass();
    RegisterResourceManagerClass();
    RegisterTextureAndLightmapClasses();
}

void RegisterObjectCalls()
{
    RegisterEngineBindings();
    RegisterObjectProbeBindings();
    RegisterDebugLineRecorder();
}

class ManagedObjectEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartScripting({&RegisterObjectCalls, TAMSO_TEST_CLASS_LIBRARY_DIR, TAMSO_TEST_MANAGED_DIR,
                                     TAMSO_TEST_DATA_DIR, "ManagedObjectTests.dll", &RegisterStandIns});
        // Done once for the whole run; the fixture does not set tags and layers again between
        // tables.
        RegisterDefaultTagsAndLayers();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ManagedObjectEnvironment);

using Table = TestSupport::CaseTableName;

// Each table runs over an empty scene with its own delayed-call clock and log; whatever it made
// is deleted afterwards.
class ManagedObjectTable : public testing::TestWithParam<Table>
{
protected:
    void SetUp() override
    {
        // The clock value is global and may still hold the time of the previous table, so it goes
        // back to zero before the scene that reads it is built.
        DelayedCallTime() = 0.0;
        // The lambdas read DelayedCallTime on each call and do not capture its value, so changing
        // it moves the scene's time at once. The integer reading cuts off the fraction: at 2.75 it
        // gives 2.
        m_Scene.emplace(TestSupport::FunctionGameClock{[] { return DelayedCallTime(); }, [] { return static_cast<int>(DelayedCallTime()); }});
        RunningTableLog() = &m_Log;
        Seams::Set<ILogPreprocessHook>(&LogEntryRecorder());
    }

    // The recorder is unhooked and the log pointer cleared before the scene goes, so anything
    // logged while its objects are deleted no longer reaches them. The pointer must not outlast
    // the test, because m_Log is a member of the fixture.
    void TearDown() override
    {
        Seams::Set<ILogPreprocessHook>(nullptr);
        RunningTableLog() = nullptr;
        m_Scene.reset();
    }

private:
    LogCapture m_Log;
    std::optional<TestSupport::SceneObjectsScope> m_Scene;
};

TEST_P(ManagedObjectTable, EveryCaseHoldsInTheEmbeddedRuntime)
{
    TestSupport::ExpectEveryCaseHolds(GetParam());
}

// The tables ForgedYields and PlainRequests are absent from this list because they run from the
// TEST_F bodies below, where one depends on the build and the other needs a transport.
INSTANTIATE_TEST_SUITE_P(
    Objects, ManagedObjectTable,
    testing::Values(Table{"ObjectCases", "NullRule"}, Table{"ObjectCases", "Cloning"}, Table{"ObjectCases", "Destruction"},
                    Table{"ObjectCases", "Search"}, Table{"GameObjectCases", "Construction"},
                    Table{"GameObjectCases", "AddingComponents"}, Table{"GameObjectCases", "ComponentQueries"},
                    Table{"GameObjectCases", "DetachedComponents"}, Table{"GameObjectCases", "Shortcuts"},
                    Table{"GameObjectCases", "LayersAndTags"}, Table{"GameObjectCases", "Activation"},
                    Table{"GameObjectCases", "Messages"}, Table{"HelperCases", "RequiredComponents"},
                    Table{"HelperCases", "EditorScripts"}, Table{"HelperCases", "InvokeByName"},
                    Table{"HelperCases", "Markers"}, Table{"TransformCases", "Children"},
                    Table{"TransformCases", "Parenting"}, Table{"TransformCases", "Rotation"},
                    Table{"TransformCases", "Turning"}, Table{"TransformCases", "Moving"}, Table{"TransformCases", "Search"},
                    Table{"TransformCases", "Enumeration"}, Table{"TransformCases", "Changes"},
                    Table{"BehaviourCases", "Enabling"}, Table{"BehaviourCases", "Invocation"},
                    Table{"BehaviourCases", "Coroutines"}, Table{"BehaviourCases", "Stopping"},
                    Table{"BehaviourCases", "Handles"}, Table{"BehaviourCases", "LayoutAndPrinting"},
                    Table{"ApplicationCases", "LevelLoading"}, Table{"ApplicationCases", "PlatformFacts"},
                    Table{"ApplicationCases", "Paths"}, Table{"ApplicationCases", "Screenshots"},
                    Table{"ApplicationCases", "WebPageBridge"}, Table{"ApplicationCases", "Authorization"},
                    Table{"ApplicationCases", "LogCallback"}, Table{"DebugCases", "Messages"},
                    Table{"DebugCases", "Exceptions"}, Table{"DebugCases", "Lines"}, Table{"DebugCases", "Services"},
                    Table{"DebugCases", "ConsoleWriter"}, Table{"StackTraceCases", "Exceptions"},
                    Table{"StackTraceCases", "Frames"}, Table{"StackTraceCases", "RawTraces"}, Table{"LayerCases", "Names"},
                    Table{"LayerCases", "Masks"}, Table{"TextAssetCases", "Contents"},
                    Table{"TextAssetCases", "InvalidText"}, Table{"TextAssetCases", "FreshResults"},
                    Table{"TextAssetCases", "MissingAsset"},
                    Table{"ServiceCases", "Profiling"}, Table{"ServiceCases", "Reproducing"},
                    Table{"ServiceCases", "Cursors"}, Table{"ServiceCases", "Displays"}, Table{"CrashReportCases", "Listing"},
                    Table{"CrashReportCases", "Removal"}, Table{"HandleCases", "Handles"}, Table{"HandleCases", "Surrogates"},
                    Table{"HandleCases", "WebSecurity"}, Table{"HandleCases", "Stubs"},
                    Table{"AssetCases", "ResourcePaths"}, Table{"AssetCases", "ResourceComponents"},
                    Table{"AssetCases", "ResourceArguments"}, Table{"AssetCases", "ScriptableObjects"},
                    Table{"AssetCases", "BundlesWithoutLoader"}, Table{"AssetCases", "BundleCalls"},
                    Table{"AssetCases", "Cache"}, Table{"WebFormCases", "Forms"}, Table{"WebFormCases", "HeaderSafety"},
                    Table{"WebFormCases", "Transcoding"}, Table{"GameCenterCases", "WithoutGameKit"},
                    Table{"GameCenterCases", "WithService"}),
    TestSupport::CaseTableTestName);

// Answers every plain download with "hello" and one header, and keeps the last request.
class RecordingTransport final : public WWWTransport
{
public:
    // Creating the object installs it and destroying it leaves no transport at all. An earlier
    // transport is not brought back, so two of these must not overlap.
    RecordingTransport() { Seams::Set<WWWTransport>(this); }
    ~RecordingTransport() override { Seams::Set<WWWTransport>(nullptr); }

    // Copies the request into strings, so the record does not depend on how long the request's
    // pointers stay valid. A null URL or null headers become empty strings, while hasPost keeps a
    // request without a body apart from one whose body is empty.
    WWW* Create(const WWWRequest& request) override
    {
        Recorded recorded;
        recorded.url = request.url != nullptr ? request.url : "";
        recorded.hasPost = request.postData != nullptr;
        // The body is copied by length, not as a C string, so zero bytes inside it survive.
        if (recorded.hasPost)
            recorded.post.assign(reinterpret_cast<const char*>(request.postData), request.postLength);
        recorded.headers = request.headers != nullptr ? request.headers : "";
        requests.push_back(recorded);
        // Headers, body and end are all delivered before the download is returned, so it is
        // already complete when the caller receives it. Nothing in this class deletes it.
        auto* const download = new TestSupport::ScriptedDownload(request);
        download->SetResponseHeaders("X-Answer: 1\n");
        // The array has no terminator, so sizeof gives exactly the 5 bytes of the answer.
        static const uint8_t kAnswer[] = {'h', 'e', 'l', 'l', 'o'};
        download->Deliver(kAnswer, sizeof(kAnswer));
        download->End();
        return download;
    }

    struct Recorded
    {
        std::string url;
        bool hasPost = false;
        std::string post;
        std::string headers;
    };
    std::vector<Recorded> requests;
};

// A separate fixture gives the test its own suite name while keeping the set-up and tear-down of
// the object tables. Its test names the table directly, because GetParam has no value inside a
// TEST_F.
class PlainDownloadTable : public ManagedObjectTable
{
};

class ForgedYieldTable : public ManagedObjectTable
{
};

// Only the builds that check record addresses refuse forged ones; release builds trust them.
TEST_F(ForgedYieldTable, ACoroutineYieldingAForgedRecordWaitsOnNothing)
{
    // GTEST_SKIP returns from the test body, so the forged records are not touched in such a
    // build; TearDown still runs.
    if (!kCheckLiveRecords)
        GTEST_SKIP() << "this build does not check record addresses";
    TestSupport::ExpectEveryCaseHolds(TestSupport::CaseTableName{"BehaviourCases", "ForgedYields"});
}

TEST_F(PlainDownloadTable, TheConstructorsHandTheirRequestToTheTransport)
{
    // The transport has to exist before the table runs, since its constructor is what installs it.
    RecordingTransport transport;
    // The fixture's m_Log is private, so the message check at the end needs a capture of its own.
    LogCapture log;
    TestSupport::ExpectEveryCaseHolds(Table{"WWWCases", "PlainRequests"});
    struct Expected
    {
        const char* url;
        bool hasPost;
        std::string post;
        const char* headers;
    };
    // The order matters, as requests are matched by index. Headers travel as one string with a
    // line break after each entry, and they are compared whole, so a header that should have been
    // skipped would show up as a mismatch.
    const Expected expected[] = {
        {"http://host/get", false, "", ""},
        {"http://host/post", true, std::string("\x01\x02\x03"), "X-One: 1\n"},
        {"http://host/form", true, "a=b", "Content-Type: application/x-www-form-urlencoded\n"},
    };
    // Stops the test on a wrong count, because the loop indexes the recorded requests by the
    // number of expected ones.
    ASSERT_EQ(transport.requests.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(transport.requests[i].url, expected[i].url);
        EXPECT_EQ(transport.requests[i].hasPost, expected[i].hasPost) << expected[i].url;
        EXPECT_EQ(transport.requests[i].post, expected[i].post) << expected[i].url;
        EXPECT_EQ(transport.requests[i].headers, expected[i].headers) << expected[i].url;
    }
    EXPECT_TRUE(log.Contains("The request header \"Bad:Name\" is skipped")) << log.Text();
}

// The counts are kept by hand: adding or removing a call in one of these groups means changing its
// number here.
TEST(ObjectBindings, EachGroupRegistersEveryCallOfItsClassOnce)
{
    struct Group
    {
        const ScriptingBindingGroup* group;
        const char* prefix;
        size_t count;
    };
    // Object.DontDestroyOnLoad marks the player's level state: it is a call of the player's Application group.
    const Group groups[] = {{&kObjectBindings, "TamsoEngine.Object::", 15},
                            {&kComponentBindings, "TamsoEngine.Component::", 30},
                            {&kGameObjectBindings, "TamsoEngine.GameObject::", 48},
                            {&kTransformBindings, "TamsoEngine.Transform::", 34}};
    for (const Group& group : groups)
    {
        std::set<std::string> names;
        for (const ScriptingInternalCall& call : group.group->calls)
        {
            // rfind with position 0 tries only the start of the name, so the result is 0 when the
            // prefix is there and npos otherwise.
            EXPECT_EQ(std::string(call.name).rfind(group.prefix, 0), 0U) << call.name;
            names.insert(call.name);
        }
        // The set drops repeated names, so the two counts together rule out duplicates. If one of
        // the 15 Object calls took the place of another, the group would still hold 15 entries but
        // the set only 14.
        EXPECT_EQ(names.size(), group.count) << group.prefix;
        EXPECT_EQ(group.group->calls.size(), group.count) << group.prefix;
    }
}
}
