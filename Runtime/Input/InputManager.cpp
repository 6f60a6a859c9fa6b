/*
 * Turns key, mouse and joystick state into named axis values and answers queries about keys and
 * buttons. The setters record raw state, then ProcessJoystickAxes merges the joystick rows and
 * updates the axes from that state. EndFrame drops the per-frame part, so it has to run after the
 * axes were updated and the frame's queries were made. Several axes may share a name, and queries
 * by name combine them. The axis list starts with built-in defaults and is serialized with key
 * names in place of key codes.
 */
#include "Runtime/Input/InputManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/GameClock.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Seam.h"

// constinit gives the slot its value before any dynamic initialization, so the listing object
// below can refer to it whatever the order of static constructors.
template<> constinit Seam<IGUIModalWindow> Seams::Slot<IGUIModalWindow>{"IGUIModalWindow", SeamNeed::kRequired};

namespace
{
const SeamListing s_ModalWindowListing{Seams::Slot<IGUIModalWindow>};

// Without a clock the step is 0: key axes then neither ramp nor fall back, though snapping to zero
// still works.
float GetInputDeltaTime()
{
    IGameClock* const clock = Seams::Get<IGameClock>();
    return clock != nullptr ? clock->GetDeltaTime() : 0.0f;
}

// A key field is stored as its name: unknown codes are written as "", unknown names read as 0.
template<class TransferFunction>
void TransferKeyName(TransferFunction& transfer, int& key, const char* name)
{
    EngineString keyName;
    if (!transfer.IsReading())
        keyName = KeyToString(key);
    transfer.Transfer(keyName, name, kMetaFlagEditableSetting);
    transfer.Align();
    if (transfer.IsReading())
        key = StringToKey(keyName);
}

InputAxis MakeAxis(const char* name, int type)
{
    InputAxis axis;
    axis.m_Name = name;
    axis.type = type;
    return axis;
}

InputAxis TwoKeyAxis(const char* name, const char* positive, const char* negative, const char* altPositive,
                     const char* altNegative)
{
    InputAxis axis = MakeAxis(name, InputAxis::kKeyOrButton);
    axis.positiveButton = StringToKey(positive);
    axis.negativeButton = StringToKey(negative);
    axis.altPositiveButton = StringToKey(altPositive);
    axis.altNegativeButton = StringToKey(altNegative);
    axis.gravity = 3.0f;
    axis.sensitivity = 3.0f;
    axis.snap = true;
    return axis;
}

// With 1000 for both rates the axis acts as a switch: a 0.02 s step would add 20, which the clamp
// cuts to 1, and release brings it back to 0 in one step.
InputAxis ButtonAxis(const char* name, const char* positive, const char* altPositive)
{
    InputAxis axis = MakeAxis(name, InputAxis::kKeyOrButton);
    axis.positiveButton = StringToKey(positive);
    axis.altPositiveButton = StringToKey(altPositive);
    axis.gravity = 1000.0f;
    axis.sensitivity = 1000.0f;
    return axis;
}

InputAxis MouseAxis(const char* name, int mouseAxis)
{
    InputAxis axis = MakeAxis(name, InputAxis::kMouseMovement);
    axis.dead = 0.0f;
    axis.sensitivity = 0.1f;
    axis.axis = mouseAxis;
    return axis;
}

InputAxis JoystickAxis(const char* name, int joystickAxis)
{
    InputAxis axis = MakeAxis(name, InputAxis::kJoystickAxis);
    axis.dead = 0.19f;
    axis.sensitivity = 1.0f;
    axis.axis = joystickAxis;
    return axis;
}
}

void InputAxis::Update(const InputManager& input, float deltaTime)
{
    // The stored value is already inverted. It is turned back here because the key update builds
    // on the previous value and compares its sign with the pressed direction; the flip is applied
    // again at the end.
    if (invert)
        value = -value;
    switch (type)
    {
        case kKeyOrButton:
            UpdateKeyAxis(input, deltaTime);
            break;
        case kMouseMovement:
            rawValue = axis == 0 ? input.m_MouseDelta.x : axis == 1 ? input.m_MouseDelta.y : input.m_MouseDelta.z;
            value = rawValue * sensitivity;
            break;
        case kJoystickAxis:
            UpdateJoystickAxis(input);
            break;
        default:
            break;
    }
    if (invert)
    {
        value = -value;
        rawValue = -rawValue;
    }
}

// Moves value towards 1 or -1 over time, while rawValue jumps straight to 1, -1 or 0. With
// sensitivity 3 and steps of 0.02 s, value grows by 0.06 a step and reaches 1 on the 17th.
void InputAxis::UpdateKeyAxis(const InputManager& input, float deltaTime)
{
    const bool positive = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
    const bool negative = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);
    rawValue = 0.0f;
    // Opposite keys cancel out in rawValue only; value stays where it was, with no gravity
    // applied.
    if (positive && negative)
        return;
    if (positive)
    {
        // Snapping uses up this update: value becomes 0 now and starts to rise on the next one.
        if (snap && value < 0.0f)
            value = 0.0f;
        else
        {
            value += sensitivity * deltaTime;
            // Without snap, gravity helps while value is still on the opposite side. From -0.5
            // with both rates at 3 and a 0.02 s step, it goes to -0.44 and then to -0.38.
            if (value < 0.0f)
                value += gravity * deltaTime;
        }
        value = std::min(value, 1.0f);
        rawValue = 1.0f;
    }
    else if (negative)
    {
        if (snap && value > 0.0f)
            value = 0.0f;
        else
        {
            value -= sensitivity * deltaTime;
            if (value > 0.0f)
                value -= gravity * deltaTime;
        }
        value = std::max(value, -1.0f);
        rawValue = -1.0f;
    }
    else
        ApplyGravity(deltaTime);
}

void InputAxis::ApplyGravity(float deltaTime)
{
    if (gravity == 0.0f)
        return;
    if (value > 0.0f)
        value = std::max(value - gravity * deltaTime, 0.0f);
    else if (value < 0.0f)
        value = std::min(value + gravity * deltaTime, 0.0f);
}

// Scales the position, limits it to -1..1 and stretches what lies outside the dead zone, so that
// output starts from 0 at its edge instead of jumping. With dead 0.19 and sensitivity 1, a
// position of 0.595 gives (0.595 - 0.19) / 0.81 = 0.5. rawValue skips both scaling and dead zone.
void InputAxis::UpdateJoystickAxis(const InputManager& input)
{
    rawValue = input.GetJoystickPosition(joyNum, axis);
    const float scaled = rawValue * sensitivity;
    if (scaled > 1.0f)
        value = 1.0f;
    else if (scaled < -1.0f)
        value = -1.0f;
    else if (-dead < scaled && scaled < dead)
        value = 0.0f;
    else if (scaled > 0.0f)
        value = (scaled - dead) / (1.0f - dead);
    else
        value = -((-scaled - dead) / (1.0f - dead));
}

// The order of the calls is the order of the fields in the stream, so it must stay as it is for
// stored data to be read back. Align follows the strings and the pair of bools, whose sizes can
// leave the position unaligned.
template<class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    transfer.Transfer(m_Name, "m_Name");
    transfer.Align();
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Align();
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    transfer.Align();
    TransferKeyName(transfer, negativeButton, "negativeButton");
    TransferKeyName(transfer, positiveButton, "positiveButton");
    TransferKeyName(transfer, altNegativeButton, "altNegativeButton");
    TransferKeyName(transfer, altPositiveButton, "altPositiveButton");
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity", kMetaFlagEditableSetting);
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    transfer.Align();
    transfer.Transfer(type, "type", kMetaFlagEditableSetting);
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joyNum, "joyNum");
}

InputManager::InputManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    MakeDefault();
}

// Starts from neutral input, so that axis values and held keys from before do not carry over into
// the checked settings.
void InputManager::CheckConsistency()
{
    Super::CheckConsistency();
    ResetInput();
}

// MakeDefault appends to the list, so the axes must be cleared first or the defaults would appear
// twice.
void InputManager::Reset()
{
    Super::Reset();
    m_Axes.clear();
    m_CompositionString.clear();
    MakeDefault();
}

template<class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Axes, "m_Axes", kMetaFlagEditableSetting);
}

IMPLEMENT_OBJECT_SERIALIZE(InputManager)

float InputManager::GetAxis(std::string_view name) const
{
    float best = 0.0f;
    for (const InputAxis& axis : m_Axes)
        if (axis.m_Name == name && std::fabs(axis.GetValue()) > std::fabs(best))
            best = axis.GetValue();
    return best;
}

float InputManager::GetAxisRaw(std::string_view name) const
{
    float best = 0.0f;
    for (const InputAxis& axis : m_Axes)
        if (axis.m_Name == name && std::fabs(axis.GetValueRaw()) > std::fabs(best))
            best = axis.GetValueRaw();
    return best;
}

// Checks the four keys of every axis with this name. With keyAxesOnly, axes of the mouse and
// joystick types are skipped even if they have keys set.
bool InputManager::AnyAxisKeyIn(std::string_view name, const KeySet& keys, bool keyAxesOnly) const
{
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.m_Name != name || (keyAxesOnly && axis.type != InputAxis::kKeyOrButton))
            continue;
        for (const int key : {axis.positiveButton, axis.negativeButton, axis.altPositiveButton, axis.altNegativeButton})
            if (IsValidKey(key) && keys.test(static_cast<size_t>(key)))
                return true;
    }
    return false;
}

// Joining both sets mirrors GetKey: a key pressed and released within one frame still counts as
// held for that frame.
bool InputManager::GetButton(std::string_view name) const
{
    return AnyAxisKeyIn(name, m_HeldKeys | m_KeysDown, false);
}

bool InputManager::GetButtonDown(std::string_view name) const
{
    return AnyAxisKeyIn(name, m_KeysDown, true);
}

bool InputManager::GetButtonUp(std::string_view name) const
{
    return AnyAxisKeyIn(name, m_KeysUp, true);
}

// Records edges by comparing with the held state, so a repeated down for a held key does not count
// as a new press. Down and up within one frame leave both edge bits set and the held bit clear.
void InputManager::SetKeyState(int key, bool down)
{
    if (!IsValidKey(key))
        return;
    const size_t bit = static_cast<size_t>(key);
    if (down && !m_HeldKeys.test(bit))
        m_KeysDown.set(bit);
    if (!down && m_HeldKeys.test(bit))
        m_KeysUp.set(bit);
    m_HeldKeys.set(bit, down);
}

bool InputManager::GetKey(int key) const
{
    return IsValidKey(key) && (m_HeldKeys.test(static_cast<size_t>(key)) || m_KeysDown.test(static_cast<size_t>(key)));
}

bool InputManager::GetKeyDown(int key) const
{
    return IsValidKey(key) && m_KeysDown.test(static_cast<size_t>(key));
}

bool InputManager::GetKeyUp(int key) const
{
    return IsValidKey(key) && m_KeysUp.test(static_cast<size_t>(key));
}

float InputManager::GetJoystickPosition(int row, int axis) const
{
    if (row < 0 || row >= kJoystickRowCount || axis < 0 || axis >= kJoystickAxisCount)
        return 0.0f;
    return m_JoystickPositions[row][axis];
}

void InputManager::SetJoystickPosition(int row, int axis, float position)
{
    if (row < 0 || row >= kJoystickRowCount || axis < 0 || axis >= kJoystickAxisCount)
        return;
    m_JoystickPositions[row][axis] = position;
}

// Row 0 is rebuilt here as the strongest position of the other rows, so a value set on row 0
// beforehand is lost. Positions 0.2 and -0.7 on one axis merge to -0.7. The merge must precede the
// axis updates, since axes with joyNum 0 read that row.
void InputManager::ProcessJoystickAxes()
{
    float* merged = m_JoystickPositions[0];
    std::fill(merged, merged + kJoystickAxisCount, 0.0f);
    for (int row = 1; row < kJoystickRowCount; ++row)
        for (int axis = 0; axis < kJoystickAxisCount; ++axis)
            if (std::fabs(m_JoystickPositions[row][axis]) > std::fabs(merged[axis]))
                merged[axis] = m_JoystickPositions[row][axis];
    const float deltaTime = GetInputDeltaTime();
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, deltaTime);
}

// Held keys and joystick positions stay, as they last until the next change is reported; only
// edges, mouse movement and typed text belong to a single frame.
void InputManager::EndFrame()
{
    m_KeysDown.reset();
    m_KeysUp.reset();
    m_MouseDelta = Vector3f(0.0f, 0.0f, 0.0f);
    m_InputString.clear();
}

void InputManager::ResetInput()
{
    for (InputAxis& axis : m_Axes)
    {
        axis.value = 0.0f;
        axis.rawValue = 0.0f;
    }
    m_HeldKeys.reset();
    m_KeysDown.reset();
    m_KeysUp.reset();
    for (float(&row)[kJoystickAxisCount] : m_JoystickPositions)
        std::fill(row, row + kJoystickAxisCount, 0.0f);
    m_MouseDelta = Vector3f(0.0f, 0.0f, 0.0f);
}

// An open modal window forces the result to true whatever the stored setting; with no window
// system installed the setting alone decides.
bool InputManager::GetEatKeyPressOnTextFieldFocus() const
{
    IGUIModalWindow* const window = Seams::Get<IGUIModalWindow>();
    return m_EatKeyPressOnTextFieldFocus || (window != nullptr && window->HasModalWindow());
}

// Names repeat on purpose of lookup: "Horizontal" has a key axis and a joystick axis, and GetAxis
// picks the stronger one.
void InputManager::MakeDefault()
{
    m_Axes.push_back(TwoKeyAxis("Horizontal", "right", "left", "d", "a"));
    m_Axes.push_back(TwoKeyAxis("Vertical", "up", "down", "w", "s"));
    m_Axes.push_back(ButtonAxis("Fire1", "left ctrl", "mouse 0"));
    m_Axes.push_back(ButtonAxis("Fire2", "left alt", "mouse 1"));
    m_Axes.push_back(ButtonAxis("Fire3", "left cmd", "mouse 2"));
    m_Axes.push_back(ButtonAxis("Jump", "space", ""));
    m_Axes.push_back(MouseAxis("Mouse X", 0));
    m_Axes.push_back(MouseAxis("Mouse Y", 1));
    m_Axes.push_back(MouseAxis("Mouse ScrollWheel", 2));
    m_Axes.push_back(JoystickAxis("Horizontal", 0));
    InputAxis vertical = JoystickAxis("Vertical", 1);
    // Flips the result after the dead zone: a position of -0.595 becomes -0.5 and ends as 0.5.
    vertical.invert = true;
    m_Axes.push_back(vertical);
    m_Axes.push_back(ButtonAxis("Fire1", "joystick button 0", ""));
    m_Axes.push_back(ButtonAxis("Fire2", "joystick button 1", ""));
    m_Axes.push_back(ButtonAxis("Fire3", "joystick button 2", ""));
    m_Axes.push_back(ButtonAxis("Jump", "joystick button 3", ""));
}

// Dereferences the slot's content, so the manager must already exist; GetInputManagerPtr hands out
// the pointer itself for callers that need to test it.
InputManager& GetInputManager()
{
    return *static_cast<InputManager*>(GetManagerFromContext(kInputManagerSlot));
}

InputManager* GetInputManagerPtr()
{
    return static_cast<InputManager*>(GetManagerPtrFromContext(kInputManagerSlot));
}

// Key-name set-up and clean-up are registered with the class, because the constructor already
// looks up keys by name through MakeDefault.
void RegisterInputManagerClass()
{
    RegisterClassImplementation<InputManager>(&InitializeKeyNames, nullptr, &CleanupKeyNames);
}
