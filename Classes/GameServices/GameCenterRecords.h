#pragma once

#include <cstdint>
#include <vector>

#include "Platform/Social/SocialServiceDef.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"

// The records the GameCenter glue hands to scripts, laid out as the managed value types of the
// same names: managed references are pointer-sized here, so each record is checked against the
// runtime's size of its value type before the first use.

struct GcUserProfileData
{
    ScriptingStringPtr userName = nullptr;
    ScriptingStringPtr userID = nullptr;
    int32_t isFriend = 0;
    ScriptingObjectPtr image = nullptr;
};

struct GcAchievementDescriptionData
{
    ScriptingStringPtr identifier = nullptr;
    ScriptingStringPtr title = nullptr;
    ScriptingObjectPtr image = nullptr;
    ScriptingStringPtr achievedDescription = nullptr;
    ScriptingStringPtr unachievedDescription = nullptr;
    int32_t hidden = 0;
    int32_t points = 0;
};

struct GcAchievementData
{
    ScriptingStringPtr identifier = nullptr;
    double percentCompleted = 0.0;
    int32_t completed = 0;
    int32_t hidden = 0;
    // Whole seconds since 1970.
    int32_t lastReportedDate = 0;
};

struct GcScoreData
{
    ScriptingStringPtr category = nullptr;
    int64_t value = 0;
    // Whole seconds since 1970.
    int32_t date = 0;
    ScriptingStringPtr formattedValue = nullptr;
    ScriptingStringPtr playerID = nullptr;
    int32_t rank = 0;
};

enum class GcRecord
{
    kUserProfile,
    kAchievementDescription,
    kAchievement,
    kScore
};

// The managed value type of the record: of the callback class's assembly and namespace when it
// has one of that name, else of the engine's. Null, with an error logged, when it is missing
// or its size differs from the native record's.
ScriptingClassPtr GetGcRecordClass(GcRecord record);

// Records from the service's answers; the image fields stay null.
GcUserProfileData MakeUserProfileData(const SocialPlayer& player, bool isFriend);
GcAchievementDescriptionData MakeAchievementDescriptionData(const SocialAchievementDescription& description);
GcAchievementData MakeAchievementData(const SocialAchievement& achievement);
GcScoreData MakeScoreData(const SocialScore& score);

// A managed array of the records; an empty array for none, null when the record class is missing.
ScriptingObjectPtr MakeAchievementArray(const std::vector<SocialAchievement>& achievements);
ScriptingObjectPtr MakeScoreArray(const std::vector<SocialScore>& scores);
