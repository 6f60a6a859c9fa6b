/*
 * Exercises asset bundles that are built, packed, loaded and unloaded within one process, from
 * memory and from files. Some tests produce a bundle object directly and check its defaults,
 * stored bytes, lookups and compatibility check. The loading tests take member bytes from
 * BundleMemberBytes, wrap them with PackWebStream and pass the stream to a create request or to
 * LoadAssetBundleFromFile. They then judge the outcome by the returned bundle, the captured log
 * and the streams the persistent manager reports as loaded. Loaded streams are known there by
 * member name, so a bundle has to be unloaded before a member of the same name can load again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BundleMembers.h"
#include "LogCapture.h"
#include "ObjectTestFixture.h"
#include "Runtime/Files/File.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/AssetBundleLoading.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Embedding/MonoHandles.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/Files/PathNamePersistentManager.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Files/SerializedFileWriter.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Streaming/WebStream.h"
#include "Runtime/Utilities/Word.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"
#include "Tools/DataBuilder/WebStreamPacker.h"

namespace
{
// Test code names classes by their bare name; the namespace is found by searching the engine's
// namespaces, so script classes of the tests go through ObjectTest::TestClass instead.
ScriptingClassPtr ManagedClass(const char* name)
{
    return FindScriptingClassInEngineNamespaces(name);
}

// Bundles made in the test: member files written with the serialized-file writer from objects
// made here, packed as the data builder packs them.
class AssetBundleTest : public ObjectTestFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last, so the managers handled here live
        // inside its lifetime.
        ObjectTestFixture::SetUp();
        // A persistent manager may already exist when the test starts. Ownership is recorded so
        // that TearDown cleans up just the one created here and leaves a borrowed one running.
        if (GetPersistentManager() == nullptr)
        {
            CreatePathNamePersistentManager();
            m_OwnsPersistentManager = true;
        }
    }

    void TearDown() override
    {
        for (const std::string& path : m_Files)
            std::remove(path.c_str());
        // Pending preload operations are finished while the persistent manager still exists,
        // because loading reads through it; cleaning up first would leave them without it.
        GetPreloadManager().CompleteAllOperations();
        if (m_OwnsPersistentManager)
            CleanupPersistentManager();
        ObjectTestFixture::TearDown();
    }

    static TextAsset& NewText(const char* name) { return NewBundleText(name); }
    static std::vector<uint8_t> MemberWithBundle(bool withBundle = true, uint32_t runtimeCompatibility = 1)
    {
        return BundleMemberBytes(withBundle, runtimeCompatibility);
    }

    // Wraps one member in a web stream. A packing failure is recorded as a test failure with the
    // packer's error text, but the stream is still returned, so the calling test runs on and may
    // fail a second time further down.
    static std::vector<uint8_t> Pack(const char* member, const std::vector<uint8_t>& bytes, WebStreamPacking packing)
    {
        WebStreamPackDefinition definition;
        definition.packing = packing;
        definition.members.push_back(WebStreamMember{member, bytes});
        std::vector<uint8_t> stream;
        std::string error;
        EXPECT_TRUE(PackWebStream(definition, stream, error)) << error;
        return stream;
    }

    // Writes the bytes to a file in the system's temp directory and returns its path. The path
    // follows from the name alone, so files that must exist side by side in one test need
    // different names.
    std::string WriteFile(const char* name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = (std::filesystem::temp_directory_path() / (std::string("tamso-bundle-") + name)).string();
        EXPECT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path));
        // Remembered even when the write failed; removing a file that does not exist does no harm
        // in TearDown.
        m_Files.push_back(path);
        return path;
    }

    // A bundle decoded from the bytes through a create request, as the managed call makes one.
    static AssetBundleCreateRequest* CreateFromMemory(const std::vector<uint8_t>& bytes, bool checks = true)
    {
        // The loader is a local and ends with this call, while the request outlives it. The caller
        // owns the returned reference and has to release it.
        AssetBundleLoader loader;
        AssetBundleCreateRequest* request = loader.CreateFromMemory(bytes.data(), bytes.size());
        // The checks are switched off before the operations are completed, since completing them
        // is what runs the request to its end and decides whether the bundle is accepted.
        if (!checks)
            request->DisableCompatibilityChecks();
        GetPreloadManager().CompleteAllOperations();
        return request;
    }

    static ScriptingClassPtr TextAssetClass() { return ManagedClass("TextAsset"); }

    // Paths handed out by WriteFile, deleted in TearDown even if the test stopped early at a
    // failed ASSERT.
    std::vector<std::string> m_Files;
    bool m_OwnsPersistentManager = false;
};

// Pins down the state of a bundle nobody has filled in and the type tree that describes its stored
// form. The compatibility value of 1 matters to other tests: a bundle that comes out of loading
// with 0 did not simply keep this default.
TEST_F(AssetBundleTest, ANewBundleIsHiddenCompatibleAndWithoutMainAsset)
{
    AssetBundle& bundle = *static_cast<AssetBundle*>(Object::Produce(ClassID(AssetBundle), 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(bundle.GetHideFlags(), 4);
    EXPECT_EQ(bundle.m_RuntimeCompatibility, 1u);
    EXPECT_EQ(bundle.m_MainAsset.preloadIndex, 0);
    EXPECT_EQ(bundle.m_MainAsset.preloadSize, 0);
    EXPECT_EQ(bundle.m_MainAsset.asset.GetInstanceID(), 0);
    EXPECT_TRUE(bundle.ExcludeFromReferenceScan());
    EXPECT_STREQ(Object::ClassIDToString(bundle.GetClassID()).c_str(), "AssetBundle");
    EXPECT_EQ(Object::GetSuperClassID(ClassID(AssetBundle)), ClassID(NamedObject));

    // The tree is built from the live object, so a field that is added, dropped, renamed or moved
    // in the transfer code shows up here. The child names are compared in order, because the order
    // of the fields is the order of the bytes.
    TypeTree tree;
    BuildObjectTypeTree(bundle, tree);
    EXPECT_EQ(tree.m_Version, 3);
    EXPECT_EQ(ChildNames(tree), (std::vector<std::string>{"m_Name", "m_PreloadTable", "m_Container", "m_MainAsset",
                                                           "m_ScriptCompatibility", "m_ClassCompatibility",
                                                           "m_RuntimeCompatibility"}));
    // Spot checks of nested nodes by dotted path. The container is a map of pairs and the class
    // list a vector of pairs, so both have a data node with first and second below it.
    EXPECT_TRUE(HasTypes(tree, {{"m_Name", "string"},
                                {"m_PreloadTable", "vector"},
                                {"m_PreloadTable.Array", "Array"},
                                {"m_PreloadTable.Array.size", "int"},
                                {"m_PreloadTable.Array.data", "PPtr<Object>"},
                                {"m_PreloadTable.Array.data.m_FileID", "int"},
                                {"m_PreloadTable.Array.data.m_PathID", "int"},
                                {"m_Container", "map"},
                                {"m_Container.Array.data", "pair"},
                                {"m_Container.Array.data.first", "string"},
                                {"m_Container.Array.data.first.Array.data", "char"},
                                {"m_Container.Array.data.second", "AssetInfo"},
                                {"m_Container.Array.data.second.preloadIndex", "int"},
                                {"m_Container.Array.data.second.preloadSize", "int"},
                                {"m_Container.Array.data.second.asset", "PPtr<Object>"},
                                {"m_MainAsset", "AssetInfo"},
                                {"m_ScriptCompatibility.Array.data", "AssetBundleScriptInfo"},
                                {"m_ScriptCompatibility.Array.data.className", "string"},
                                {"m_ScriptCompatibility.Array.data.nameSpace", "string"},
                                {"m_ScriptCompatibility.Array.data.assemblyName", "string"},
                                {"m_ScriptCompatibility.Array.data.hash", "unsigned int"},
                                {"m_ClassCompatibility.Array.data", "pair"},
                                {"m_ClassCompatibility.Array.data.first", "int"},
                                {"m_ClassCompatibility.Array.data.second", "unsigned int"},
                                {"m_RuntimeCompatibility", "unsigned int"}}));
    // Produced objects are not owned by the test's scope; each one has to be destroyed explicitly.
    DestroyAndDeleteObject(&bundle);
}

// Writes a filled bundle and compares it with bytes laid out by hand, then reads those bytes into
// a second bundle and writes that again. The hand-made bytes keep a matching mistake in writer and
// reader from cancelling out.
TEST_F(AssetBundleTest, TheStoredFormRoundTripsAndReadsAHandMadeFixture)
{
    AssetBundle& bundle = *static_cast<AssetBundle*>(Object::Produce(ClassID(AssetBundle), 0, kMemBaseObject, kCreateObjectDefault));
    bundle.SetName("b");
    AssetInfo first;
    first.preloadIndex = 1;
    first.preloadSize = 2;
    // The container accepts the same key more than once. The two entries differ in their preload
    // index, 1 and 7, which is how the order is told apart after reading.
    bundle.m_Container.emplace("same", first);
    AssetInfo second;
    second.preloadIndex = 7;
    bundle.m_Container.emplace("same", second);
    bundle.m_ScriptCompatibility.push_back(AssetBundleScriptInfo{"Ball", "Game", "Game.dll", 0xA1B2C3D4u});
    bundle.m_ClassCompatibility.emplace_back(4, 0x11223344u);
    // Set to 0 because a new bundle already has 1; reading back a 1 would mean that the field was
    // never read.
    bundle.m_RuntimeCompatibility = 0;
    // Numbers are stored in four bytes, lowest byte first, so the hash 0xA1B2C3D4 becomes D4 C3 B2
    // A1. A string is its length, its characters and zeros up to a multiple of four: "b" takes 4 +
    // 1 + 3 = 8 bytes. An asset info takes 16 bytes, so a container entry named "same" takes 4 + 4
    // + 16 = 24.
    const std::vector<uint8_t> bytes = WriteObject(bundle);

    // m_Name "b"; no preload entries; two entries "same" (7 and 1 in file order: 1 first, then 7);
    // the main asset; one script; one class; runtime 0.
    const std::vector<uint8_t> fixture = {
        1, 0, 0, 0, 'b', 0, 0, 0,                     // m_Name
        0, 0, 0, 0,                                   // m_PreloadTable
        2, 0, 0, 0,                                   // m_Container
        4, 0, 0, 0, 's', 'a', 'm', 'e', 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        4, 0, 0, 0, 's', 'a', 'm', 'e', 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // m_MainAsset
        1, 0, 0, 0,                                   // m_ScriptCompatibility
        4, 0, 0, 0, 'B', 'a', 'l', 'l', 4, 0, 0, 0, 'G', 'a', 'm', 'e',
        8, 0, 0, 0, 'G', 'a', 'm', 'e', '.', 'd', 'l', 'l', 0xD4, 0xC3, 0xB2, 0xA1,
        1, 0, 0, 0, 4, 0, 0, 0, 0x44, 0x33, 0x22, 0x11,  // m_ClassCompatibility
        0, 0, 0, 0};                                  // m_RuntimeCompatibility
    EXPECT_EQ(bytes, fixture);

    AssetBundle& read = *static_cast<AssetBundle*>(Object::Produce(ClassID(AssetBundle), 0, kMemBaseObject, kCreateObjectDefault));
    // The return value is the number of bytes consumed. It must equal the full 132 bytes of the
    // fixture; a smaller number would mean that a trailing field was skipped.
    EXPECT_EQ(ReadObject(read, fixture), fixture.size());
    // ASSERT rather than EXPECT, because the lines below dereference the first and second entry.
    ASSERT_EQ(read.m_Container.size(), 2u);
    EXPECT_EQ(read.m_Container.begin()->second.preloadIndex, 1) << "equal keys keep their file order";
    EXPECT_EQ(std::next(read.m_Container.begin())->second.preloadIndex, 7);
    ASSERT_EQ(read.m_ScriptCompatibility.size(), 1u);
    EXPECT_EQ(read.m_ScriptCompatibility[0].assemblyName, "Game.dll");
    EXPECT_EQ(read.m_ScriptCompatibility[0].hash, 0xA1B2C3D4u);
    EXPECT_EQ(read.m_ClassCompatibility[0], (std::pair<int32_t, uint32_t>(4, 0x11223344u)));
    EXPECT_EQ(read.m_RuntimeCompatibility, 0u);
    // Writing the read object again covers the fields not compared one by one, such as the main
    // asset and the class name of the script.
    EXPECT_EQ(WriteObject(read), fixture);
    DestroyAndDeleteObject(&bundle);
    DestroyAndDeleteObject(&read);
}

// Covers the container lookups: case folding of the path, choosing among entries of one name by
// type, listing all objects, and the asynchronous form for a missing and for an already loaded
// asset.
TEST_F(AssetBundleTest, LookupsFoldOnlyAToZAndTakeTheFirstEntryOfTheType)
{
    AssetBundle& bundle = *static_cast<AssetBundle*>(Object::Produce(ClassID(AssetBundle), 0, kMemBaseObject, kCreateObjectDefault));
    Tamso::GameObject& holder = MakeGameObject("Holder");
    MonoBehaviour& script = AddScript(holder, "ProbeScript");
    TextAsset& text = NewText("Text");
    AssetInfo info;
    // The game object is entered first under "shared" and the text asset second. A lookup that
    // stopped at the first entry without looking at the type would give the wrong object.
    info.asset = PPtr<Object>(&holder);
    bundle.m_Container.emplace("shared", info);
    info.asset = PPtr<Object>(&text);
    bundle.m_Container.emplace("shared", info);
    // The key starts with the UTF-8 bytes C3 84, a capital A with diaeresis. The entry reuses
    // info, so the text asset is now listed under two names and turns up twice when everything is
    // loaded.
    bundle.m_Container.emplace("\xc3\x84rger", info);

    // A non-empty range has different ends. The path asked for is folded to "shared", the form in
    // which the key was stored.
    EXPECT_NE(bundle.GetPathRange("SHARED").first, bundle.GetPathRange("SHARED").second);
    // The small letter is C3 A4 and the stored key has C3 84. The bytes differ and nothing maps
    // one to the other, so the range is empty.
    EXPECT_EQ(bundle.GetPathRange("\xc3\xa4rger").first, bundle.GetPathRange("\xc3\xa4rger").second)
        << "a capital outside A-Z is not folded";
    EXPECT_EQ(bundle.LoadObject("Shared", TextAssetClass()), &text) << "the second entry is the one of the type";
    EXPECT_EQ(bundle.LoadObject("shared", AsScripting(ObjectTest::TestClass("ProbeScript"))), &script)
        << "a game object gives its component of the type";

    dynamic_array<Object*> all(kMemTempAlloc);
    // Asking for the base class Object lets each entry match, so the result shows the order of the
    // container and what a game object contributes.
    bundle.LoadAllObjects(ManagedClass("Object"), all);
    // The game object matches itself and then gives its first component, the text asset twice.
    EXPECT_EQ(std::vector<Object*>(all.begin(), all.end()),
              (std::vector<Object*>{&holder, holder.GetComponentPtrAtIndex(0), &text, &text}));

    // A path that is not in the container still gives an operation rather than null. It is
    // finished from the start, and the caller holds a reference to it like to any other.
    AsyncOperation* missing = bundle.LoadAsync("nothing");
    EXPECT_TRUE(missing->IsDone());
    EXPECT_EQ(missing->GetProgress(), 1.0f);
    missing->Release();
    AsyncOperation* inMemory = bundle.LoadAsync("shared");
    EXPECT_TRUE(inMemory->IsDone()) << "an asset in memory needs no loading";
    inMemory->Release();
    // Destroying the bundle object does not destroy the assets its container points to, so the
    // text asset is destroyed separately.
    DestroyAndDeleteObject(&bundle);
    DestroyAndDeleteObject(&text);
}

// Input that can never become a bundle has to end the request inside the create call: a waiting
// caller would otherwise never see it finish. A cut-off stream and foreign bytes are told apart by
// their message.
TEST_F(AssetBundleTest, MemoryBytesThatAreNoWholeStreamEndAtOnceWithoutBundle)
{
    const std::vector<uint8_t> stream = Pack("CAB-memory", MemberWithBundle(), kWebStreamPackLzma);
    struct Case
    {
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // The first case keeps 20 bytes of a valid stream, a correct beginning that stops too soon.
    // The second starts with bytes that no web stream starts with.
    const Case cases[] = {{std::vector<uint8_t>(stream.begin(), stream.begin() + 20), "Asset bundle is incomplete"},
                          {{'P', 'K', 0, 3}, "Error parsing asset bundle"}};
    for (const Case& c : cases)
    {
        // A new capture for each case, so a message from the first cannot satisfy the second.
        LogCapture capture;
        AssetBundleLoader loader;
        // Calls the loader directly instead of the fixture's helper, which would complete all
        // operations first and hide a request that was not done at once.
        AssetBundleCreateRequest* request = loader.CreateFromMemory(c.bytes.data(), c.bytes.size());
        EXPECT_TRUE(capture.Contains(c.message)) << capture.Text();
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(request->GetProgress(), 1.0f);
        EXPECT_EQ(request->GetAssetBundle(), nullptr);
        request->Release();
    }
}

// Follows one bundle from memory through its whole life: load, look up, a second load of the same
// member that is refused, and an unload that keeps the loaded asset.
TEST_F(AssetBundleTest, AStreamFromMemoryBecomesABundleOnceAndTheSameFilesAreRefusedAfterwards)
{
    std::vector<uint8_t> stream = Pack("CAB-memory", MemberWithBundle(), kWebStreamPackLzma);
    AssetBundleCreateRequest* request = CreateFromMemory(stream);
    stream.assign(stream.size(), 0);  // the request decoded its own copy
    ASSERT_TRUE(request->IsDone());
    AssetBundle* bundle = static_cast<AssetBundle*>(request->GetAssetBundle());
    ASSERT_NE(bundle, nullptr);
    // The mixed-case path is folded to "texts/first", the name under which BundleMemberBytes
    // enters the first text.
    Object* first = bundle->LoadObject("TEXTS/first", TextAssetClass());
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetName(), "First");
    // The main asset is a copy of the entry for "texts/first", so both ways must arrive at the
    // same object and not at two loaded copies.
    EXPECT_EQ(bundle->GetMainAsset(), first);

    LogCapture capture;
    // Packed anew from equal input. The refusal rests on the member name "CAB-memory", which is
    // still registered, and not on the identity of the buffer.
    AssetBundleCreateRequest* again = CreateFromMemory(Pack("CAB-memory", MemberWithBundle(), kWebStreamPackLzma));
    EXPECT_EQ(again->GetAssetBundle(), nullptr);
    EXPECT_TRUE(capture.Contains("The asset bundle '<unknown>' can't be loaded because another asset bundle with the same files are already loaded"))
        << capture.Text();
    again->Release();

    // The ID is taken before the unload, so that the later checks go through the object table and
    // never touch a pointer that may have gone stale.
    const int firstID = first->GetInstanceID();
    UnloadAssetBundle(*bundle, false);
    EXPECT_NE(Object::IDToPointer(firstID), nullptr) << "Unload(false) keeps what was loaded";
    EXPECT_FALSE(GetPersistentManager()->IsStreamLoaded("CAB-memory"));
    // After Unload(false) no bundle is left to take the asset down, so the test destroys it.
    DestroyAndDeleteObject(Object::IDToPointer(firstID));
    request->Release();
}

// A member without a stored bundle object cannot prove its compatibility. It is refused by default
// and accepted when the request has its checks disabled. Both halves use the same bytes, so the
// setting is the one difference.
TEST_F(AssetBundleTest, ABundleWithoutBundleObjectNeedsTheChecksOff)
{
    const std::vector<uint8_t> stream = Pack("CAB-old", MemberWithBundle(false), kWebStreamPackStored);
    {
        LogCapture capture;
        AssetBundleCreateRequest* checked = CreateFromMemory(stream);
        EXPECT_EQ(checked->GetAssetBundle(), nullptr);
        EXPECT_TRUE(capture.Contains("The asset bundle '<unknown>' could not be loaded because it is not compatible with this newer "
                                     "version of the Tamso runtime. Rebuild the AssetBundle to fix this error."))
            << capture.Text();
        EXPECT_FALSE(GetPersistentManager()->IsStreamLoaded("CAB-old")) << "the refused bundle is unloaded";
        checked->Release();
    }
    // Works because the refused attempt unregistered "CAB-old"; had the member stayed loaded, this
    // request would fail as a duplicate.
    AssetBundleCreateRequest* unchecked = CreateFromMemory(stream, false);
    AssetBundle* bundle = static_cast<AssetBundle*>(unchecked->GetAssetBundle());
    ASSERT_NE(bundle, nullptr);
    // The bundle object handed out here carries 0, whereas a newly produced one has 1.
    EXPECT_EQ(bundle->m_RuntimeCompatibility, 0u);
    EXPECT_TRUE(bundle->m_Container.empty());
    UnloadAssetBundle(*bundle, true);
    unchecked->Release();
}

// The compatibility check looks at scripts first and stops there. The bundle has a wrong hash in
// both lists, so the absence of a class message proves the order.
TEST_F(AssetBundleTest, AScriptMismatchIsReportedBeforeTheClassesAreLookedAt)
{
    MonoScript& script = ScriptFor("ProbeScript");
    AssetBundle& bundle = *static_cast<AssetBundle*>(Object::Produce(ClassID(AssetBundle), 0, kMemBaseObject, kCreateObjectDefault));
    // One more than the hash of the loaded script can never equal it, whatever the script's fields
    // are.
    bundle.m_ScriptCompatibility.push_back(AssetBundleScriptInfo{script.GetScriptClassName(), script.GetNameSpace(),
                                                                 script.GetAssemblyName(), script.GetPropertiesHash() + 1});
    // An arbitrary hash for TextAsset. It stays in place for the second half, where it must not
    // cause a refusal.
    bundle.m_ClassCompatibility.emplace_back(ClassID(TextAsset), 0x12345678u);
    LogCapture capture;
    EngineString message;
    // Two texts come out of a failure: the log names the script and both hashes, while the message
    // returned to the caller names the bundle and the general reason.
    EXPECT_FALSE(CheckAssetBundleCompatibility(bundle, "b", message));
    EXPECT_TRUE(capture.Contains(FormatString("AssetBundle loading failed because the TamsoTests.ProbeScript script serialization hash "
                                              "does not match. Supported: %08x, loading: %08x\n",
                                              script.GetPropertiesHash(), script.GetPropertiesHash() + 1)
                                     .c_str()))
        << capture.Text();
    EXPECT_FALSE(capture.Contains("class serialization hash"));
    EXPECT_EQ(message, "The asset bundle 'b' could not be loaded because it references scripts that are not compatible with the "
                       "currently loaded ones. Rebuild the AssetBundle to fix this error.");

    bundle.m_ScriptCompatibility.clear();
    EXPECT_TRUE(CheckAssetBundleCompatibility(bundle, "b", message)) << "a class the build did not record never fails";
    // The same string still held the text of the refusal, so the successful check has to clear it.
    EXPECT_TRUE(message.empty());
    DestroyAndDeleteObject(&bundle);
}

// Loads bundles straight from disk. Each broken file spoils one property of an otherwise valid
// stream, so each step of the header check is reached; afterwards the intact file is loaded,
// refused while loaded, unloaded and loaded again.
TEST_F(AssetBundleTest, UncompressedFilesAreCheckedPieceByPiece)
{
    const std::vector<uint8_t> raw = Pack("CAB-file", MemberWithBundle(), kWebStreamPackStored);
    std::vector<uint8_t> outsideDirectory = raw;
    // The directory length, after the 43 fixed bytes, the one level and the complete size, reaches
    // past the end of the file.
    const size_t headerSize = (size_t(raw[31]) << 24) | (size_t(raw[32]) << 16) | (size_t(raw[33]) << 8) | raw[34];
    // The length field starts at 43 + 8 + 4 = 55 and is stored highest byte first. Bytes 57 and 58
    // are its two low bytes; set to 0xFF they make the length at least 65535, more than this small
    // file holds.
    outsideDirectory[43 + 8 + 4 + 2] = 0xFF;
    outsideDirectory[43 + 8 + 4 + 3] = 0xFF;
    // A correct stream whose member is not named with the "CAB-" prefix used by the other members
    // here, so the header passes and the refusal comes from the member.
    std::vector<uint8_t> wrongMember = Pack("Level-file", MemberWithBundle(), kWebStreamPackStored);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    std::vector<uint8_t> noSignatureEnd = raw;
    // Overwrites all 43 fixed bytes with the same letter, which leaves no zero byte to end the
    // signature.
    std::fill(noSignatureEnd.begin(), noSignatureEnd.begin() + 43, uint8_t('T'));
    // Every refusal names the file; a header that cannot be parsed says so in those words.
    const Case cases[] = {
        {"short", std::vector<uint8_t>(raw.begin(), raw.begin() + 42), "Failed to parse the asset bundle header of '%s'"},
        {"unterminated", noSignatureEnd, "Failed to parse the asset bundle header of '%s'"},
        {"web", Pack("CAB-web", MemberWithBundle(), kWebStreamPackLzma),
         "The asset bundle '%s' was not created with UncompressedAssetBundle flag, expected id 'TamsoRaw', got 'TamsoWeb'"},
        {"outside", outsideDirectory, "Failed to parse the asset bundle header of '%s'"},
        {"member", wrongMember, "The tamso3d file '%s' is not a valid asset bundle."},
    };
    for (const Case& c : cases)
    {
        LogCapture capture;
        const std::string path = WriteFile(c.name, c.bytes);
        EXPECT_EQ(LoadAssetBundleFromFile(path.c_str()), nullptr) << c.name;
        // The expected text is a format with the path filled in. Exactly one occurrence is wanted:
        // the failure must be reported, and not again by an outer caller.
        EXPECT_EQ(capture.Count(FormatString(c.message, path.c_str()).c_str()), 1) << c.name << ": " << capture.Text();
        EXPECT_EQ(capture.Count("parsed"), 0) << c.name << ": " << capture.Text();
    }
    {
        LogCapture capture;
        EXPECT_EQ(LoadAssetBundleFromFile("/nonexistent/bundle"), nullptr);
        EXPECT_EQ(capture.Text(), "") << "a missing file says nothing";
    }

    const std::string path = WriteFile("raw", raw);
    AssetBundle* bundle = LoadAssetBundleFromFile(path.c_str());
    ASSERT_NE(bundle, nullptr);
    ASSERT_NE(bundle->GetMemberDirectory(), nullptr);
    // The header size cancels out, so the expected offset is the file size minus the member size:
    // the single member ends where the file ends. With a header of 60, a file of 1000 and a member
    // of 900 bytes this is 60 + (1000 - 60 - 900) = 100.
    EXPECT_EQ((*bundle->GetMemberDirectory())[0].offset, headerSize + (raw.size() - headerSize - (*bundle->GetMemberDirectory())[0].size))
        << "member offsets count from the end of the header";
    Object* second = bundle->LoadObject("texts/second", TextAssetClass());
    ASSERT_NE(second, nullptr);
    // Kept for the check after Unload(true), when the pointer itself is no longer valid.
    const int secondID = second->GetInstanceID();
    {
        LogCapture capture;
        EXPECT_EQ(LoadAssetBundleFromFile(path.c_str()), nullptr);
        EXPECT_TRUE(capture.Contains(FormatString("The asset bundle '%s' can't be loaded because another asset bundle with the same "
                                                  "files are already loaded.", path.c_str()).c_str()))
            << capture.Text();
    }
    UnloadAssetBundle(*bundle, true);
    EXPECT_EQ(Object::IDToPointer(secondID), nullptr) << "Unload(true) destroys what was loaded";
    // Succeeds only if the unload released the member's registration as well as the objects.
    EXPECT_NE(LoadAssetBundleFromFile(path.c_str()), nullptr) << "unloaded, the file loads again";
}

// Loading a stream registers its members one after another. When the second one fails, the first
// must be unregistered again, or its name would stay taken by a bundle that does not exist.
TEST_F(AssetBundleTest, AMemberThatFailsToRegisterTakesTheOnesBeforeItAlong)
{
    WebStreamPackDefinition definition;
    definition.packing = kWebStreamPackStored;
    // The good member comes first so that something is already registered when the four bytes of
    // the second are rejected.
    definition.members = {WebStreamMember{"CAB-good", MemberWithBundle()}, WebStreamMember{"CAB-broken", {1, 2, 3, 4}}};
    std::vector<uint8_t> stream;
    std::string error;
    ASSERT_TRUE(PackWebStream(definition, stream, error)) << error;
    const std::string path = WriteFile("broken", stream);
    // Both ways of loading run on the same stream, memory first. The second pass also depends on
    // the first having cleaned up, since "CAB-good" would otherwise clash.
    for (const bool fromFile : {false, true})
    {
        LogCapture capture;
        if (fromFile)
        {
            EXPECT_EQ(LoadAssetBundleFromFile(path.c_str()), nullptr);
        }
        else
        {
            AssetBundleCreateRequest* request = CreateFromMemory(stream);
            EXPECT_EQ(request->GetAssetBundle(), nullptr);
            request->Release();
        }
        // The member is refused as damaged, naming it (the file that holds it, or its name in the
        // stream): nothing was built with a wrong version.
        EXPECT_EQ(capture.Count("because it is corrupted"), 1) << capture.Text();
        // The joined string is a temporary that lives until the end of the full expression, so its
        // pointer is still valid during the call.
        EXPECT_TRUE(capture.Contains(fromFile ? ("'" + path + "'").c_str() : "'CAB-broken'")) << capture.Text();
        EXPECT_FALSE(capture.Contains("right version or build target")) << capture.Text();
        EXPECT_FALSE(GetPersistentManager()->IsStreamLoaded("CAB-good")) << (fromFile ? "file" : "stream");
    }
}

// A member of a format version this player does not read was built by another version: that line
// stays.
TEST_F(AssetBundleTest, AMemberOfANewerFormatIsReportedAsBuiltWithAnotherVersion)
{
    // The version is a four-byte number at offset 8, highest byte first. Writing 0, 0, 0, 99 makes
    // it 99, the number the log must repeat; the rest of the member stays as written.
    std::vector<uint8_t> newer = MemberWithBundle();
    // The format version follows the metadata size and the file size.
    newer[8] = 0;
    newer[9] = 0;
    newer[10] = 0;
    newer[11] = 99;
    WebStreamPackDefinition definition;
    definition.packing = kWebStreamPackStored;
    definition.members = {WebStreamMember{"CAB-newer", newer}};
    std::vector<uint8_t> stream;
    std::string error;
    ASSERT_TRUE(PackWebStream(definition, stream, error)) << error;
    LogCapture capture;
    EXPECT_EQ(LoadAssetBundleFromFile(WriteFile("newer", stream).c_str()), nullptr);
    EXPECT_TRUE(capture.Contains("format version 99")) << capture.Text();
    EXPECT_TRUE(capture.Contains("can't be loaded because it was not built with the right version or build target.")) << capture.Text();
}

// A bundle produced in code was never loaded from a stream or file. Unloading it reports that and
// returns without destroying the object, even though true was passed, so the test still has to
// destroy it.
TEST_F(AssetBundleTest, ABundleWhoseSourceIsGoneChangesNothing)
{
    AssetBundle& bundle = *static_cast<AssetBundle*>(Object::Produce(ClassID(AssetBundle), 0, kMemBaseObject, kCreateObjectDefault));
    const int id = bundle.GetInstanceID();
    LogCapture capture;
    UnloadAssetBundle(bundle, true);
    EXPECT_TRUE(capture.Contains("Resource file has already been unloaded."));
    EXPECT_EQ(Object::IDToPointer(id), &bundle);
    DestroyAndDeleteObject(&bundle);
}
}
