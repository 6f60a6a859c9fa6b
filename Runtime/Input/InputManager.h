#pragma once

#include <bitset>
#include <string_view>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/Seam.h"

class InputManager;

// One named input axis, evaluated once per frame from keys, mouse movement or a joystick axis.
class InputAxis
{
public:
    enum Type
    {
        kKeyOrButton = 0,
        kMouseMovement = 1,
        kJoystickAxis = 2
    };

    virtual ~InputAxis() = default;

    // Evaluates the axis for this frame from the manager's input and the frame's delta time.
    virtual void Update(const InputManager& input, float deltaTime);
    float GetValue() const { return value; }
    // The raw value for a key axis, the value for every other type.
    float GetValueRaw() const { return type == kKeyOrButton ? rawValue : value; }

    static const char* GetTypeString() { return "InputAxis"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    EngineString m_Name;
    EngineString descriptiveName;
    EngineString descriptiveNegativeName;
    int positiveButton = 0;
    int negativeButton = 0;
    int altPositiveButton = 0;
    int altNegativeButton = 0;
    int joyNum = 0;             // joystick row; 0 = all joysticks merged
    int type = kKeyOrButton;
    float value = 0.0f;
    float rawValue = 0.0f;
    int axis = 0;               // mouse: 0 x, 1 y, other the wheel; joystick: axis 0-19
    float gravity = 0.0f;
    float dead = 0.001f;
    float sensitivity = 0.1f;
    bool snap = false;
    bool invert = false;

private:
    void UpdateKeyAxis(const InputManager& input, float deltaTime);
    void ApplyGravity(float deltaTime);
    void UpdateJoystickAxis(const InputManager& input);
};

// Whether text input goes through the platform's input method: as the text field asks, always or
// never. Any int a script sets passes and is kept.
enum IMECompositionMode : int
{
    kIMECompositionModeAuto = 0,
    kIMECompositionModeOn = 1,
    kIMECompositionModeOff = 2
};

// The global manager of input (class 13, manager-context slot 1): the project's axes and this
// frame's state of keys, mouse and joysticks. Main thread only.
class InputManager : public GlobalGameManager
{
    TAMSO_OBJECT_CLASS(InputManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

public:
    typedef std::vector<InputAxis, stl_allocator<InputAxis, kMemManager>> Axes;

    enum
    {
        kJoystickRowCount = 12,   // row 0 = all joysticks merged, rows 1-11 = joysticks 1-11
        kJoystickAxisCount = 20
    };

    InputManager(MemLabelId label, ObjectCreationMode mode);

    // Zeroes the run-time input state.
    void CheckConsistency() override;
    // The default axes again, and no composition text.
    void Reset() override;

    // The value of largest magnitude among the axes of that name (the first on ties); 0 for none.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    // Any of an axis's four keys held or pressed this frame.
    bool GetButton(std::string_view name) const;
    // Only key axes: any of their four keys pressed or released this frame.
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    bool GetAnyKey() const { return (m_HeldKeys | m_KeysDown).any(); }
    bool GetAnyKeyDown() const { return m_KeysDown.any(); }

    // Codes outside 1-569 are ignored.
    void SetKeyState(int key, bool down);
    // Held or pressed this frame; pressed this frame; released this frame. False outside 1-569.
    bool GetKey(int key) const;
    bool GetKeyDown(int key) const;
    bool GetKeyUp(int key) const;

    // 0 and no store outside the 12 x 20 table.
    float GetJoystickPosition(int row, int axis) const;
    void SetJoystickPosition(int row, int axis, float position);

    // Merges the joystick rows into row 0, then updates every axis in order.
    void ProcessJoystickAxes();
    // Clears the pressed and released keys, the mouse delta and the input string.
    void EndFrame();
    // Zeroes every axis value, every key, every joystick value and the mouse delta.
    void ResetInput();

    bool GetTextFieldInput() const { return m_TextFieldInput; }
    // The stored flag, or true while the GUI shows a modal window.
    bool GetEatKeyPressOnTextFieldFocus() const;
    // Appends the 15 default axes.
    void MakeDefault();

    Axes m_Axes;

    // Read and written directly by the application layer, the GUI and the managed Input class.
    Vector3f m_MouseDelta{0.0f, 0.0f, 0.0f};   // x, y, scroll wheel since the previous frame
    Vector2f m_MousePosition{0.0f, 0.0f};      // screen pixels
    EngineString m_InputString;
    EngineString m_CompositionString;
    Vector2f m_CompositionCursorPosition{0.0f, 0.0f};
    IMECompositionMode m_IMECompositionMode = kIMECompositionModeAuto;
    bool m_IMEIsSelected = false;
    bool m_TextFieldInput = false;
    bool m_EatKeyPressOnTextFieldFocus = true;
    bool m_ShouldQuit = false;
    bool m_SimulateMouseWithTouches = true;

private:
    typedef std::bitset<kKeyCodeCount> KeySet;

    static bool IsValidKey(int key) { return key > 0 && key < kKeyCodeCount; }
    bool AnyAxisKeyIn(std::string_view name, const KeySet& keys, bool keyAxesOnly) const;

    KeySet m_HeldKeys;
    KeySet m_KeysDown;
    KeySet m_KeysUp;
    float m_JoystickPositions[kJoystickRowCount][kJoystickAxisCount] = {};
};

// The manager of context slot 1.
InputManager& GetInputManager();
// Null while no input manager is loaded.
InputManager* GetInputManagerPtr();

// Whether the GUI shows a modal window, registered by the GUI manager; while none is registered,
// none is. Key repeat and axis smoothing step by the game clock's delta time.
class IGUIModalWindow
{
public:
    virtual bool HasModalWindow() = 0;

protected:
    ~IGUIModalWindow() = default;
};
template<> Seam<IGUIModalWindow> Seams::Slot<IGUIModalWindow>;


// Supplies the class to the engine's class list, with the key-name tables as its class data.
void RegisterInputManagerClass();
