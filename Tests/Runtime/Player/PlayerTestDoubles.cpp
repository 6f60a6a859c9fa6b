/*
 * Replaces the graphics device, the screen manager, the application-layer services and the
 * player-loop hooks with versions that append their call names to one log, so a test can check the
 * order in which the player drives them. One holder owns the replacements: installing builds it
 * and publishes its parts, and uninstalling takes them out of use before destroying it, so an
 * uninstall needs an install before it. What the device answers comes from a shared set of
 * function pointers that a test may change at any time. Script entries are merged into the log
 * whenever it is read or added to.
 */
#include "PlayerTestDoubles.h"

#include <memory>

#include "LogCapture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/RecordingGLES2.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Loading/Services/ApplicationLayerServices.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// The lambda captures nothing, so the name has to be something like a literal; a local variable
// would not compile.
#define RECORD(name) [] { Record(name); }

std::string WithBool(const char* name, bool value)
{
    return std::string(name) + (value ? "(true)" : "(false)");
}

RecordingDeviceState s_DeviceState;

// The null test comes first, so an unset query counts as true and is not called.
bool Answer(bool (*query)())
{
    return query == nullptr || query();
}

// Outside a frame, ready and valid unless the state says otherwise; the frame operations record
// their names.
class RecordingDevice : public GfxDeviceGLES20
{
public:
    // The state is looked up on each call, so a test can change an answer between two frames
    // without installing the device again.
    bool IsValidState() override { return Answer(s_DeviceState.isValidState); }
    bool IsReadyToRender() const override { return Answer(s_DeviceState.isReadyToRender); }
    bool HandleInvalidState() override { return Answer(s_DeviceState.handleInvalidState); }
    void BeginFrame() override { Record("gfx.BeginFrame"); }
    void EndFrame() override { Record("gfx.EndFrame"); }
    void PresentFrame() override { Record("gfx.PresentFrame"); }
    void ResetFrameStats() override { Record("gfx.ResetFrameStats"); }
    void FinishRendering() override { Record("gfx.FinishRendering"); }
    void InvalidateState() override { Record("gfx.InvalidateState"); }
};

class RecordingScreenManager : public ScreenManager
{
public:
    void ApplyRequestedResolution() override { Record("screen.ApplyRequestedResolution"); }
    int GetWidth() const override { return 100; }
    int GetHeight() const override { return 100; }
    void SetCursorInsideWindow(bool inside) override { Record(WithBool("screen.SetCursorInsideWindow", inside)); }
    void SetIsFocused(bool focused) override { Record(WithBool("screen.SetIsFocused", focused)); }
    void SetShowCursor(bool show) override { Record(WithBool("screen.SetShowCursor", show)); }
    void SetLockCursor(bool lock) override { Record(WithBool("screen.SetLockCursor", lock)); }
};

class RecordingApplicationServices : public ApplicationLayerServices
{
public:
    void FirePendingAppEvents() override { Record("FirePendingAppEvents"); }
    void DrainSendMessageQueue() override { Record("DrainSendMessageQueue"); }
    void DeliverGameCenterCallback() override { Record("DeliverGameCenterCallback"); }
    void HideKeyboard() override { Record("HideKeyboard"); }
    void ResetTouchesAndSensors() override { Record("ResetTouchesAndSensors"); }
    void SendHardwareStatistics() override { Record("SendHardwareStatistics"); }
    void ReleaseHardwareStatistics() override { Record("ReleaseHardwareStatistics"); }
    void ApplyTargetFrameRate(int rate) override { Record("ApplyTargetFrameRate(" + std::to_string(rate) + ")"); }
};

struct Recorders
{
    // Members are initialised in declaration order before this body runs, so the GL recording
    // exists and the previous device is noted by the time the new device is constructed.
    Recorders()
    {
        // Lives to the end of the constructor, so it spans just the creation of the device.
        LogCapture quiet;
        device = TAMSO_NEW(RecordingDevice, kMemGfxDevice)();
    }
    // A destructor's body runs before its members are destroyed, so the device goes away while the
    // GL recording still exists.
    ~Recorders() { TAMSO_DELETE(device, kMemGfxDevice); }

    RecordingGLES2 gl;
    GfxDevice* const previousDevice = GetUncheckedGfxDevice();
    RecordingDevice* device = nullptr;
    RecordingScreenManager screen;
    RecordingApplicationServices application;
};

std::unique_ptr<Recorders> s_Recorders;
std::vector<std::string> (*s_ScriptEntries)() = nullptr;

std::vector<std::string>& CallLog()
{
    static std::vector<std::string> calls;
    return calls;
}

// Appends to CallLog directly: going through RecordedCalls would call this function again without
// end.
void TakeScriptEntries()
{
    if (s_ScriptEntries == nullptr)
        return;
    for (std::string& entry : s_ScriptEntries())
        CallLog().push_back(std::move(entry));
}
}

// Reading has a side effect, as waiting script entries are added first. The reference is to the
// live log, so a caller can clear it and sees later calls in it.
std::vector<std::string>& RecordedCalls()
{
    TakeScriptEntries();
    return CallLog();
}

void Record(const std::string& call)
{
    // Going through RecordedCalls puts earlier script entries in front: a script entry "A"
    // followed by a BeginFrame call gives "A", "gfx.BeginFrame".
    RecordedCalls().push_back(call);
}

// The source is asked at each record and each read, so it must hand over an entry once only or the
// entry would be logged repeatedly.
void SetScriptEntrySource(std::vector<std::string> (*takeEntries)())
{
    s_ScriptEntries = takeEntries;
}

RecordingDeviceState& GetRecordingDeviceState()
{
    return s_DeviceState;
}

void InstallRecordingSubsystems()
{
    // Drops the answers a former test set, so the device starts out ready and valid.
    s_DeviceState = {};
    s_Recorders = std::make_unique<Recorders>();
    SetGfxDevice(s_Recorders->device);
    Seams::Set<ScreenManager>(&s_Recorders->screen);
    Seams::Set<ApplicationLayerServices>(&s_Recorders->application);

    // The whole table is assigned, so a hook not listed gets its default value. Designated
    // initialisers must keep the order in which the fields are declared.
    GetPlayerLoopHooks() = {
        .animatorFixedPass2 = RECORD("animatorFixedPass2"), .animatorUpdatePass2 = RECORD("animatorUpdatePass2"),
        .animatorUpdatePass1 = RECORD("animatorUpdatePass1"), .animatorFixedPass1 = RECORD("animatorFixedPass1"),
        .physicsFixedUpdate = RECORD("physicsFixedUpdate"), .physicsInterpolate = RECORD("physicsInterpolate"),
        .physicsSimulatePaused = RECORD("physicsSimulatePaused"), .clothUpdate = RECORD("clothUpdate"),
        .physicsResetInterpolations = RECORD("physicsResetInterpolations"),
        .physics2DInterpolate = RECORD("physics2DInterpolate"), .physics2DFixedUpdate = RECORD("physics2DFixedUpdate"),
        .physics2DResetInterpolations = RECORD("physics2DResetInterpolations"),
        .navMeshUpdate = RECORD("navMeshUpdate"), .legacyAnimationUpdateAlt = RECORD("legacyAnimationUpdateAlt"),
        .legacyAnimationUpdate = RECORD("legacyAnimationUpdate")};
    // Drops anything recorded during installation, waiting script entries included, so a test
    // starts with an empty log.
    RecordedCalls().clear();
}

void UninstallRecordingSubsystems()
{
    // The seams and the device pointer are changed before the holder is reset, because they point
    // at objects it owns; previousDevice is also stored there.
    Seams::Set<ApplicationLayerServices>(nullptr);
    Seams::Set<ScreenManager>(nullptr);
    SetGfxDevice(s_Recorders->previousDevice);
    s_Recorders.reset();
    GetPlayerLoopHooks() = {};
    // Comes last, so that calls recorded during the teardown are dropped too.
    RecordedCalls().clear();
}

// The slot's old content is read in the initialiser list, before the body overwrites it. The
// manager is not owned and must outlive this object.
ScopedManagerSlot::ScopedManagerSlot(int slot, Object* manager) : m_Slot(slot), m_Previous(GetManagerPtrFromContext(slot))
{
    SetManagerPtrInContext(slot, manager);
}

// Restoring works for nested holders of one slot as long as they are destroyed in reverse order,
// as locals and members are.
ScopedManagerSlot::~ScopedManagerSlot()
{
    SetManagerPtrInContext(m_Slot, m_Previous);
}

#undef RECORD
