/*
 * Runs the player inside the test process on an application folder whose level script loads a
 * bundle in three ways, and reads the script's static fields to learn what each load gave. A
 * cached copy of the bundle is laid out on disk before the player starts, so that the cached load
 * finds it. The test then steps frames until the script flags the cached load as done or the frame
 * limit is reached, and checks flags, labels and log. Preloading is stopped before the caching
 * manager is destroyed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Bindings/EngineBindings.h"
#include "Support/PlayerTestStartup.h"
#include "LogCapture.h"
#include "Support/CacheLibraryFolder.h"
#include "Support/ManagedStatics.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Loading/CachingManager.h"
#include "Runtime/Loading/LevelLoading.h"
#include "Bindings/Scripting/AsyncOperationCalls.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Loading/WWWCoroutineWait.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Streaming/BundleFolderInfo.h"
#include "Runtime/Streaming/WebStream.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Digest.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// The packed copy decodes on threads of its own while the frames run on the virtual clock.
const int kMostFrames = 2000;
// Without a real pause, the virtual clock could run through all the frames before the decoding
// threads had finished.
const double kFramePause = 0.002;

void RegisterCalls()
{
    RegisterEngineBindings();
}

// The Library folder of the run, holding a cached copy of version 3 of the uncompressed bundle
// as a finished cached download leaves it: its member files and its record.
class CachedLibrary
{
public:
    CachedLibrary()
    {
        // Name and version are joined with "@" and the SHA-1 of the result names the folder, so
        // another version of the same bundle gets a folder of its own.
        const std::string name = "Crates.bundle@3";
        const std::string folder = m_Folder.Root() + "/Shared/" + ComputeSHA1Hex(name.data(), name.size()).c_str();
        std::filesystem::create_directories(folder);
        EngineString bytes;
        EXPECT_TRUE(ReadStringFromFile(&bytes, TAMSO_ASSET_BUNDLES_APP "/Data/Raw/Crates.bundle"));
        WebStream* stream = WebStream::Create(nullptr, 0, 0);
        stream->AppendData(bytes.data(), bytes.size(), true);
        // The error state and the list of members are read only after this wait; before it,
        // decoding may still be adding to them.
        stream->WaitUntilDecoded();
        EXPECT_FALSE(stream->HasError()) << stream->GetError().c_str();
        BundleMemberNames names;
        {
            const FileStream& files = *stream->GetFileStream();
            const Mutex::AutoLock lock(files.GetMutex());
            for (const FileStreamEntry& entry : files.GetEntries())
            {
                std::string member;
                // A member can lie across several blocks, so its range arrives in pieces, which
                // are appended in order to rebuild its bytes.
                entry.blocks->VisitRange(entry.start, entry.end,
                                         [&member](const uint8_t* piece, uint32_t count) { member.append(reinterpret_cast<const char*>(piece), count); });
                EXPECT_TRUE(WriteBytesToFile(member.data(), member.size(), folder + "/" + entry.name.c_str()));
                names.push_back(entry.name);
            }
        }
        // The entries and their blocks are reached through the stream, so it is released only once
        // every member has been written out.
        stream->Release();
        EXPECT_FALSE(names.empty());
        // The record comes last, from the names gathered in the loop, so it lists the files just
        // written. A result of 0 counts as failure.
        EXPECT_NE(WriteBundleFolderInfoNow(folder, names), 0u);
    }

private:
    CacheLibraryFolder m_Folder;
};

MonoClass* LoaderClass()
{
    return mono_class_from_name(GetMonoManager().GetScriptImage(MonoManager::kFirstScriptAssembly), "", "BundleLoader");
}

// T has to be the native form of the managed field's type: MonoBoolean for a bool, MonoString* for
// a string.
template<class T>
T LoaderValue(const char* field)
{
    return TestSupport::GetStaticValue<T>(LoaderClass(), field);
}

std::string LoaderText(const char* field)
{
    return TestSupport::ToStdString(LoaderValue<MonoString*>(field));
}

TEST(AssetBundles, ALevelScriptLoadsABundleFromItsFileItsPackedCopyFromMemoryAndItsCachedCopy)
{
    RunInitializeCallbacks();
    RegisterScriptClasses();

    // The application folder, as the device's bundle path: Application.streamingAssetsPath is its
    // Data/Raw.
    SetBundlePath(TAMSO_ASSET_BUNDLES_APP);
    const CachedLibrary library;
    LogCapture capture;
    ASSERT_TRUE(TestSupport::StartPlayer(TAMSO_ASSET_BUNDLES_APP, &RegisterCalls)) << capture.Text();
    // Running out of frames is no failure in itself: the loop just ends, and the expectations
    // below show which load fell short.
    for (int frame = 1; frame < kMostFrames && !LoaderValue<MonoBoolean>("cachedDone"); ++frame)
    {
        ASSERT_TRUE(PlayerStepFrame());
        Thread::Sleep(kFramePause);
    }

    EXPECT_EQ(LoaderText("fileLabel"), "wooden crate") << capture.Text();
    EXPECT_TRUE(LoaderValue<MonoBoolean>("cloneSurvivesUnload")) << "Unload(false) keeps the clone";
    EXPECT_TRUE(LoaderValue<MonoBoolean>("memoryDone")) << capture.Text();
    // The packed copy carries a label of its own, so a load that opened the wrong bundle is
    // noticed.
    EXPECT_EQ(LoaderText("memoryLabel"), "packed crate") << capture.Text();
    EXPECT_TRUE(capture.Contains("file bundle: wooden crate"));
    // The cached download of version 3 opens the copy in the Library folder, with no request.
    EXPECT_TRUE(LoaderValue<MonoBoolean>("cachedDone")) << capture.Text();
    EXPECT_EQ(LoaderText("cachedLabel"), "wooden crate") << capture.Text();
    EXPECT_FALSE(capture.Contains("starting www download"));
    for (const char* fault : {"Exception:", "could not be loaded", "can't be loaded", "not a valid asset bundle"})
        EXPECT_FALSE(capture.Contains(fault)) << capture.Text();
    StopPreloading();
    // The cache's folder scan is joined as the player's clean-up joins it.
    DestroyCachingManager();
}
}
