/*
 * Stands in for the application's engine services during a test, recording the calls made to it
 * and answering questions from plain fields that the test sets beforehand. Constructing one
 * installs it through SetAppEngineServices and destroying it puts the earlier services back, so
 * nested instances must go in reverse order of creation.
 */
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/Display/AppEngineServices.h"

// Services that record what the display code asks of the player; installed while it lives.
class FakeAppServices : public AppEngineServices
{
public:
    FakeAppServices() : m_Previous(SetAppEngineServices(this)) {}
    ~FakeAppServices() override { SetAppEngineServices(m_Previous); }

    // Without hasQuality the caller's own default comes back, so a test can tell an unset quality
    // level from one of zero.
    int GetQualityAntiAliasing(int defaultLevel) override { return hasQuality ? antiAliasing : defaultLevel; }
    bool Use32BitDisplayBuffer() override { return use32bit; }
    bool Use24BitDepthBuffer() override { return use24bit; }
    // The minor version is ignored: with systemMajor at 7, a question about 7.1 is answered true
    // and one about 8.0 false.
    bool SystemVersionAtLeast(int major, int) override { return major <= systemMajor; }
    bool IsEngineStarted() override { return engineStarted; }
    void PlayerStep() override { ++playerSteps; }
    void RecreateDisplayList(Screen* const* screens, int count) override
    {
        // The pointer array is copied, so the record stays readable after the caller's array is
        // gone; the screens themselves are not owned.
        displayLists.push_back(std::vector<Screen*>(screens, screens + count));
    }
    void RaiseDisplaysUpdatedEvent() override { ++displaysUpdated; }
    void ResetCamerasTargetingBuffers(RenderSurfaceHandle color, RenderSurfaceHandle depth) override
    {
        resetColor = color;
        resetDepth = depth;
        ++cameraResets;
    }
    void OnForcedOrientation(int orientation) override { forcedOrientations.push_back(orientation); }
    bool HasInfoKey(const char* key) override { return info.count(key) != 0; }
    EngineString GetInfoString(const char* key) override
    {
        // Looking before indexing keeps a read of an absent key from adding it to the map.
        return info.count(key) != 0 ? EngineString(info[key].c_str()) : EngineString();
    }
    bool GetInfoBool(const char* key) override { return info[key] == "YES"; }
    bool InfoArrayContains(const char* key, const char* value) override
    {
        return infoArrays[key].count(value) != 0;
    }
    int GetInfoArrayCount(const char* key) override { return static_cast<int>(infoArrays[key].size()); }
    void PostNotification(const char* name, const void*) override { notifications.push_back(name); }
    RenderPluginDelegate* GetRenderDelegate() override { return renderDelegate; }

    RenderPluginDelegate* renderDelegate = nullptr;
    bool hasQuality = false;
    int antiAliasing = 0;
    bool use32bit = true;
    bool use24bit = true;
    int systemMajor = 7;
    bool engineStarted = false;
    int playerSteps = 0;
    int displaysUpdated = 0;
    int cameraResets = 0;
    RenderSurfaceHandle resetColor, resetDepth;
    std::vector<std::vector<Screen*>> displayLists;
    std::vector<int> forcedOrientations;
    std::vector<std::string> notifications;
    std::map<std::string, std::string> info;
    std::map<std::string, std::set<std::string>> infoArrays;

private:
    // Declared last, so the constructor installs this object after the fields above have their
    // initial values.
    AppEngineServices* m_Previous;
};
