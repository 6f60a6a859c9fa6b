/*
 * Checks PlayerSettings as a stored record and as the source of process-wide state such as the
 * default cursor and the active colour space. StoredPlayer writes one full record, which the tests
 * read, write back and compare. The fixture puts a device, the graphics capabilities and the
 * cursor manager into a known state and restores or resets them afterwards, because these are
 * shared by the whole process. The remaining tests follow the values through clamping, awaking,
 * class callbacks, remapping of references and the type tree.
 */
#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGLES2.h"
#include "Runtime/Input/CursorManager.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "SettingsTestHelpers.h"

namespace
{
// A GLES2 device on recorded GL calls while the test wants one, and the capability flag of
// linear rendering; the default cursor request as "<texture ID> at <x>,<y>".
class PlayerSettingsTest : public testing::Test
{
protected:
    // The order matters: the device has to exist before it is made current, and the cursor is
    // cleared last so that each test starts from the marker value. The log capture lives just for
    // this body and takes what creating the device logs.
    PlayerSettingsTest() : m_Player(kPlayerSettingsSlot)
    {
        LogCapture quiet;
        m_Device = CreateGLES20GfxDevice(GLES2HostInfo{512, 0, "1.0"});
        SetGfxDevice(m_Device.get());
        GetGraphicsCaps().hasSRGBReadWrite = false;
        ClearDefaultCursor();
    }
    // The body runs before the members are destroyed, so the previous device is current again
    // before m_Device goes away. No global pointer is left to a dead device.
    ~PlayerSettingsTest() override
    {
        SetGfxDevice(m_Previous);
        GetGraphicsCaps() = GraphicsCaps();
        CleanupCursorManager();
    }

    // Switches the current device on and off without destroying it, so a test can go back to it.
    void SetHasDevice(bool hasDevice) { SetGfxDevice(hasDevice ? m_Device.get() : nullptr); }
    // The hotspot -1,-1 marks a cursor nobody has set. A request from a record with default values
    // gives 0,0 and can be told from it.
    static void ClearDefaultCursor() { GetCursorManager().SetDefaultCursor(PPtr<Texture2D>(), -1.0f, -1.0f); }
    static std::string DefaultCursor()
    {
        // The hotspot is cut to whole numbers for the text, so tests should use whole coordinates.
        const CursorManager::Request& cursor = GetCursorManager().GetDefaultCursor();
        return std::to_string(cursor.texture.GetInstanceID()) + " at " + std::to_string(static_cast<int>(cursor.hotspot.x)) +
               "," + std::to_string(static_cast<int>(cursor.hotspot.y));
    }

    // Declared before m_Device, so it is destroyed after it and the device can still make GL calls
    // while it shuts down.
    RecordingGLES2 m_GL;
    // Taken while the members are initialised, before the constructor body installs the test
    // device. Moving this into the body after SetGfxDevice would save the wrong device.
    GfxDevice* const m_Previous = GetUncheckedGfxDevice();
    OwnedPtr<GfxDeviceGLES20, kMemGfxDevice> m_Device;
    ManagerInSlot<PlayerSettings> m_Player;
};

constexpr const char* kNoDefaultCursor = "0 at -1,-1";

// A stored record, field by field; targetResolution as given, the cursor texture's instance ID 42.
std::vector<uint8_t> StoredPlayer(int targetResolution)
{
    ByteWriter bytes;
    bytes.Bool(true).Align();                                 // AndroidProfiler
    // The fourth number is the target resolution, the one value that differs between callers, and
    // the fifth is the accelerometer frequency.
    bytes.Int(3).Int(1).Int(0).Int(targetResolution).Int(100).Align();
    bytes.String("Maker").String("Maze");
    bytes.Int(42).Int(0);                                     // defaultCursor
    bytes.Float(4.0f).Float(5.0f);                            // cursorHotspot
    bytes.Int(800).Int(600).Int(640).Int(480);
    // The rendering path is 2, the mobile path 0 and the colour space 1, so mixing up the two
    // paths would be noticed.
    bytes.Int(2).Int(0).Int(1);                               // rendering paths, colour space
    bytes.Bool(false).Bool(true).Bool(false).Align();
    bytes.Int(2).Int(-1).Int(0);                              // activity indicators, resolution dialog
    bytes.Bool(true).Bool(false).Bool(true).Bool(false);      // autorotation
    bytes.Bool(false).Bool(false).Bool(true).Align();         // OS autorotation, display buffers
    for (int flag = 0; flag < 18; ++flag)                     // defaultIsFullScreen to xboxEnableFitness
        bytes.Bool(flag == 4 || flag == 6 || flag == 12);
    bytes.Align();
    // The first two numbers are macFullscreenMode and xboxSpeechDB.
    bytes.Int(1).UInt(7).Bool(true).Bool(false).Align();
    // The four floats are the background colour; red, green, blue and alpha all differ so that a
    // swapped channel is found.
    bytes.Int(3).Int(1).Float(0.5f).Float(0.25f).Float(0.125f).Float(1.0f).Int(2000);
    bytes.String("splash.png");
    bytes.Float(1.0f).Float(2.0f).Float(3.0f).Float(4.0f);
    // The five aspect ratios alternate, starting and ending with true. That makes aspect5by4 false
    // and others true.
    bytes.Bool(true).Bool(false).Bool(true).Bool(false).Bool(true).Align();
    bytes.String("com.maker.maze");
    bytes.Bool(false).Bool(true).Align();
    return bytes.Bytes();
}

TEST_F(PlayerSettingsTest, ANewRecordHasTheDefaults)
{
    // The identifier has a placeholder text although the company and product names start empty; it
    // is not built from them.
    EXPECT_EQ(m_Player->iPhoneBundleIdentifier, "com.Company.ProductName");
    EXPECT_TRUE(m_Player->companyName.empty());
    EXPECT_TRUE(m_Player->productName.empty());
    EXPECT_EQ(m_Player->accelerometerFrequency, 60);
    EXPECT_EQ(m_Player->iosShowActivityIndicatorOnLoading, -1);
    EXPECT_EQ(m_Player->defaultScreenWidth, 1024);
    EXPECT_EQ(m_Player->macFullscreenMode, 2);
    EXPECT_EQ(m_Player->wiiLoadingScreenBackground, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(m_Player->use32BitDisplayBuffer);
    EXPECT_TRUE(m_Player->enableHWStatistics);
    EXPECT_FALSE(m_Player->runInBackground);
    EXPECT_EQ(m_Player->defaultCursor.GetInstanceID(), 0);
}

TEST_F(PlayerSettingsTest, ReadsTheStoredRecordFieldByField)
{
    // Resolution 3 is used because the conversion after a transfer leaves it alone. With 1 the
    // field would become 6 after reading, and the comparison with the written bytes at the end
    // would fail.
    const std::vector<uint8_t> stored = StoredPlayer(3);
    EXPECT_EQ(ReadObject(*m_Player, stored), stored.size());
    EXPECT_TRUE(m_Player->AndroidProfiler);
    EXPECT_EQ(m_Player->defaultScreenOrientation, PlayerSettings::kLandscapeLeft);
    EXPECT_EQ(m_Player->targetResolution, 3);
    EXPECT_EQ(m_Player->accelerometerFrequency, 100);
    EXPECT_EQ(m_Player->companyName, "Maker");
    EXPECT_EQ(m_Player->productName, "Maze");
    EXPECT_EQ(m_Player->defaultCursor.GetInstanceID(), 42);
    EXPECT_EQ(m_Player->cursorHotspot, Vector2f(4.0f, 5.0f));
    EXPECT_EQ(m_Player->defaultScreenHeightWeb, 480);
    EXPECT_EQ(m_Player->m_MobileRenderingPath, 0);
    EXPECT_EQ(m_Player->GetMobileRenderingPath(), 0);
    EXPECT_EQ(m_Player->m_ActiveColorSpace, 1);
    EXPECT_TRUE(m_Player->m_MobileMTRendering);
    EXPECT_EQ(m_Player->iosShowActivityIndicatorOnLoading, 2);
    EXPECT_FALSE(m_Player->allowedAutorotateToPortraitUpsideDown);
    EXPECT_TRUE(m_Player->allowedAutorotateToLandscapeRight);
    EXPECT_FALSE(m_Player->useOSAutorotation);
    EXPECT_FALSE(m_Player->use32BitDisplayBuffer);
    EXPECT_TRUE(m_Player->use24BitDepthBuffer);
    EXPECT_FALSE(m_Player->defaultIsFullScreen);
    EXPECT_TRUE(m_Player->overrideIPodMusic);
    EXPECT_FALSE(m_Player->prepareIOSForRecording);
    EXPECT_TRUE(m_Player->enableHWStatistics);
    EXPECT_TRUE(m_Player->gpuSkinning);
    EXPECT_EQ(m_Player->macFullscreenMode, 1);
    EXPECT_EQ(m_Player->xboxSpeechDB, 7u);
    EXPECT_EQ(m_Player->wiiLoadingScreenBackground, ColorRGBAf(0.5f, 0.25f, 0.125f, 1.0f));
    EXPECT_EQ(m_Player->wiiLoadingScreenFileName, "splash.png");
    EXPECT_EQ(m_Player->wiiLoadingScreenRect.height, 4.0f);
    EXPECT_FALSE(m_Player->m_SupportedAspectRatios.aspect5by4);
    EXPECT_TRUE(m_Player->m_SupportedAspectRatios.others);
    EXPECT_EQ(m_Player->iPhoneBundleIdentifier, "com.maker.maze");
    EXPECT_TRUE(m_Player->metroEnableLowLatencyPresentationAPI);
    // The write covers the fields that have no check of their own above: a value lost or put in
    // another place changes the bytes.
    EXPECT_EQ(WriteObject(*m_Player), stored);
}

// A target resolution as it is stored and the value the field holds after a transfer.
struct ResolutionCase
{
    int stored;
    int read;
};

class PlayerTargetResolution : public PlayerSettingsTest, public testing::WithParamInterface<ResolutionCase> {};

TEST_P(PlayerTargetResolution, IsConvertedAfterEveryTransfer)
{
    // Reading takes the number from the record first and converts it then, so a stored 1 ends up
    // as 6.
    ReadObject(*m_Player, StoredPlayer(GetParam().stored));
    EXPECT_EQ(m_Player->targetResolution, GetParam().read);

    // Writing puts out the field as it was and converts it afterwards: with 1 the bytes hold 1
    // while the field is 6 when the call returns. So even writing changes the object.
    m_Player->targetResolution = GetParam().stored;
    EXPECT_EQ(WriteObject(*m_Player), StoredPlayer(GetParam().stored));
    EXPECT_EQ(m_Player->targetResolution, GetParam().read);

    // Building the type tree is a transfer too and converts the field, although no value is read
    // or stored.
    m_Player->targetResolution = GetParam().stored;
    TypeTree tree;
    BuildObjectTypeTree(*m_Player, tree);
    EXPECT_EQ(m_Player->targetResolution, GetParam().read);
}

// The values 1 and 2 are replaced by 6 and 0, while 0, 3 and 6 stay. Since the results are among
// the values that stay, converting again changes nothing: 1 gives 6, and 6 gives 6.
INSTANTIATE_TEST_SUITE_P(Table, PlayerTargetResolution,
                         testing::Values(ResolutionCase{1, 6}, ResolutionCase{2, 0}, ResolutionCase{3, 3},
                                         ResolutionCase{0, 0}, ResolutionCase{6, 6}));

TEST_F(PlayerSettingsTest, CheckConsistencyClampsRenderingPathAndColorSpace)
{
    // One value lies above its range and one below. The colour space is held to 0 to 1 and the
    // rendering path to 0 to 2.
    m_Player->m_ActiveColorSpace = 5;
    m_Player->m_RenderingPath = -3;
    LogCapture capture;
    m_Player->CheckConsistency();
    EXPECT_EQ(m_Player->m_ActiveColorSpace, 1);
    EXPECT_EQ(m_Player->m_RenderingPath, 0);
    // A corrected field gives one warning with the stored value, the field name and the value used
    // instead.
    EXPECT_EQ(capture.Count("stores -3 in the field m_RenderingPath; 0 is used instead."), 1) << capture.Text();
    EXPECT_EQ(capture.Count("stores 5 in the field m_ActiveColorSpace; 1 is used instead."), 1) << capture.Text();
    // The second round takes the opposite ends: -1 goes up to 0 and 9 goes down to 2.
    m_Player->m_ActiveColorSpace = -1;
    m_Player->m_RenderingPath = 9;
    m_Player->CheckConsistency();
    EXPECT_EQ(m_Player->m_ActiveColorSpace, 0);
    EXPECT_EQ(m_Player->m_RenderingPath, 2);
}

TEST_F(PlayerSettingsTest, TheEffectiveColorSpaceNeedsLinearRendering)
{
    m_Player->m_ActiveColorSpace = 1;
    // The record asks for linear rendering, but without sRGB read and write support the answer is
    // 0. The stored field is left as it is, which is why the same record gives 1 once the
    // capability is set.
    EXPECT_EQ(m_Player->GetEffectiveColorSpace(), 0);
    GetGraphicsCaps().hasSRGBReadWrite = true;
    EXPECT_EQ(m_Player->GetEffectiveColorSpace(), 1);
    EXPECT_EQ(GetActiveColorSpace(), 1);
    // The capability is looked at on every call, so the answer and the global accessor follow the
    // change at once and nothing has to be refreshed.
    GetGraphicsCaps().hasSRGBReadWrite = false;
    EXPECT_EQ(m_Player->GetEffectiveColorSpace(), 0);
    EXPECT_EQ(GetActiveColorSpace(), 0);
}

TEST_F(PlayerSettingsTest, AutoRotationIsAskedPerOrientation)
{
    // Just these two are cleared; the other two orientations keep their default, which allows
    // rotation.
    m_Player->allowedAutorotateToPortrait = false;
    m_Player->allowedAutorotateToLandscapeLeft = false;
    EXPECT_FALSE(m_Player->GetAutoRotationAllowed(PlayerSettings::kPortrait));
    EXPECT_TRUE(m_Player->GetAutoRotationAllowed(PlayerSettings::kPortraitUpsideDown));
    EXPECT_TRUE(m_Player->GetAutoRotationAllowed(PlayerSettings::kLandscapeRight));
    EXPECT_FALSE(m_Player->GetAutoRotationAllowed(PlayerSettings::kLandscapeLeft));
    for (int orientation : {4, 5, -1})
    {
        // A new capture for each value makes sure that the message found was logged for this value
        // and not for the one before.
        LogCapture capture;
        EXPECT_FALSE(m_Player->GetAutoRotationAllowed(orientation));
        EXPECT_TRUE(capture.Contains("orientation out of range")) << orientation;
    }
}

TEST_F(PlayerSettingsTest, LoadingWithAGraphicsDeviceSetsTheDefaultCursor)
{
    ReadObject(*m_Player, StoredPlayer(0));
    // An object created from code does not touch the cursor. This also shows that reading the
    // record alone has not set it.
    m_Player->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_EQ(DefaultCursor(), kNoDefaultCursor);
    m_Player->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(DefaultCursor(), "42 at 4,5");
    // Cleared in between, so the same text below proves a new request and not the one left from
    // the disk load.
    ClearDefaultCursor();
    m_Player->AwakeAfterLoad(kDidLoadThreaded);
    EXPECT_EQ(DefaultCursor(), "42 at 4,5");
    ClearDefaultCursor();
    // Without a device the awake skips the cursor, even after a load from disk.
    SetHasDevice(false);
    m_Player->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(DefaultCursor(), kNoDefaultCursor);
}

TEST_F(PlayerSettingsTest, ClassCallbacksRenameOldFieldsAndSetTheCursor)
{
    // Other suites may have shut the persistent store down, which empties the renaming tables.
    Object::CallInitializeClassCallbacks();
    EXPECT_TRUE(IsFieldRenaming("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb"));
    EXPECT_TRUE(IsFieldRenaming("PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb"));
    // The class callback sets the cursor even without a device, unlike AwakeAfterLoad. The
    // untouched record gives texture 0 at 0,0, which differs from the cleared state and so proves
    // that the call was made.
    SetHasDevice(false);
    Object::CallPostInitializeClassCallbacks();
    EXPECT_EQ(DefaultCursor(), "0 at 0,0");
}

// Collects the references a remap walk offers and moves each by 100.
class ShiftingFunctor : public GenerateIDFunctor
{
public:
    // Notes the reference it is offered and returns a new ID, which the walk stores in its place.
    int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags) override
    {
        visited.push_back(instanceID);
        return instanceID + 100;
    }
    std::vector<int32_t> visited;
};

TEST_F(PlayerSettingsTest, RemappingVisitsOnlyTheCursorTexture)
{
    m_Player->defaultCursor.SetInstanceID(42);
    ShiftingFunctor functor;
    RemapPPtrTransfer transfer(kNoTransferOptions, true);
    transfer.SetGenerateIDFunctor(&functor);
    m_Player->TransferRemapPPtr(transfer);
    // Exactly one visit, so no other field of the record takes part in the remapping as a
    // reference.
    EXPECT_EQ(functor.visited, std::vector<int32_t>{42});
    // The returned ID has been written back into the field: 42 + 100 = 142.
    EXPECT_EQ(m_Player->defaultCursor.GetInstanceID(), 142);
}

TEST_F(PlayerSettingsTest, TypeTreeNamesTheCursorAndTheAspectRatios)
{
    TypeTree tree;
    BuildObjectTypeTree(*m_Player, tree);
    EXPECT_EQ(tree.m_Type, "PlayerSettings");
    EXPECT_EQ(tree.m_Version, 2);
    // A failure has to end the test here, because the lines below follow the cursor hotspot and
    // aspect ratio nodes without a null check.
    ASSERT_TRUE(HasTypes(tree, {{"defaultCursor", "PPtr<Texture2D>"},
                                {"cursorHotspot", "Vector2f"},
                                {"m_SupportedAspectRatios", "AspectRatios"},
                                {"wiiLoadingScreenBackground", "ColorRGBA"},
                                {"wiiLoadingScreenRect", "Rectf"}}));
    // The mask leaves this one bit, so other flags on the node may change without breaking the
    // test.
    EXPECT_EQ(TypeTree::FindByPath(tree, "cursorHotspot")->m_MetaFlags & 0x200000u, 0x200000u);
    const TypeTree* ratios = TypeTree::FindByPath(tree, "m_SupportedAspectRatios");
    // The count is asserted first because front and back of an empty list are undefined.
    ASSERT_EQ(ratios->m_Children.size(), 5u);
    // The nodes are named by the text that goes into the type tree, not by the C++ members: the
    // last one is "Others" although the member is called others. Stored data is matched by such
    // names, so renaming one affects old records.
    EXPECT_EQ(ratios->m_Children.front().m_Name, "4:3");
    EXPECT_EQ(ratios->m_Children.back().m_Name, "Others");
    EXPECT_NE(TypeTree::FindByPath(tree, "Override IPod Music"), nullptr);
    // The audio start-up takes the session category from this stored flag.
    const TypeTree* const recording = TypeTree::FindByPath(tree, "Prepare IOS For Recording");
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->m_Type, "bool");
}
}
