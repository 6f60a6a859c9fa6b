#include <gtest/gtest.h>

#include <string>

#include "Platform/Notifications/RemoteRegistration.h"

namespace
{
TEST(RemoteRegistration, TheAnswerComesAtTheNextUpdate)
{
    struct Case
    {
        const char* what;
        std::optional<NotificationError> error;
        const char* answer;
        int enabled;
    };
    const Case cases[] = {
        {"token", std::nullopt, "token 1 2", 7},
        {"error", NotificationError{"NSCocoaErrorDomain", 3010, "no push here"}, "error 3010 no push here", 0},
        {"error without text", NotificationError{"NSCocoaErrorDomain", 3000, std::nullopt}, "error 3000 -", 0},
    };
    for (const Case& test : cases)
    {
        std::string answer;
        RemoteRegistrationDef def;
        def.deviceToken = {1, 2};
        def.error = test.error;
        RemoteRegistration registration(
            def,
            [&](const std::vector<uint8_t>& token) { answer = "token " + std::to_string(token[0]) + " " + std::to_string(token[1]); },
            [&](const NotificationError& error) { answer = "error " + std::to_string(error.code) + " " + error.description.value_or("-"); });
        registration.Register(
            static_cast<RemoteNotificationType>(kRemoteNotificationBadge | kRemoteNotificationSound | kRemoteNotificationAlert));
        EXPECT_EQ(answer, "") << test.what;
        registration.Update();
        EXPECT_EQ(answer, test.answer) << test.what;
        EXPECT_EQ(registration.GetEnabledTypes(), test.enabled) << test.what;
        answer.clear();
        registration.Update();
        EXPECT_EQ(answer, "") << "one answer per registration: " << test.what;
    }
}

TEST(RemoteRegistration, UnregisteringDropsTheTypesAndThePendingAnswer)
{
    int answers = 0;
    RemoteRegistration registration(RemoteRegistrationDef(), [&](const std::vector<uint8_t>&) { ++answers; }, nullptr);
    registration.Register(static_cast<RemoteNotificationType>(kRemoteNotificationBadge | kRemoteNotificationSound));
    registration.Update();
    registration.Register(static_cast<RemoteNotificationType>(kRemoteNotificationBadge | kRemoteNotificationAlert));
    registration.Unregister();
    registration.Update();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(registration.GetEnabledTypes(), kRemoteNotificationNone);
}
}
