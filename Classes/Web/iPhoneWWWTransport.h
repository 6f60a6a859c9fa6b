#pragma once

#include "Classes/Web/WWWConnection.h"
#include "Runtime/BaseClasses/WWW.h"

// The engine's downloads (CreateWWW) as iPhoneWWW transfers on the shared connection service.
// Handed over (SetWWWTransport) for its lifetime: the player makes one at start-up beside the
// connection service.
class iPhoneWWWTransport final : public WWWTransport
{
public:
    iPhoneWWWTransport();
    ~iPhoneWWWTransport() override;
    iPhoneWWWTransport(const iPhoneWWWTransport&) = delete;
    iPhoneWWWTransport& operator=(const iPhoneWWWTransport&) = delete;

    WWW* Create(const WWWRequest& request) override;
};

// "Name: value" lines (LF or CRLF) as a header map; a line without a colon is skipped.
WWWRequestHeaders ParseWWWRequestHeaders(const char* lines);
