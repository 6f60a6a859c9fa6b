#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Settings/ColorSpace.h"

class Texture2D;

// The texture class belongs to the graphics area; until it exists its references are named here.
template<>
inline const char* PPtr<Texture2D>::GetTypeString()
{
    return GetPPtrTypeString(ClassID(Texture2D));
}

// The screen aspect ratios a build supports; stored, not used by the player.
struct AspectRatios
{
    bool aspect4by3 = true;
    bool aspect5by4 = true;
    bool aspect16by10 = true;
    bool aspect16by9 = true;
    bool others = true;

    static const char* GetTypeString() { return "AspectRatios"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The project-wide player options chosen at build time (class 129, manager-context slot 0). The
// application layer, the audio, camera and skinning code read its fields directly.
class PlayerSettings : public GlobalGameManager
{
    TAMSO_OBJECT_CLASS(PlayerSettings, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

public:
    enum Orientation
    {
        kPortrait = 0,
        kPortraitUpsideDown = 1,
        kLandscapeRight = 2,
        kLandscapeLeft = 3,
        kAutoRotation = 4
    };

    PlayerSettings(MemLabelId label, ObjectCreationMode mode);

    // Loaded from disk (awake-mode bits 1 or 2) with a graphics device: sets the default cursor.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // Clamps the rendering path to 0..2 and the colour space to 0..1.
    void CheckConsistency() override;

    // The automatic-rotation flag of orientations 0-3; any other logs "orientation out of range".
    bool GetAutoRotationAllowed(int orientation) const;
    int GetMobileRenderingPath() const { return m_MobileRenderingPath; }
    // The desired colour space where the device renders in linear space, else 0 (gamma).
    ColorSpace GetEffectiveColorSpace() const;
    void ApplyDefaultCursor() const;

    bool AndroidProfiler = false;
    int defaultScreenOrientation = kPortrait;
    int targetDevice = 2;
    int targetGlesGraphics = 1;
    int targetResolution = 0;
    int accelerometerFrequency = 60;   // samples per second; 0 or less leaves the accelerometer off
    EngineString companyName;
    EngineString productName;
    PPtr<Texture2D> defaultCursor;
    Vector2f cursorHotspot{0.0f, 0.0f};
    int defaultScreenWidth = 1024;
    int defaultScreenHeight = 768;
    int defaultScreenWidthWeb = 960;
    int defaultScreenHeightWeb = 600;
    int m_RenderingPath = 1;
    int m_MobileRenderingPath = 1;
    int m_ActiveColorSpace = 0;        // 0 gamma, 1 linear
    bool m_MTRendering = true;
    bool m_MobileMTRendering = false;
    bool m_UseDX11 = false;
    int iosShowActivityIndicatorOnLoading = -1;
    int androidShowActivityIndicatorOnLoading = -1;
    int displayResolutionDialog = 1;
    bool allowedAutorotateToPortrait = true;
    bool allowedAutorotateToPortraitUpsideDown = true;
    bool allowedAutorotateToLandscapeRight = true;
    bool allowedAutorotateToLandscapeLeft = true;
    bool useOSAutorotation = true;
    bool use32BitDisplayBuffer = true;
    bool use24BitDepthBuffer = true;
    bool defaultIsFullScreen = true;
    bool defaultIsNativeResolution = true;
    bool runInBackground = false;
    bool captureSingleScreen = false;
    bool overrideIPodMusic = false;
    bool prepareIOSForRecording = false;
    bool enableHWStatistics = true;
    bool usePlayerLog = true;
    bool stripPhysics = false;
    bool forceSingleInstance = false;
    bool resizableWindow = false;
    bool gpuSkinning = false;
    bool xboxPIXTextureCapture = false;
    bool xboxEnableAvatar = false;
    bool xboxEnableKinect = false;
    bool xboxEnableKinectAutoTracking = false;
    bool xboxEnableFitness = false;
    int macFullscreenMode = 2;
    uint32_t xboxSpeechDB = 0;
    bool xboxEnableHeadOrientation = false;
    bool xboxEnableGuest = false;
    int wiiHio2Usage = -1;
    int wiiLoadingScreenRectPlacement = 0;
    ColorRGBAf wiiLoadingScreenBackground{1.0f, 1.0f, 1.0f, 1.0f};
    int wiiLoadingScreenPeriod = 1000;
    EngineString wiiLoadingScreenFileName;
    Rectf wiiLoadingScreenRect{0.0f, 0.0f, 0.0f, 0.0f};
    AspectRatios m_SupportedAspectRatios;
    EngineString iPhoneBundleIdentifier{"com.Company.ProductName"};
    bool metroEnableIndependentInputSource = false;
    bool metroEnableLowLatencyPresentationAPI = false;

    // The address and source of a hosting web page; there is none in this player.
    EngineString m_AbsoluteURL;
    EngineString m_SrcValue;

private:
    bool m_ReservedFlag = false;       // stored, not used
};

PlayerSettings& GetPlayerSettings();
PlayerSettings* GetPlayerSettingsPtr();
// kUninitializedColorSpace before the player settings exist, else their effective colour space.
ColorSpace GetActiveColorSpace();

// Supplies the class to the engine's class list with its class callbacks.
void RegisterPlayerSettingsClass();
