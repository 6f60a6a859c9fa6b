/*
 * Checks how a reverb zone turns a preset and its own fields into the properties it gives the
 * audio kit. Tests set values on a zone and compare its getters with what Sent reads back from its
 * reverb object, since the two may differ on purpose: a table preset sends its row, any other
 * preset sends the fields. Further tests cover the distance limits, the stored form, loading, and
 * what becomes of the reverb object when the zone is disabled or the audio system restarts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioSceneFixture.h"
#include "Platform/AudioKit/Reverb.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/ReverbPresets.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
class AudioReverbZoneTest : public AudioSceneTest
{
protected:
    // Each call makes a game object of its own, so one test can hold two zones, as the loading
    // test does.
    AudioReverbZone& MakeZone(const Vector3f& position = Vector3f::zero)
    {
        return Add<AudioReverbZone>(MakeGameObject("Hall", position));
    }
    // Reads from the kit's reverb object and not from the zone's fields. The zone must already
    // have that object, because the pointer is used directly; a failed read is reported but does
    // not stop the test.
    static AudioKit::ReverbProperties Sent(const AudioReverbZone& zone)
    {
        AudioKit::ReverbProperties properties;
        EXPECT_EQ(zone.GetReverbObject()->GetProperties(&properties), AudioKit::kResultOK);
        return properties;
    }
};
}

TEST_F(AudioReverbZoneTest, ANewZoneHoldsPresetOneAndSendsItWithItsPlace)
{
    AudioReverbZone& zone = MakeZone(Vector3f(1.0F, 2.0F, 3.0F));
    EXPECT_EQ(zone.GetReverbPreset(), 1);
    // No setter has been called yet, so these values come from creation alone.
    EXPECT_EQ(zone.GetRoom(), -1000);
    EXPECT_EQ(zone.GetRoomHF(), -100);
    EXPECT_FLOAT_EQ(zone.GetDecayTime(), 1.49F);
    EXPECT_EQ(zone.GetReflections(), -2602);
    EXPECT_FLOAT_EQ(zone.GetReflectionsDelay(), 0.007F);
    EXPECT_EQ(zone.GetReverb(), 200);
    EXPECT_FLOAT_EQ(zone.GetReverbDelay(), 0.011F);
    EXPECT_EQ(zone.GetDensity(), 100.0F);
    EXPECT_EQ(zone.GetMinDistance(), 10.0F);
    EXPECT_EQ(zone.GetMaxDistance(), 15.0F);

    ASSERT_NE(zone.GetReverbObject(), nullptr);
    AudioKit::Vector position{};
    float minimum = 0.0F;
    float maximum = 0.0F;
    zone.GetReverbObject()->Get3DAttributes(&position, &minimum, &maximum);
    EXPECT_EQ(position.y, 2.0F);
    EXPECT_EQ(minimum, 10.0F);
    EXPECT_EQ(maximum, 15.0F);
    EXPECT_EQ(Sent(zone).flags, 0x3fU);
}

TEST_F(AudioReverbZoneTest, TheTableHoldsTheBuiltInRooms)
{
    // One expected table entry. The preset number is added to each message, so a failure names its
    // row.
    struct Row
    {
        int preset;
        int environment;
        int room;
        int roomHF;
        float decayTime;
        int reverb;
        float modulationDepth;
        float diffusion;
        unsigned int flags;
    };
    // Flags differ by row: 0x33f is 0x3f with 0x300 added, and 0x1f is 0x3f without 0x20. Row 23
    // is the one here with a modulation depth other than zero.
    for (const Row row : {Row{0, -1, -10000, -10000, 1.0F, 200, 0.0F, 0.0F, 0x33f}, Row{9, 8, -1000, 0, 2.91F, -302, 0.0F, 100.0F, 0x1f},
                          Row{23, 22, -1000, -4000, 1.49F, 1700, 0.348F, 100.0F, 0x3f},
                          Row{26, 25, -1000, -151, 7.56F, 774, 0.0F, 100.0F, 0x1f}})
    {
        const AudioKit::ReverbProperties& properties = GetReverbPresetProperties(static_cast<AudioReverbPreset>(row.preset));
        EXPECT_EQ(properties.environment, row.environment) << row.preset;
        EXPECT_EQ(properties.room, row.room) << row.preset;
        EXPECT_EQ(properties.roomHF, row.roomHF) << row.preset;
        EXPECT_FLOAT_EQ(properties.decayTime, row.decayTime) << row.preset;
        EXPECT_EQ(properties.reverb, row.reverb) << row.preset;
        EXPECT_FLOAT_EQ(properties.modulationDepth, row.modulationDepth) << row.preset;
        EXPECT_EQ(properties.diffusion, row.diffusion) << row.preset;
        EXPECT_EQ(properties.flags, row.flags) << row.preset;
    }
    for (int preset = 0; preset < kReverbPresetCount; ++preset)
    {
        const AudioKit::ReverbProperties& properties = GetReverbPresetProperties(static_cast<AudioReverbPreset>(preset));
        // Environments run one behind the preset number: -1 for preset 0, 25 for preset 26. The
        // four values below are the same in every row.
        EXPECT_EQ(properties.environment, preset - 1);
        EXPECT_EQ(properties.roomLF, 0);
        EXPECT_EQ(properties.decayLFRatio, 1.0F);
        EXPECT_EQ(properties.hfReference, 5000.0F);
        EXPECT_EQ(properties.lfReference, 250.0F);
    }
}

TEST_F(AudioReverbZoneTest, DistancesKeepTheMaximumAtLeastTheMinimum)
{
    AudioReverbZone& zone = MakeZone();
    // A new zone has a minimum of 10, so a maximum of 4 is raised to 10.
    zone.SetMaxDistance(4.0F);
    EXPECT_EQ(zone.GetMaxDistance(), 10.0F);
    // Negative distances become zero. This also prepares the next step: with the minimum still at
    // 10, a maximum of 2 would be raised.
    zone.SetMinDistance(-3.0F);
    EXPECT_EQ(zone.GetMinDistance(), 0.0F);
    zone.SetMaxDistance(2.0F);
    // The minimum wins: setting it to 6 pulls the maximum of 2 up with it.
    zone.SetMinDistance(6.0F);
    EXPECT_EQ(zone.GetMaxDistance(), 6.0F);
}

TEST_F(AudioReverbZoneTest, ATablePresetSendsItsRowAndAnyOtherSendsTheFields)
{
    AudioReverbZone& zone = MakeZone();
    zone.SetReverbPreset(kReverbPresetLivingroom);
    // The setter changes the field, but as long as a table preset is chosen the kit keeps getting
    // the row's room of -1000.
    zone.SetRoom(-500);
    EXPECT_EQ(zone.GetRoom(), -500);
    EXPECT_EQ(Sent(zone).room, -1000);
    EXPECT_EQ(Sent(zone).reverb, -1104);
    // The same preset again changes nothing.
    zone.SetReverbPreset(kReverbPresetLivingroom);
    // Had the row been copied again, the field would be back at -1000.
    EXPECT_EQ(zone.GetRoom(), -500);

    zone.SetReverbPreset(kReverbPresetUser);
    // The user preset keeps the fields as they are: the edited room of -500, and the reverb of
    // -1104 left by the living room row.
    EXPECT_EQ(zone.GetRoom(), -500);
    EXPECT_EQ(zone.GetReverb(), -1104);
    const AudioKit::ReverbProperties user = Sent(zone);
    EXPECT_EQ(user.room, -500);
    EXPECT_EQ(user.reverb, -1104);
    // Environment and flags match those of preset 0 in the table.
    EXPECT_EQ(user.environment, -1);
    EXPECT_EQ(user.flags, 0x33fU);
    EXPECT_EQ(user.modulationTime, 0.25F);

    // A negative preset is user-defined too, never a row before the table.
    zone.SetReverbPreset(static_cast<AudioReverbPreset>(-1));
    // The fields survive and are sent as with the user preset. Used as an index, -1 would read
    // outside the table.
    EXPECT_EQ(zone.GetRoom(), -500);
    EXPECT_EQ(Sent(zone).environment, -1);
    EXPECT_EQ(Sent(zone).room, -500);
}

TEST_F(AudioReverbZoneTest, SettersClampAndTheStoredFormKeepsTheTableOrder)
{
    AudioReverbZone& zone = MakeZone();
    // Under this preset the fields are what is sent, so the clamped decay time can be checked in
    // the kit as well.
    zone.SetReverbPreset(kReverbPresetUser);
    zone.SetDecayTime(50.0F);
    EXPECT_EQ(zone.GetDecayTime(), 20.0F);
    zone.SetReverbDelay(0.5F);
    EXPECT_FLOAT_EQ(zone.GetReverbDelay(), 0.1F);
    zone.SetRoom(500);
    EXPECT_EQ(zone.GetRoom(), 0);
    EXPECT_EQ(Sent(zone).decayTime, 20.0F);

    TypeTree tree;
    BuildObjectTypeTree(zone, tree);
    EXPECT_EQ(tree.m_Version, 1);
    const std::vector<std::string> names = ChildNames(tree);
    // The last 17 children are the zone's own fields. Comparing them as one list pins names and
    // order together, so a field that is renamed, moved or appended fails here.
    EXPECT_EQ(std::vector<std::string>(names.end() - 17, names.end()),
              (std::vector<std::string>{"m_MinDistance", "m_MaxDistance", "m_ReverbPreset", "m_Room", "m_RoomHF", "m_DecayTime",
                                        "m_DecayHFRatio", "m_Reflections", "m_ReflectionsDelay", "m_Reverb", "m_ReverbDelay",
                                        "m_HFReference", "m_RoomRolloffFactor", "m_Diffusion", "m_Density", "m_LFReference",
                                        "m_RoomLF"}));
    EXPECT_TRUE(HasTypes(tree, {{"m_ReverbPreset", "int"}, {"m_Room", "int"}, {"m_DecayTime", "float"}}));
}

TEST_F(AudioReverbZoneTest, LoadingAppliesThePresetSoTheRolloffFactorIsCleared)
{
    AudioReverbZone& zone = MakeZone();
    // The preset is chosen before the fields are set, so the factor of 5 and the room of -700 are
    // what gets written.
    zone.SetReverbPreset(kReverbPresetUser);
    zone.SetRoomRolloffFactor(5.0F);
    zone.SetRoom(-700);
    EXPECT_EQ(zone.GetRoomRolloffFactor(), 5.0F);
    const std::vector<uint8_t> bytes = WriteObject(zone);
    AudioReverbZone& copy = MakeZone();
    ReadObject(copy, bytes);
    // Reading only fills the fields, so the factor is still 5. The awake step applies the preset,
    // which clears the factor to 0 but leaves the room at -700.
    EXPECT_EQ(copy.GetRoomRolloffFactor(), 5.0F);
    copy.AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(copy.GetRoomRolloffFactor(), 0.0F);
    EXPECT_EQ(copy.GetRoom(), -700);
    EXPECT_EQ(Sent(copy).room, -700);
}

TEST_F(AudioReverbZoneTest, DisablingDeactivatesTheReverbAndEnablingReusesIt)
{
    AudioReverbZone& zone = MakeZone();
    // Kept for comparison: disabling and enabling must both leave the zone with this same object.
    AudioKit::Reverb* const reverb = zone.GetReverbObject();
    ASSERT_NE(reverb, nullptr);
    bool active = false;
    reverb->GetActive(&active);
    EXPECT_TRUE(active);

    zone.SetEnabled(false);
    EXPECT_EQ(zone.GetReverbObject(), reverb);
    reverb->GetActive(&active);
    EXPECT_FALSE(active);
    // Not listed: the manager's frame does not move it.
    zone.GetGameObject()->GetTransform()->SetPosition(Vector3f(7.0F, 0.0F, 0.0F));
    // The transform is at 7, but a disabled zone is passed over, so the reverb stays at the 0
    // where it was made.
    m_Audio.Mix(0.02);
    AudioKit::Vector position{};
    float minimum = 0.0F;
    float maximum = 0.0F;
    reverb->Get3DAttributes(&position, &minimum, &maximum);
    EXPECT_EQ(position.x, 0.0F);

    zone.SetEnabled(true);
    EXPECT_EQ(zone.GetReverbObject(), reverb);
    reverb->GetActive(&active);
    EXPECT_TRUE(active);
    reverb->Get3DAttributes(&position, &minimum, &maximum);
    // No frame has run since the zone was enabled, so enabling itself must have sent the new
    // position.
    EXPECT_EQ(position.x, 7.0F);

    zone.GetGameObject()->GetTransform()->SetPosition(Vector3f(9.0F, 0.0F, 0.0F));
    // Once enabled, the zone follows its transform again with the next frame, from 7 to 9.
    m_Audio.Mix(0.02);
    reverb->Get3DAttributes(&position, &minimum, &maximum);
    EXPECT_EQ(position.x, 9.0F);
}

TEST_F(AudioReverbZoneTest, AnAudioRestartGivesListedZonesAFreshReverb)
{
    AudioReverbZone& zone = MakeZone();
    // Hangar's decay time of 10.05 differs from the 1.49 of a new zone, so the last check shows
    // that the chosen preset reached the new reverb.
    zone.SetReverbPreset(kReverbPresetHangar);
    m_Audio.Manager().ReloadAudioSystem();
    // The reverb is fetched again after the restart; a pointer taken before it must not be used.
    ASSERT_NE(zone.GetReverbObject(), nullptr);
    EXPECT_FLOAT_EQ(Sent(zone).decayTime, 10.05F);
}
