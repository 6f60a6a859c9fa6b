#include "Classes/GameServices/GameCenterRecords.h"

#include "Runtime/Loading/Services/GameCenterCallbacks.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
struct RecordInfo
{
    const char* name;
    size_t nativeSize;
    ScriptingClassPtr CommonScriptingClasses::*engineClass;
};

const RecordInfo kRecords[] = {
    {"GcUserProfileData", sizeof(GcUserProfileData), &CommonScriptingClasses::gcUserProfileData},
    {"GcAchievementDescriptionData", sizeof(GcAchievementDescriptionData), &CommonScriptingClasses::gcAchievementDescriptionData},
    {"GcAchievementData", sizeof(GcAchievementData), &CommonScriptingClasses::gcAchievementData},
    {"GcScoreData", sizeof(GcScoreData), &CommonScriptingClasses::gcScoreData},
};

ScriptingClassPtr FindRecordClass(const RecordInfo& info)
{
    if (const ScriptingClassPtr callbacks = GetGameCenterCallbackClass())
    {
        MonoClass* const mono = AsMono(callbacks);
        if (MonoClass* const found = mono_class_from_name(mono_class_get_image(mono), mono_class_get_namespace(mono), info.name))
            return reinterpret_cast<ScriptingClassPtr>(found);
    }
    MonoManager* const manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetCommonClasses().*info.engineClass : nullptr;
}

ScriptingStringPtr Text(const std::string& text)
{
    return CreateScriptingStringFromStdString(text);
}

template <typename Record, typename Source, typename Make>
ScriptingObjectPtr MakeArray(GcRecord kind, const std::vector<Source>& sources, Make make)
{
    const ScriptingClassPtr klass = GetGcRecordClass(kind);
    if (klass == nullptr)
        return nullptr;
    ScriptingArrayPtr array = CreateScriptingArray(klass, static_cast<int>(sources.size()));
    for (size_t i = 0; i < sources.size(); ++i)
    {
        Record record = make(sources[i]);
        mono_value_copy_array(AsMono(array), static_cast<int>(i), &record, 1);
    }
    return reinterpret_cast<ScriptingObjectPtr>(array);
}
}

ScriptingClassPtr GetGcRecordClass(GcRecord record)
{
    const RecordInfo& info = kRecords[static_cast<int>(record)];
    const ScriptingClassPtr klass = FindRecordClass(info);
    if (klass == nullptr)
    {
        ErrorString(FormatString("The GameCenter record %s couldn't be found.", info.name).c_str());
        return nullptr;
    }
    const int managedSize = mono_class_value_size(AsMono(klass), nullptr);
    if (managedSize != static_cast<int>(info.nativeSize))
    {
        ErrorString(FormatString("The GameCenter record %s has %d bytes where %d are expected.", info.name, managedSize,
                                 static_cast<int>(info.nativeSize)).c_str());
        return nullptr;
    }
    return klass;
}

GcUserProfileData MakeUserProfileData(const SocialPlayer& player, bool isFriend)
{
    GcUserProfileData record;
    record.userName = Text(player.alias);
    record.userID = Text(player.playerID);
    record.isFriend = isFriend ? 1 : 0;
    return record;
}

GcAchievementDescriptionData MakeAchievementDescriptionData(const SocialAchievementDescription& description)
{
    GcAchievementDescriptionData record;
    record.identifier = Text(description.identifier);
    record.title = Text(description.title);
    record.achievedDescription = Text(description.achievedDescription);
    record.unachievedDescription = Text(description.unachievedDescription);
    record.hidden = description.hidden ? 1 : 0;
    record.points = description.maximumPoints;
    return record;
}

GcAchievementData MakeAchievementData(const SocialAchievement& achievement)
{
    GcAchievementData record;
    record.identifier = Text(achievement.identifier);
    record.percentCompleted = achievement.percentComplete;
    record.completed = achievement.IsCompleted() ? 1 : 0;
    record.hidden = achievement.hidden ? 1 : 0;
    record.lastReportedDate = static_cast<int32_t>(achievement.lastReportedDate);
    return record;
}

GcScoreData MakeScoreData(const SocialScore& score)
{
    GcScoreData record;
    record.category = Text(score.category);
    record.value = score.value;
    record.date = static_cast<int32_t>(score.date);
    record.formattedValue = Text(score.formattedValue);
    record.playerID = Text(score.playerID);
    record.rank = score.rank;
    return record;
}

ScriptingObjectPtr MakeAchievementArray(const std::vector<SocialAchievement>& achievements)
{
    return MakeArray<GcAchievementData>(GcRecord::kAchievement, achievements, MakeAchievementData);
}

ScriptingObjectPtr MakeScoreArray(const std::vector<SocialScore>& scores)
{
    return MakeArray<GcScoreData>(GcRecord::kScore, scores, MakeScoreData);
}
