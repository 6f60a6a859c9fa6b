/*
 * Runs the player against a local HTTP server and checks that a picture, a sound clip and a text
 * arrive intact. The helpers build the WAV bytes and wrap each body with its content type, and the
 * test registers these as routes before it starts the player, which learns the server's address
 * from an environment variable. The results come back in two ways: lines in the player's printed
 * output, and a screenshot found under the temporary home folder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "EndToEnd/PlayerProcess.h"
#include "EndToEnd/PlayerScreenshot.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Support/LoopbackHTTPServer.h"

namespace
{
using PlayerProcess::LineValues;
using PlayerScreenshot::GUIPixelAt;
using PlayerScreenshot::Near;
using PlayerScreenshot::RGB;

// The script quits once it is through; this only bounds a run that goes wrong.
const int kMostFrames = 40000;

// A 2 x 2 red PNG picture.
const unsigned char kRedPicture[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd, 0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00, 0x10, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x44, 0x0c, 0x10, 0x0a, 0x00, 0x1f, 0xee, 0x03, 0xfd,
    0x8b, 0x5f, 0x14, 0xd4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Appends the value's lowest bytes, least significant first, as WAV headers need: 16000 is 0x3e80,
// so four bytes come out as 80 3e 00 00. Bits above the requested bytes are dropped.
void PutLittle(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A mono 16-bit PCM WAV file of that many silent samples at 8000 Hz.
std::string SilentWAV(uint32_t samples)
{
    // Two bytes a sample: 4000 samples make 8000 bytes, which at 16000 bytes per second last the
    // 0.500 s the test expects.
    const uint32_t dataBytes = samples * 2;
    std::string wav = "RIFF";
    // The RIFF size leaves out its own eight-byte header: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36.
    PutLittle(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    PutLittle(wav, 16, 4);
    PutLittle(wav, 1, 2);     // PCM
    PutLittle(wav, 1, 2);     // one channel
    PutLittle(wav, 8000, 4);  // samples per second
    PutLittle(wav, 16000, 4); // bytes per second
    PutLittle(wav, 2, 2);     // bytes per frame
    PutLittle(wav, 16, 2);    // bits per sample
    wav += "data";
    PutLittle(wav, dataBytes, 4);
    wav.append(dataBytes, '\0');
    return wav;
}

LoopbackRoute Route(std::string body, const char* contentType)
{
    LoopbackRoute route;
    route.body = std::move(body);
    route.headers = {{"Content-Type", contentType}};
    return route;
}

TEST(WebDownload, TheScriptShowsTheDownloadedPictureAndReadsTheClipAndTheText)
{
    TemporaryFolder folder;
    LoopbackHTTPServer server;
    // The length is given because the picture holds zero bytes; read as a C string it would end
    // after the eight-byte signature.
    server.Route("/picture.png", Route(std::string(reinterpret_cast<const char*>(kRedPicture), sizeof(kRedPicture)), "image/png"));
    server.Route("/sound.wav", Route(SilentWAV(4000), "audio/wav"));
    // The single byte e9 is an accented e in ISO-8859-1, so the UTF-8 pair c3 a9 expected below
    // shows that the quoted charset was honoured, even with another parameter after it.
    server.Route("/text.txt", Route("caf\xe9", "text/plain; charset=\"iso-8859-1\"; format=flowed"));

    PlayerProcess::RunDef def;
    def.player = TAMSO_PLAYER;
    def.app = TAMSO_WEB_DOWNLOAD_APP;
    def.home = folder.Path();
    def.frames = kMostFrames;
    def.environment = {"TAMSO_TEST_WEB_URL=" + server.URL("")};
    const PlayerProcess::RunResult result = PlayerProcess::Run(def);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output.find("Exception:"), std::string::npos) << result.output;
    EXPECT_EQ(LineValues(result.output, "web picture "), std::vector<std::string>{"2x2 no error"}) << result.output;
    EXPECT_EQ(LineValues(result.output, "web clip "), std::vector<std::string>{"0.500"}) << result.output;
    EXPECT_EQ(LineValues(result.output, "web text "),
              std::vector<std::string>{"caf\xc3\xa9 text/plain; charset=\"iso-8859-1\"; format=flowed"})
        << result.output;

    // The search goes by file name at any depth, and must run while the temporary folder still
    // exists.
    std::string shot;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
    {
        if (entry.path().filename() == "downloaded.png")
            shot = entry.path().string();
    }
    ASSERT_FALSE(shot.empty()) << result.output;
    ImageBuffer frame;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(shot, frame)) << result.output;
    const int centreX = frame.GetWidth() / 2;
    const int centreY = frame.GetHeight() / 2;
    const RGB clear{26, 51, 102};
    // Samples 28 pixels out are red and those 40 out are clear, which puts the square's left and
    // lower edges between the two.
    EXPECT_TRUE(Near(GUIPixelAt(frame, centreX, centreY), RGB{255, 0, 0}, 3)) << "the picture at the centre";
    EXPECT_TRUE(Near(GUIPixelAt(frame, centreX - 28, centreY + 28), RGB{255, 0, 0}, 3)) << "inside the square";
    EXPECT_TRUE(Near(GUIPixelAt(frame, centreX - 40, centreY), clear, 2)) << "beside the square";
    EXPECT_TRUE(Near(GUIPixelAt(frame, centreX, centreY + 40), clear, 2)) << "below the square";
}
}
