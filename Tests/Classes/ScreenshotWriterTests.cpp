/*
 * Follows a screenshot request from Request through ReceiveFrame to the file on disk. The writer
 * wants a frame only while a request is pending, and receiving one ends the request whether or not
 * the write succeeds. The written PNG is decoded again to compare its size and one marked pixel.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "Classes/Display/ScreenshotWriter.h"
#include "LogCapture.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageDecodeTarget.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"

namespace
{
// An 8 x 6 frame, black but for one red pixel in the top right corner (the last row).
struct RedCornerFrame
{
    RedCornerFrame()
    {
        // Row 5, column 7 of a frame 8 pixels wide is pixel 5 * 8 + 7 = 47, at byte 188 with four
        // bytes each. Rows run from the bottom up, so the last row is the top one.
        uint8_t* const corner = pixels.data() + (5 * 8 + 7) * 4;
        corner[0] = 255;
        corner[3] = 255;
    }
    // The frame only points into the pixels, so this object must outlive its use.
    DrawableFrame Frame() const { return DrawableFrame{8, 6, pixels.data()}; }

    std::vector<uint8_t> pixels = std::vector<uint8_t>(8 * 6 * 4, 0);
};

std::vector<char> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST(ScreenshotWriterTests, TheRequestedFrameBecomesAPNGOfItsPixels)
{
    const std::string path = testing::TempDir() + "presented.png";
    // A file left by an earlier run could otherwise be decoded in place of the new one.
    std::remove(path.c_str());
    const RedCornerFrame frame;
    ScreenshotWriter writer;
    EXPECT_FALSE(writer.WantsFrame());

    writer.Request(path.c_str());
    EXPECT_TRUE(writer.WantsFrame());
    writer.ReceiveFrame(frame.Frame());
    EXPECT_TRUE(writer.LastWriteSucceeded());
    EXPECT_FALSE(writer.IsRequested());

    const std::vector<char> bytes = ReadFile(path);
    ImageBuffer decoded;
    ImageBufferDecodeTarget target(decoded);
    ASSERT_TRUE(DecodePNGIntoImage(target, bytes.data(), bytes.size()));
    EXPECT_EQ(8, decoded.GetWidth());
    EXPECT_EQ(6, decoded.GetHeight());
    // The frame is RGBA but the decoded image is ARGB, so opaque red reads 255, 255, 0, 0. Finding
    // it in row 5 again shows that the picture was not flipped.
    const uint8_t* argb = decoded.GetRowPtr(5) + 7 * 4;
    EXPECT_EQ(255, argb[0]);
    EXPECT_EQ(255, argb[1]);
    EXPECT_EQ(0, argb[2]);
    EXPECT_EQ(0, argb[3]);
}

TEST(ScreenshotWriterTests, AnUnwritablePathIsReportedAndClearsTheRequest)
{
    const RedCornerFrame frame;
    ScreenshotWriter writer;
    // Nothing creates the folder, so the write fails when the frame arrives, not when the request
    // is made.
    writer.Request((testing::TempDir() + "missing-folder/shot.png").c_str());
    LogCapture log;
    writer.ReceiveFrame(frame.Frame());
    EXPECT_FALSE(writer.LastWriteSucceeded());
    EXPECT_FALSE(writer.IsRequested());
    EXPECT_TRUE(log.Contains("Screenshot could not be written to "));
}
}
