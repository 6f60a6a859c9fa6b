#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "LogCapture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Platform/Media/CaptureDevice.h"
#include "Platform/Media/MainQueue.h"
#include "Runtime/Textures/WebCamTexture.h"
#include "Support/ScriptCalls.h"
#include "Support/ScriptingStartup.h"

namespace
{
// Camera textures made from scripts, with a front-facing pattern camera configured or none;
// every camera texture made is destroyed at the end.
class WebCamTextureTest : public testing::Test
{
protected:
    static void ConfigurePatternCamera()
    {
        CaptureDeviceConfig camera;
        camera.name = "Test Pattern Camera";
        camera.position = kCaptureDevicePositionFront;
        SetCaptureDeviceConfiguration({camera});
    }

    // Per-frame updates until two brought a frame: the first sizes the texture, the second
    // carries the first frame copied into it.
    static void UpdateUntilAFrameArrived(MonoObject* texture)
    {
        for (int seen = 0; seen < 2;)
        {
            MediaMainQueue::Get().Drain();
            WebCamTexture::UpdateAllVideoTextures();
            if (DidUpdate(texture))
                ++seen;
        }
    }

    ~WebCamTextureTest() override
    {
        SetCaptureDeviceConfiguration({});
        for (MonoObject* texture : m_Made)
        {
            if (Object* native = GetCachedPtrFromScriptingWrapper(AsScripting(texture)))
                DestroyObjectWithChecks(native);
        }
    }

    static MonoClass* Calls() { return TestSupport::ScriptAssemblyClass("TamsoTests", "WebCamCalls"); }
    static MonoString* Text(const char* text) { return mono_string_new(mono_domain_get(), text); }

    MonoObject* Make(const char* device, int width, int height, int fps)
    {
        MonoObject* texture = TestSupport::CallStatic(Calls(), "Make", {Text(device), &width, &height, &fps});
        m_Made.push_back(texture);
        return texture;
    }
    static std::string CallText(const char* method, MonoObject* texture)
    {
        return TestSupport::CallStaticText(Calls(), method, {texture});
    }
    static std::string Pixels(MonoObject* texture, int x, int y, int width, int height)
    {
        return TestSupport::CallStaticText(Calls(), "Pixels", {texture, &x, &y, &width, &height});
    }
    static std::string Pixels32(MonoObject* texture, int length)
    {
        return TestSupport::CallStaticText(Calls(), "Pixels32", {texture, &length});
    }
    static ColorRGBAf Pixel(MonoObject* texture, int x, int y)
    {
        return *static_cast<ColorRGBAf*>(mono_object_unbox(TestSupport::CallStatic(Calls(), "Pixel", {texture, &x, &y})));
    }
    static bool DidUpdate(MonoObject* texture)
    {
        return *static_cast<MonoBoolean*>(mono_object_unbox(TestSupport::CallStatic(Calls(), "DidUpdate", {texture})));
    }

    std::vector<MonoObject*> m_Made;
};
}

TEST_F(WebCamTextureTest, WithoutCamerasThereAreNoDevicesAndNoDeviceName)
{
    EXPECT_EQ(TestSupport::CallStaticText(Calls(), "Devices"), "");
    EXPECT_EQ(CallText("Requested", Make("", 0, 0, 0)), "no camera available. 0 0 0");
}

TEST_F(WebCamTextureTest, TheTestPatternCameraIsTheOneFrontFacingDeviceAndTheDefaultName)
{
    ConfigurePatternCamera();
    EXPECT_EQ(TestSupport::CallStaticText(Calls(), "Devices"), "Test Pattern Camera True");
    EXPECT_EQ(CallText("Requested", Make("", 0, 0, 0)), "Test Pattern Camera 0 0 0");
    EXPECT_EQ(CallText("Requested", Make("Back", 64, 32, 30)), "Back 64 32 30");
}

TEST_F(WebCamTextureTest, PixelsNeedARunningReadableCapture)
{
    ConfigurePatternCamera();
    MonoObject* texture = Make("", 8, 4, 200);
    {
        LogCapture log;
        const ColorRGBAf pixel = Pixel(texture, 1, 1);
        EXPECT_EQ(pixel.r + pixel.g + pixel.b + pixel.a, 0.0f);
        EXPECT_EQ(Pixels(texture, 0, 0, 2, 1), "2 0,0,0,0 0,0,0,0");
        EXPECT_EQ(log.Count("Cannot get pixels when webcam is not running"), 2) << log.Text();
        // An empty block asks for nothing, so nothing is wrong.
        log.Clear();
        EXPECT_EQ(Pixels(texture, 0, 0, 0, 3), "0");
        EXPECT_EQ(log.Text(), "");
    }

    TestSupport::CallStatic(Calls(), "Play", {texture});
    UpdateUntilAFrameArrived(texture);
    // The smallest preset, 192 x 144, of colour bars 48 columns wide: red, green, blue, white.
    EXPECT_EQ(Pixels(texture, 47, 1, 2, 1), "2 255,0,0,255 0,255,0,255");
    const ColorRGBAf pixel = Pixel(texture, 100, 100);
    EXPECT_FLOAT_EQ(pixel.b, 1.0f);
    EXPECT_FLOAT_EQ(pixel.r, 0.0f);
    EXPECT_EQ(Pixels32(texture, -1), "27648 255,0,0,255");

    {
        LogCapture log;
        EXPECT_EQ(Pixels(texture, 191, 0, 2, 1), "2 0,0,0,0 0,0,0,0");
        EXPECT_EQ(log.Count("The requested block does not lie inside the webcam image"), 1) << log.Text();
        log.Clear();
        // A block whose pixel count passes the int range is refused before it is counted or made.
        EXPECT_EQ(Pixels(texture, 0, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()), "0");
        EXPECT_EQ(Pixels(texture, 0, 0, 65536, 65536), "0");
        EXPECT_EQ(log.Count("The requested block is larger than any webcam image"), 2) << log.Text();
        log.Clear();
        EXPECT_EQ(Pixels32(texture, 31), "null");
        EXPECT_EQ(log.Count("Input color array length needs to match width * height, but 31 != 192 * 144"), 1) << log.Text();
        log.Clear();
        // Readability cannot change while the camera plays.
        TestSupport::CallStatic(Calls(), "MarkNonReadable", {texture});
        EXPECT_EQ(log.Count("Can't change readable state while already playing."), 1) << log.Text();
    }

    // Stopping releases the capture and the frames with it.
    TestSupport::CallStatic(Calls(), "Stop", {texture});
    WebCamTexture::UpdateAllVideoTextures();
    EXPECT_FALSE(DidUpdate(texture));
    LogCapture log;
    Pixel(texture, 0, 0);
    EXPECT_EQ(log.Count("Cannot get pixels when webcam is not running"), 1) << log.Text();
}

TEST_F(WebCamTextureTest, APixelOutsideTheImageIsFoundThroughTheWrapMode)
{
    ConfigurePatternCamera();
    MonoObject* texture = Make("", 8, 4, 200);
    TestSupport::CallStatic(Calls(), "Play", {texture});
    UpdateUntilAFrameArrived(texture);
    // Bars of 48 columns across 192: red, green, blue, white.
    struct Case
    {
        int wrapMode;
        int x;
        int y;
        ColorRGBAf expected;
    };
    const ColorRGBAf red(1, 0, 0, 1), green(0, 1, 0, 1), white(1, 1, 1, 1);
    for (const Case& c : {Case{0, 192 + 50, 3, green}, Case{0, -10, 144 + 3, white}, Case{0, 2 * 192 + 5, -1, red},
                          Case{1, 192 + 50, 3, white}, Case{1, -10, 144 + 3, red}, Case{1, 5000, -5000, white}})
    {
        int mode = c.wrapMode;
        TestSupport::CallStatic(Calls(), "SetWrapMode", {texture, &mode});
        const ColorRGBAf pixel = Pixel(texture, c.x, c.y);
        EXPECT_EQ(pixel, c.expected) << "wrap " << c.wrapMode << " at " << c.x << ", " << c.y;
    }
}

TEST_F(WebCamTextureTest, ATextureWhoseObjectIsGoneRaisesAnEmptyNullReference)
{
    MonoObject* texture = Make("", 0, 0, 0);
    DestroyObjectWithChecks(GetCachedPtrFromScriptingWrapper(AsScripting(texture)));
    EXPECT_EQ(TestSupport::CallStaticText(Calls(), "PlayRaising", {texture}), "System.NullReferenceException:");
}
