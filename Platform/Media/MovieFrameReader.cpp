/*
 * Steps a decoder forward to the frame due at the requested time, keeping one frame read ahead,
 * because only the next frame's time shows that the current one is still due.
 */
#include "Platform/Media/MovieFrameReader.h"

#include <string>
#include <utility>

bool MovieFrameReader::StartReading()
{
    m_Reader.reset();
    m_HasShown = false;
    m_HasNext = false;
    if (m_Asset == nullptr)
        return false;
    std::string error;
    m_Reader = AssetReader::Create(m_Asset, &error);
    if (m_Reader == nullptr || !m_Reader->CanAddVideoOutput())
        return false;
    m_Reader->AddVideoOutput();
    return m_Reader->StartReading();
}

const SampleBuffer* MovieFrameReader::FrameAt(const MediaTime& time, bool& changed)
{
    changed = false;
    if (m_Failed)
        return nullptr;
    if (m_Reader == nullptr || (m_HasShown && time < m_Shown.presentationTime))
    {
        // A failed start is remembered, so later calls return null without trying again.
        m_Failed = !StartReading();
        changed = true;
        if (m_Failed)
            return nullptr;
    }
    while (true)
    {
        if (!m_HasNext)
        {
            m_HasNext = m_Reader->CopyNextSampleBuffer(m_Next);
            if (!m_HasNext)
                break;
        }
        if (time < m_Next.presentationTime)
            break;
        // One call may pass several frames: with frames at 0, 1/30 and 2/30 s, a first call at
        // 0.05 s shows the second and holds the third.
        m_Shown = std::move(m_Next);
        m_HasShown = true;
        m_HasNext = false;
        changed = true;
    }
    return m_HasShown ? &m_Shown : nullptr;
}
