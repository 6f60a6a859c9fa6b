/*
 * Reads uncompressed YUV4MPEG2 movies and converts their frames to BGRA. Open checks the header
 * and walks the whole file, recording where each frame's pixels start without reading them.
 * ReadFrame can then seek straight to any index, in any order. Both use the same stream and
 * header, so a frame can be read only after a successful Open.
 */
#include "Platform/Media/Y4MReader.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <sys/stat.h>

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr const char kMagic[] = "YUV4MPEG2";
constexpr const char kFrameMarker[] = "FRAME";
constexpr int kMaxDimension = 16384;
constexpr size_t kMaxLineLength = 1024;

bool ReadLine(std::istream& in, std::string& line)
{
    line.clear();
    char c;
    while (in.get(c))
    {
        if (c == '\n')
            return true;
        // The limit stops a binary file without line breaks from being read into memory whole. A
        // last line without a line break also counts as a failure.
        if (line.size() >= kMaxLineLength)
            return false;
        line.push_back(c);
    }
    return false;
}

bool ParsePositive(const std::string& text, int limit, int& out)
{
    // Nine digits at most, so stoi cannot overflow an int; signs and spaces are refused too.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    out = std::stoi(text);
    return out > 0 && out <= limit;
}

uint8_t ClampToByte(double value)
{
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

void ReportDamaged(const std::string& path, const char* why)
{
    ErrorString(FormatString("Movie file '%s' cannot be read: %s", path.c_str(), why).c_str());
}
}

void ConvertYUVToBGRA(uint8_t y, uint8_t u, uint8_t v, uint8_t* bgra)
{
    // Chroma is centred on 128 and luma is used unscaled. For y 128, u 128, v 255, red is 306
    // before clamping to 255, green is 37 and blue stays 128.
    const double cb = u - 128.0;
    const double cr = v - 128.0;
    bgra[0] = ClampToByte(y + 1.772 * cb);
    bgra[1] = ClampToByte(y - 0.344136 * cb - 0.714136 * cr);
    bgra[2] = ClampToByte(y + 1.402 * cr);
    bgra[3] = 255;
}

bool Y4MReader::Open(const std::string& path)
{
    m_Path = path;
    m_FrameOffsets.clear();
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    {
        ReportDamaged(path, "not a regular file");
        return false;
    }
    // A stream that is still open would fail to open again, and old error flags would linger, so
    // both are reset for a reader used twice.
    m_File.close();
    m_File.clear();
    m_File.open(path, std::ios::binary);
    std::string line;
    if (!m_File || !ReadLine(m_File, line) || !ParseHeader(line))
    {
        ReportDamaged(path, "bad header");
        return false;
    }
    if (!IndexFrames(static_cast<uint64_t>(info.st_size)))
    {
        ReportDamaged(path, "bad or cut frame");
        m_FrameOffsets.clear();
        return false;
    }
    return true;
}

bool Y4MReader::ParseHeader(const std::string& line)
{
    std::istringstream fields(line);
    std::string field;
    if (!(fields >> field) || field != kMagic)
        return false;
    // Drops the values of a file opened before, so they cannot stand in for fields this header
    // lacks.
    m_Header = Y4MHeader();
    while (fields >> field)
    {
        const std::string value = field.substr(1);
        switch (field[0])
        {
        case 'W':
            if (!ParsePositive(value, kMaxDimension, m_Header.width))
                return false;
            break;
        case 'H':
            if (!ParsePositive(value, kMaxDimension, m_Header.height))
                return false;
            break;
        case 'F':
        {
            // F30000:1001 gives numerator 30000 and denominator 1001; a zero on either side is
            // refused.
            const size_t colon = value.find(':');
            if (colon == std::string::npos || !ParsePositive(value.substr(0, colon), 1000000, m_Header.rateNumerator) ||
                !ParsePositive(value.substr(colon + 1), 1000000, m_Header.rateDenominator))
                return false;
            break;
        }
        case 'C':
            if (value == "444")
                m_Header.chroma = kY4MChroma444;
            else if (value == "420" || value == "420jpeg" || value == "420paldv" || value == "420mpeg2")
                m_Header.chroma = kY4MChroma420;
            else
                return false;
            break;
        case 'I':
            // Accepts progressive or unspecified interlacing only, since ReadFrame treats the rows
            // as one picture.
            if (value != "p" && value != "?")
                return false;
            break;
        default:
            break;
        }
    }
    return m_Header.width > 0 && m_Header.height > 0 && m_Header.rateNumerator > 0;
}

uint64_t Y4MReader::FramePayloadSize() const
{
    const uint64_t luma = static_cast<uint64_t>(m_Header.width) * static_cast<uint64_t>(m_Header.height);
    if (m_Header.chroma == kY4MChroma444)
        return luma * 3;
    // Odd sizes round up: 5 x 3 has 15 luma bytes and two chroma planes of 3 x 2, so 27 bytes in
    // all.
    const uint64_t chroma = static_cast<uint64_t>((m_Header.width + 1) / 2) * static_cast<uint64_t>((m_Header.height + 1) / 2);
    return luma + 2 * chroma;
}

bool Y4MReader::IndexFrames(uint64_t fileSize)
{
    const uint64_t payload = FramePayloadSize();
    std::string line;
    // The file must end exactly after a frame. A header with no frames still succeeds, with a
    // count of zero.
    while (m_File.peek() != std::char_traits<char>::eof())
    {
        // The marker may be followed by a space and parameters, which are ignored; a longer word
        // such as FRAMES is refused.
        if (!ReadLine(m_File, line) || line.compare(0, 5, kFrameMarker) != 0 || (line.size() > 5 && line[5] != ' '))
            return false;
        const uint64_t offset = static_cast<uint64_t>(m_File.tellg());
        // Checked against the file size because seeking past the end of a file does not itself
        // fail.
        if (offset + payload > fileSize)
            return false;
        m_FrameOffsets.push_back(offset);
        m_File.seekg(static_cast<std::streamoff>(offset + payload));
    }
    // Peeking at the end set the eof flag, which is cleared for the reads to come.
    m_File.clear();
    return true;
}

PixelBufferRef Y4MReader::ReadFrame(int index)
{
    if (index < 0 || index >= FrameCount())
        return nullptr;
    const int w = m_Header.width;
    const int h = m_Header.height;
    std::vector<uint8_t> planes(FramePayloadSize());
    // A failed read leaves error flags that would make this seek fail too, so one bad frame does
    // not block the next.
    m_File.clear();
    m_File.seekg(static_cast<std::streamoff>(m_FrameOffsets[static_cast<size_t>(index)]));
    if (!m_File.read(reinterpret_cast<char*>(planes.data()), static_cast<std::streamsize>(planes.size())))
    {
        ReportDamaged(m_Path, "frame read failed");
        return nullptr;
    }
    const bool full = m_Header.chroma == kY4MChroma444;
    const int cw = full ? w : (w + 1) / 2;
    const int ch = full ? h : (h + 1) / 2;
    const uint8_t* luma = planes.data();
    // The planes lie one after another, Y, Cb, Cr: in a 5 x 3 frame of 4:2:0 they start at 0, 15
    // and 21.
    const uint8_t* cb = luma + static_cast<size_t>(w) * h;
    const uint8_t* cr = cb + static_cast<size_t>(cw) * ch;
    PixelBufferRef frame = CreatePixelBuffer(w, h);
    std::unique_lock<std::mutex> lock = frame->Lock();
    for (int y = 0; y < h; ++y)
    {
        uint8_t* row = frame->Row(y);
        const int cy = full ? y : y / 2;
        for (int x = 0; x < w; ++x)
        {
            // In 4:2:0 one chroma sample serves a 2 x 2 block: in a frame 5 wide, the pixel at x
            // 3, y 2 takes sample 1 * 3 + 1 = 4.
            const size_t c = static_cast<size_t>(cy) * cw + (full ? x : x / 2);
            ConvertYUVToBGRA(luma[static_cast<size_t>(y) * w + x], cb[c], cr[c], row + x * 4);
        }
    }
    return frame;
}
