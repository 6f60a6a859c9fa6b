#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/EngineString.h"

// The advertising clients of the game (two interstitial networks, a banner network and the
// platform's own interstitial) without a network: an advertisement asked for is loaded after a
// set time, one shown closes by itself after a set time. Each client's events are messages for
// the game object it was given, handed to the service's sink as they happen. Main thread only.
namespace AdKit
{
typedef LabelledString<kMemNetwork> AdString;

// A message for the named game object, with a text argument or none.
struct AdEvent
{
    AdString receiver;
    AdString message;
    AdString argument;
    bool hasArgument = false;
};

// A failed advertisement: the domain the code belongs to, the code and a text for people.
struct AdError
{
    AdString domain;
    int code = 0;
    AdString description;
};

struct AdServiceDef
{
    // Seconds from a request to a loaded advertisement.
    double loadSeconds = 1.0;
    // Seconds a shown advertisement stays on screen.
    double showSeconds = 3.0;
    // Set: every banner load fails with it.
    std::optional<AdError> bannerError;
    // Set: every load of the platform's interstitial fails with it.
    std::optional<AdError> interstitialError;
    // Seconds a loaded platform interstitial that is not shown stays loaded; 0 for ever.
    double interstitialLifetimeSeconds = 0.0;
    // Whether a banner's action leaves the application (for a browser) instead of covering it.
    bool bannerActionLeavesApplication = false;
};

// The clients' clock and schedule: work asked for runs in the first Update at or after its due
// time, in due order, in the order asked for among equal times.
class AdService
{
public:
    typedef std::function<void()> Task;
    typedef void (*EventSink)(const AdEvent& event);
    typedef uint32_t TaskId;

    AdService(const AdServiceDef& def, EventSink sink);
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    const AdServiceDef& GetDef() const { return m_Def; }
    // Requests made from now on follow the new times and errors.
    void SetDef(const AdServiceDef& def) { m_Def = def; }
    // The time of the last Update.
    double Now() const { return m_Now; }
    // Moves the clock to now (never backwards) and runs the work due by then, also work that
    // comes due by tasks run here.
    void Update(double now);

    TaskId Schedule(double delay, Task task);
    // Work not yet run is dropped; an unknown id is ignored.
    void Cancel(TaskId id);
    int GetPendingCount() const { return static_cast<int>(m_Tasks.size()); }

    // Hands the event to the sink; without a receiver it goes nowhere.
    void Send(std::string_view receiver, std::string_view message);
    void Send(std::string_view receiver, std::string_view message, std::string_view argument);

private:
    struct ScheduledTask
    {
        double due;
        TaskId id;
        Task task;
    };

    AdServiceDef m_Def;
    EventSink m_Sink;
    double m_Now = 0.0;
    TaskId m_NextId = 1;
    std::vector<ScheduledTask, stl_allocator<ScheduledTask, kMemNetwork>> m_Tasks;
};
}
