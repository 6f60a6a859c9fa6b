#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "Classes/Web/WWWConnection.h"
#include "Runtime/BaseClasses/WWW.h"

// The download transport: every script download and the hardware report run through it. The
// request starts in the constructor on the shared connection service, a POST when post data of
// a positive length is given, a GET otherwise. It ends finished, failed (the connection layer's
// description) or refused (a status outside 2xx: "404: Not Found", no body). The body goes to the
// base's web-stream feed as it arrives, so a packed bundle unpacks while it downloads (into the
// disk cache when the cache flag is set). Main thread only, but for the partial bytes, which
// other threads read under Lock/UnlockPartialData.
class iPhoneWWW : public WWW
{
public:
    iPhoneWWW(const char* url, const char* postData, int postLength, const WWWRequestHeaders& headers,
              bool cache = false, int cacheVersion = 0, uint32_t crc = 0);

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() override;
    int GetSize() override;
    int GetPartialSize() override;
    // 0 when done.
    double GetETA() override;
    void LockPartialData() override;
    void UnlockPartialData() override;
    // Marks the transfer to stop at the next arrival of body bytes; done stays as it is.
    void Cancel() override;
    // Received length over the announced length; 0 while none is announced, also after the end.
    float GetProgress() override;
    // 1 once the response is in.
    float GetUploadProgress() override;
    // Null when there is no error.
    const char* GetError() override;
    const char* GetUrl() override;
    // Ended without an error.
    bool IsDataComplete() override;
    // Steps the shared connection service until the transfer ends, then lets an attached web
    // stream finish decoding. Returns early when called from inside a connection callback.
    void BlockUntilDone() override;
    // 1: a plain download.
    int GetType() override { return 1; }
    bool IsDownloadDone() override { return m_Done; }
    // The announced length; without one, the size in an attached web stream's header once read.
    int GetEstimatedSize();

private:
    friend class TamsoWWWConnectionDelegate;
    ~iPhoneWWW() override;
    void Fail(const std::string& error);

    OwnedPtr<TamsoWWWConnectionDelegate, kMemNetwork> m_Delegate;
    std::string m_RequestURL;
    std::string m_Error;
    double m_StartTime = 0.0;
    double m_ETA = 0.0;
    double m_UploadProgress = 0.0;
    int32_t m_ExpectedLength = 0;
    bool m_Done = false;
    bool m_ResponseReceived = false;
    std::mutex m_PartialDataLock;
};
