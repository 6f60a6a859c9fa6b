/*
 * Calls the lightmap entries of the level load services on real engine objects. Each object is
 * made by MakeObject and held by an owning pointer that destroys it the engine's way, and the
 * services are reset before each test so that the built-in entries answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/Misc/LevelLoadServices.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Textures/LightmapSettings.h"

namespace
{
struct ObjectDeleter
{
    // Objects from Object::Produce are given back through this call and not by a plain delete.
    void operator()(Object* object) const { DestroyAndDeleteObject(object); }
};
template<class T>
using OwnedObject = std::unique_ptr<T, ObjectDeleter>;

template<class T>
OwnedObject<T> MakeObject()
{
    // The cast is unchecked; it holds because the object is produced from T's own class ID.
    OwnedObject<T> object(static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    object->Reset();
    return object;
}

// The level loader's built-in lightmap entries, on real lightmap settings.
class AppLevelLoadServicesTest : public testing::Test
{
protected:
    void SetUp() override { ResetLevelLoadServices(); }

    static OwnedObject<LightmapSettings> MakeSettings(int lightmapCount, int mode)
    {
        OwnedObject<LightmapSettings> settings = MakeObject<LightmapSettings>();
        // The lightmaps are default-made, as the tests look only at their number.
        const std::vector<LightmapData> lightmaps(static_cast<size_t>(lightmapCount));
        settings->SetLightmaps(lightmaps.data(), lightmapCount);
        settings->SetLightmapsMode(mode);
        return settings;
    }

    const LevelLoadServices& m_Services = GetLevelLoadServices();
};

TEST_F(AppLevelLoadServicesTest, TheLightmapEntriesReadAndAppendTheLevelsLightmapSettings)
{
    const OwnedObject<LightmapSettings> current = MakeSettings(2, 1);
    const OwnedObject<LightmapSettings> loaded = MakeSettings(3, 2);
    EXPECT_EQ(m_Services.getLightmapCount(*current), 2);
    EXPECT_EQ(m_Services.getLightmapsMode(*current), 1);
    EXPECT_EQ(m_Services.getLightmapsMode(*loaded), 2);

    // The 3 loaded lightmaps join the 2 present to make 5. The source keeps its 3, and the target
    // keeps its own mode 1 rather than taking over mode 2.
    m_Services.appendLightmaps(*current, *loaded);
    EXPECT_EQ(m_Services.getLightmapCount(*current), 5);
    EXPECT_EQ(m_Services.getLightmapCount(*loaded), 3);
    EXPECT_EQ(m_Services.getLightmapsMode(*current), 1);
}

TEST_F(AppLevelLoadServicesTest, AnObjectThatIsNoLightmapSettingsAnswersAsSettingsWithoutLightmaps)
{
    const OwnedObject<LightmapSettings> settings = MakeSettings(2, 1);
    const OwnedObject<Tamso::GameObject> other = MakeObject<Tamso::GameObject>();
    EXPECT_EQ(m_Services.getLightmapCount(*other), 0);
    EXPECT_EQ(m_Services.getLightmapsMode(*other), 0);
    // Tried in both directions: a game object has no lightmaps to give and cannot take any, so the
    // settings stay at 2.
    m_Services.appendLightmaps(*settings, *other);
    m_Services.appendLightmaps(*other, *settings);
    EXPECT_EQ(m_Services.getLightmapCount(*settings), 2);
}
}
