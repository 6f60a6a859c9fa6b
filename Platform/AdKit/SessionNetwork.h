#pragma once

#include <string_view>
#include <vector>

#include "Platform/AdKit/AdService.h"

// The second interstitial network: a connection per application id keeps one full-screen
// advertisement loaded, fetched when the connection opens and again after each one is shown.
// Its listener's events go to the receiver named at the connection: "AdDisplayed" when an
// advertisement covers the screen, "AdClosed" when it closes after the show time, "AdClicked"
// when the user follows its link (it then leaves the screen).
namespace AdKit
{
class SessionNetwork
{
public:
    static constexpr const char* kDisplayedMessage = "AdDisplayed";
    static constexpr const char* kClosedMessage = "AdClosed";
    static constexpr const char* kClickedMessage = "AdClicked";

    // 0 is no connection.
    typedef int Connection;

    explicit SessionNetwork(AdService& service);
    ~SessionNetwork();
    SessionNetwork(const SessionNetwork&) = delete;
    SessionNetwork& operator=(const SessionNetwork&) = delete;

    // No connection for an empty application id.
    Connection OpenConnection(std::string_view appId, std::string_view receiver);
    // Whether the connection holds a loaded advertisement (false for no connection).
    bool HasLoadedAd(Connection connection) const;
    // The loaded advertisement covers the screen until the show time has passed; the next one
    // loads from then. False, and nothing happens, without a loaded one or while one shows.
    bool ShowFullScreenAd(Connection connection);
    // The user follows the shown advertisement's link; nothing while none shows.
    void OpenAdLink(Connection connection);
    bool IsShowing(Connection connection) const;

private:
    struct Session
    {
        AdString receiver;
        bool loaded = false;
        bool showing = false;
        AdService::TaskId pending = 0;
    };

    Session* Find(Connection connection);
    const Session* Find(Connection connection) const;
    void Fetch(Connection connection);
    void Leave(Connection connection, const char* message);

    AdService& m_Service;
    std::vector<Session, stl_allocator<Session, kMemNetwork>> m_Sessions;
};
}
