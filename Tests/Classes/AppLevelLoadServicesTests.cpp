#include <gtest/gtest.h>

#include <vector>

#include "Classes/AppLevelLoadServices.h"
#include "Runtime/GfxDevice/LightmapSettings.h"
#include "Runtime/Misc/LevelLoadServices.h"
#include "Runtime/Scene/GameObject.h"

namespace
{
// The level loader's lightmap entries as the application installs them, on real lightmap settings.
class AppLevelLoadServicesTest : public testing::Test
{
protected:
    void SetUp() override { InstallApplicationLevelLoadServices(); }
    void TearDown() override
    {
        ResetLevelLoadServices();
        for (Object* object : m_Objects)
            DestroyAndDeleteObject(object);
    }

    template<class T>
    T* Make()
    {
        T* const object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        object->Reset();
        m_Objects.push_back(object);
        return object;
    }
    LightmapSettings* MakeSettings(int lightmapCount, int mode)
    {
        LightmapSettings* const settings = Make<LightmapSettings>();
        const std::vector<LightmapData> lightmaps(static_cast<size_t>(lightmapCount));
        settings->SetLightmaps(lightmaps.data(), lightmapCount);
        settings->SetLightmapsMode(mode);
        return settings;
    }

    const LevelLoadServices& m_Services = GetLevelLoadServices();

private:
    std::vector<Object*> m_Objects;
};

TEST_F(AppLevelLoadServicesTest, TheLightmapEntriesReadAndAppendTheLevelsLightmapSettings)
{
    LightmapSettings* const current = MakeSettings(2, 1);
    LightmapSettings* const loaded = MakeSettings(3, 2);
    EXPECT_EQ(m_Services.getLightmapCount(*current), 2);
    EXPECT_EQ(m_Services.getLightmapsMode(*current), 1);
    EXPECT_EQ(m_Services.getLightmapsMode(*loaded), 2);

    m_Services.appendLightmaps(*current, *loaded);
    EXPECT_EQ(m_Services.getLightmapCount(*current), 5);
    EXPECT_EQ(m_Services.getLightmapCount(*loaded), 3);
    EXPECT_EQ(m_Services.getLightmapsMode(*current), 1);
}

TEST_F(AppLevelLoadServicesTest, AnObjectThatIsNoLightmapSettingsAnswersAsSettingsWithoutLightmaps)
{
    LightmapSettings* const settings = MakeSettings(2, 1);
    Tamso::GameObject* const other = Make<Tamso::GameObject>();
    EXPECT_EQ(m_Services.getLightmapCount(*other), 0);
    EXPECT_EQ(m_Services.getLightmapsMode(*other), 0);
    m_Services.appendLightmaps(*settings, *other);
    m_Services.appendLightmaps(*other, *settings);
    EXPECT_EQ(m_Services.getLightmapCount(*settings), 2);
}
}
