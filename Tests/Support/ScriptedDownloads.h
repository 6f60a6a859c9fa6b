#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/WWW.h"

namespace TestSupport
{
class ScriptedTransport;

// A platform download fed by the test: Deliver hands bytes over as they would arrive, End and
// Fail finish it. The base judges the bytes (packed web stream or plain data) as they come.
class ScriptedDownload final : public WWW
{
public:
    // The transport, when given, hears of every thread priority set.
    explicit ScriptedDownload(const WWWRequest& request, ScriptedTransport* transport = nullptr);

    void Deliver(const uint8_t* bytes, size_t length);
    void SetResponseHeaders(const std::string& headers) { m_ResponseHeaders = headers.c_str(); }
    void End();
    void Fail(const std::string& error);

    const uint8_t* GetData() override { return m_Ended ? m_Bytes.data() : nullptr; }
    const uint8_t* GetPartialData() override { return m_Bytes.data(); }
    int GetSize() override { return m_Ended ? static_cast<int>(m_Bytes.size()) : 0; }
    int GetPartialSize() override { return static_cast<int>(m_Bytes.size()); }
    double GetETA() override { return 0.0; }
    void LockPartialData() override { m_Mutex.lock(); }
    void UnlockPartialData() override { m_Mutex.unlock(); }
    void Cancel() override { m_Cancelled = true; }
    float GetProgress() override { return m_Ended ? 1.0F : 0.0F; }
    float GetUploadProgress() override { return 0.0F; }
    const char* GetError() override { return m_Error.empty() ? nullptr : m_Error.c_str(); }
    const char* GetUrl() override { return m_Url.c_str(); }
    bool IsDataComplete() override { return m_Ended && m_Error.empty(); }
    // Waits for the web stream's decoder once the data has ended.
    void BlockUntilDone() override;
    int GetType() override { return 1; }
    void SetThreadPriority(int priority) override;
    bool IsDownloadDone() override { return m_Ended; }

    bool IsCacheRequested() const { return m_CacheRequested; }
    bool IsCancelled() const { return m_Cancelled; }

private:
    ScriptedTransport* m_Transport;
    std::string m_Url;
    std::vector<uint8_t> m_Bytes;
    std::string m_Error;
    std::recursive_mutex m_Mutex;
    bool m_Ended = false;
    bool m_CacheRequested = false;
    bool m_Cancelled = false;
};

// Serves the bodies (or errors) set per URL at once, in pieces of the given size; counts the
// requests. Installed as the download transport for its lifetime.
class ScriptedTransport final : public WWWTransport
{
public:
    ScriptedTransport();
    ~ScriptedTransport() override;

    void Serve(const std::string& url, std::vector<uint8_t> body, size_t piece = 65536);
    void Refuse(const std::string& url, const std::string& error);

    WWW* Create(const WWWRequest& request) override;

    int Requests() const { return m_Requests; }
    int RequestsCaching() const { return m_RequestsCaching; }
    // The priority last set on one of its downloads, -1 before any.
    int LastThreadPriority() const { return m_LastThreadPriority; }
    // The last download made (null before the first); valid while someone holds it.
    ScriptedDownload* Last() const { return m_Last; }

private:
    struct Answer
    {
        std::vector<uint8_t> body;
        size_t piece = 65536;
        std::string error;
    };
    std::map<std::string, Answer> m_Answers;
    int m_Requests = 0;
    int m_RequestsCaching = 0;
    int m_LastThreadPriority = -1;
    friend class ScriptedDownload;
    ScriptedDownload* m_Last = nullptr;
};
}
