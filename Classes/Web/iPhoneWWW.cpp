/*
 * Starts one download in the constructor and answers questions about it afterwards. The
 * constructor asks TamsoWWWConnectionDelegate for a delegate, then for a GET or POST request, and
 * starts it on the shared ConnectionService. The getters read the delegate's body and the progress
 * fields, to which the delegate class has access as a friend. A start that goes wrong ends in
 * Fail, so callers meet it through m_Done and m_Error.
 */
#include "Classes/Web/iPhoneWWW.h"

#include <strings.h>

#include <cstring>

#include "Platform/Network/ConnectionService.h"
#include "Runtime/Streaming/WebStream.h"
#include "Runtime/Threads/TimeSinceStartup.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// How long one wait for the sockets lasts while a caller blocks on the download.
constexpr int kBlockingWaitMilliseconds = 10;
}

iPhoneWWW::iPhoneWWW(const char* url, const char* postData, int postLength, const WWWRequestHeaders& headers,
                     bool cache, int cacheVersion, uint32_t crc)
    : WWW(cache, cacheVersion, crc), m_RequestURL(url != nullptr ? url : "")
{
    m_StartTime = GetTimeSinceStartup();
    m_Delegate = TamsoWWWConnectionDelegate::NewDelegateWithCStringURL(url, this);
    if (m_Delegate == nullptr)
    {
        Fail("You MUST subclass TamsoWWWConnectionDelegate");
        return;
    }
    const bool post = postData != nullptr && postLength > 0;
    // The address comes from the delegate, not from the raw argument, which may be null.
    std::optional<URLRequest> request =
        TamsoWWWConnectionDelegate::NewRequestForHTTPMethod(post ? "POST" : "GET", m_Delegate->GetURL(), headers);
    if (!request)
    {
        Fail("You MUST implement TamsoWWWRequestProvider protocol");
        return;
    }
    if (post)
    {
        request->body.assign(postData, static_cast<size_t>(postLength));
        bool replaced = false;
        // HTTP header names ignore case, so a caller's "content-length" is overwritten with the
        // real body size instead of being sent beside a second, conflicting one.
        for (auto& header : request->headers)
        {
            if (strcasecmp(header.first.c_str(), "Content-Length") == 0)
            {
                header.second = std::to_string(postLength);
                replaced = true;
            }
        }
        if (!replaced)
            request->headers.emplace_back("Content-Length", std::to_string(postLength));
    }
    ConnectionService* const service = ConnectionService::GetShared();
    if (service == nullptr)
    {
        ErrorString("A download was started without a connection service");
        Fail("no connection service");
        return;
    }
    m_Delegate->Start(*service, std::move(*request));
}

iPhoneWWW::~iPhoneWWW()
{
    // The delegate holds a pointer to this object, so its connection must end before the members
    // go. It is null when the constructor gave up early.
    if (m_Delegate != nullptr)
        m_Delegate->CancelConnection();
}

void iPhoneWWW::Fail(const std::string& error)
{
    m_Done = true;
    m_Error = error;
}

const uint8_t* iPhoneWWW::GetData()
{
    const std::string* data = m_Delegate != nullptr ? m_Delegate->GetData() : nullptr;
    return data != nullptr ? reinterpret_cast<const uint8_t*>(data->data()) : nullptr;
}

const uint8_t* iPhoneWWW::GetPartialData()
{
    return GetData();
}

int iPhoneWWW::GetSize()
{
    const std::string* data = m_Delegate != nullptr ? m_Delegate->GetData() : nullptr;
    return data != nullptr ? static_cast<int>(data->size()) : 0;
}

int iPhoneWWW::GetPartialSize()
{
    return GetSize();
}

void iPhoneWWW::LockPartialData()
{
    m_PartialDataLock.lock();
}

void iPhoneWWW::UnlockPartialData()
{
    m_PartialDataLock.unlock();
}

float iPhoneWWW::GetProgress()
{
    // Guards the division. With 2048 bytes announced and 512 received the result is 0.25.
    if (m_ExpectedLength == 0)
        return 0.0f;
    return static_cast<float>(GetSize()) / static_cast<float>(m_ExpectedLength);
}

const char* iPhoneWWW::GetUrl()
{
    return m_Delegate != nullptr ? m_Delegate->GetURL().c_str() : m_RequestURL.c_str();
}

double iPhoneWWW::GetETA()
{
    return m_Done ? 0.0 : m_ETA;
}

float iPhoneWWW::GetUploadProgress()
{
    return m_ResponseReceived ? 1.0f : static_cast<float>(m_UploadProgress);
}

const char* iPhoneWWW::GetError()
{
    return m_Error.empty() ? nullptr : m_Error.c_str();
}

void iPhoneWWW::Cancel()
{
    if (!m_Done && m_Delegate != nullptr)
        m_Delegate->SetShouldAbort(true);
}

bool iPhoneWWW::IsDataComplete()
{
    return m_Done && m_Error.empty();
}

void iPhoneWWW::BlockUntilDone()
{
    ConnectionService* const service = ConnectionService::GetShared();
    // A step can finish the transfer, so each condition is read again on every pass. After a
    // failed start m_Done is already true and the loop is skipped.
    while (!m_Done && service != nullptr && m_Delegate != nullptr && m_Delegate->IsConnectionRunning())
    {
        // Leaves with m_Done possibly still false, and without waiting for the decoder.
        if (!service->WaitAndStep(kBlockingWaitMilliseconds))
            return;
    }
    if (m_Done && GetWebStream() != nullptr)
        GetWebStream()->WaitUntilDecoded();
}

int iPhoneWWW::GetEstimatedSize()
{
    return m_ExpectedLength != 0 ? m_ExpectedLength : GetStreamTotalSize();
}
