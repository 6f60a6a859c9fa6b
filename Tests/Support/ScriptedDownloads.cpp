/*
 * Replaces the platform's downloads with ones whose bytes come from the test. A transport installs
 * itself in the seam, and Create looks the URL up among the stored answers and plays the whole
 * answer into a new download before returning it. A download can also be fed by hand through the
 * same calls, each of which passes the news on to the base class's web stream.
 */
#include "Runtime/Utilities/Seam.h"
#include "Support/ScriptedDownloads.h"

#include <algorithm>

#include "Runtime/Streaming/WebStream.h"

namespace TestSupport
{
ScriptedDownload::ScriptedDownload(const WWWRequest& request, ScriptedTransport* transport)
    : WWW(request.cache, request.cacheVersion, request.crc), m_Transport(transport), m_Url(request.url != nullptr ? request.url : ""),
      m_CacheRequested(request.cache)
{
}

void ScriptedDownload::Deliver(const uint8_t* bytes, size_t length)
{
    {
        // The mutex that LockPartialData takes: a reader holding it keeps its data pointer, since
        // the insert may reallocate. It is released before the stream is fed.
        const std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + length);
    }
    FeedWebStream(false);
}

void ScriptedDownload::End()
{
    FeedWebStream(true);
    // Set after the final feed, so the download reports itself done only once the stream has been
    // told of the end.
    m_Ended = true;
}

void ScriptedDownload::Fail(const std::string& error)
{
    m_Error = error;
    FeedWebStream(true);
    m_Ended = true;
}

void ScriptedDownload::SetThreadPriority(int priority)
{
    WWW::SetThreadPriority(priority);
    if (m_Transport != nullptr)
        m_Transport->m_LastThreadPriority = priority;
}

void ScriptedDownload::BlockUntilDone()
{
    // Before the end there is nothing to wait for, as the test itself supplies the bytes; the call
    // then returns at once.
    if (m_Ended && GetWebStream() != nullptr)
        GetWebStream()->WaitUntilDecoded();
}

ScriptedTransport::ScriptedTransport()
{
    Seams::Set<WWWTransport>(this);
}

ScriptedTransport::~ScriptedTransport()
{
    // A transport installed later has replaced this one and must stay.
    if (Seams::Get<WWWTransport>() == this)
        Seams::Set<WWWTransport>(nullptr);
}

void ScriptedTransport::Serve(const std::string& url, std::vector<uint8_t> body, size_t piece)
{
    // A second answer for the same URL, body or error, replaces the first.
    m_Answers[url] = Answer{std::move(body), piece, ""};
}

void ScriptedTransport::Refuse(const std::string& url, const std::string& error)
{
    m_Answers[url] = Answer{{}, 0, error};
}

WWW* ScriptedTransport::Create(const WWWRequest& request)
{
    ++m_Requests;
    m_RequestsCaching += request.cache ? 1 : 0;
    ScriptedDownload* const download = new ScriptedDownload(request, this);
    m_Last = download;
    const auto answer = m_Answers.find(request.url != nullptr ? request.url : "");
    if (answer == m_Answers.end())
    {
        download->Fail("404 Not Found");
        return download;
    }
    const Answer& served = answer->second;
    if (!served.error.empty())
    {
        download->Fail(served.error);
        return download;
    }
    // The last piece may be shorter: 10 bytes in pieces of 4 arrive as 4, 4 and 2. An empty body
    // delivers nothing and just ends.
    for (size_t at = 0; at < served.body.size(); at += served.piece)
        download->Deliver(served.body.data() + at, std::min(served.piece, served.body.size() - at));
    download->End();
    return download;
}
}
