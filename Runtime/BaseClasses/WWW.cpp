#include "Runtime/BaseClasses/WWW.h"

#include <algorithm>
#include <vector>

#include "Runtime/Streaming/WebStream.h"
#include "Runtime/Streaming/WebStreamHeader.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/TimeSinceStartup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<WWWTransport> Seams::Slot<WWWTransport>{"WWWTransport", SeamNeed::kRequired};

namespace
{
const SeamListing s_TransportListing{Seams::Slot<WWWTransport>};
}

WWW::~WWW()
{
    if (m_WebStream != nullptr)
        m_WebStream->Release();
}

bool WWW::IsWritingToCache()
{
    return m_WebStream != nullptr ? m_WebStream->HasCacheName() : m_Cache;
}

void WWW::SetThreadPriority(int priority)
{
    m_ThreadPriority = priority;
    if (m_WebStream != nullptr)
        m_WebStream->GetDecoderThread().SetPriority(priority);
}

bool WWW::IsDone()
{
    return m_WebStream != nullptr ? m_WebStream->IsDone() : IsDownloadDone();
}

void WWW::FeedWebStream(bool dataComplete)
{
    if (!m_HeaderExamined)
    {
        WebStreamHeader header;
        WebStreamHeaderResult result;
        {
            const WWWPartialDataLock lock(*this);
            const uint8_t* const bytes = GetPartialData();
            const int size = bytes != nullptr ? std::max(GetPartialSize(), 0) : 0;
            result = ParseWebStreamHeader(header, bytes, bytes + size);
        }
        if (result == kWebStreamHeaderUnknownFormat || (result == kWebStreamHeaderNeedsMoreData && dataComplete))
        {
            // Too short to decide when it ends: plain data as well.
            m_HeaderExamined = true;
        }
        else if (result == kWebStreamHeaderParsed)
        {
            m_WebStream = m_Cache ? WebStream::Create(GetUrl(), m_CacheVersion, m_CRC) : WebStream::Create(nullptr, 0, m_CRC);
            m_WebStream->GetDecoderThread().SetPriority(m_ThreadPriority);
            m_HeaderExamined = true;
        }
    }
    if (m_WebStream == nullptr)
        return;
    const WWWPartialDataLock lock(*this);
    const uint8_t* const bytes = GetPartialData();
    const uint32_t size = static_cast<uint32_t>(std::max(GetPartialSize(), 0));
    if (size > m_BytesFed)
        m_WebStream->AppendData(bytes + m_BytesFed, size - m_BytesFed, dataComplete);
    else if (dataComplete)
        m_WebStream->AppendData(nullptr, 0, true);
    m_BytesFed = std::max(m_BytesFed, size);
}

int WWW::GetStreamTotalSize()
{
    if (m_WebStream == nullptr || !m_WebStream->IsHeaderConsumed())
        return 0;
    return static_cast<int>(m_WebStream->GetHeader().completeFileSize);
}

namespace
{
struct PendingReleases
{
    Mutex mutex;
    std::vector<WWW*> downloads;
};

PendingReleases& Pending()
{
    static PendingReleases pending;
    return pending;
}
}

void ReleaseWWWOnMainThread(WWW* download)
{
    if (download == nullptr)
        return;
    PendingReleases& pending = Pending();
    Mutex::AutoLock lock(pending.mutex);
    pending.downloads.push_back(download);
}

void ReleasePendingWWWs()
{
    std::vector<WWW*> downloads;
    {
        PendingReleases& pending = Pending();
        Mutex::AutoLock lock(pending.mutex);
        downloads.swap(pending.downloads);
    }
    for (WWW* const download : downloads)
        download->Release();
}

double CalculateETA(int downloaded, int total, double startTime)
{
    const double elapsed = std::max(GetTimeSinceStartup() - startTime, 0.1);
    const double rate = downloaded / elapsed;
    const double remaining = std::max(static_cast<double>(total) - downloaded, 0.0);
    return rate > 0.0 ? remaining / rate : 0.0;
}

WWW* CreateWWW(const WWWRequest& request)
{
    WWWTransport* const transport = Seams::Get<WWWTransport>();
    if (transport == nullptr)
    {
        ErrorString("No download transport is installed");
        return nullptr;
    }
    return transport->Create(request);
}
