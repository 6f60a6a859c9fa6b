using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

// An asset platform the kit knows: its name and how many times the base resolution its assets are.
[Serializable]
public class Kit2dPlatformEntry
{
    public string platformName = "";
    public float platformScale = 1.0f;

    public Kit2dPlatformEntry()
    {
    }

    public Kit2dPlatformEntry(string name, float scale)
    {
        platformName = name;
        platformScale = scale;
    }
}

// A variant asset scripts look up by name: the name, and the identifier of its reference asset.
[Serializable]
public class Kit2dAssetEntry
{
    public string entryLabel = "";
    public string assetName = "";
    public string assetId = "";
}

// The kit's settings at run time, one asset of the resources: the asset platforms and the table
// that finds per-platform variants of atlases and fonts by name or by identifier.
public class Kit2dRuntimeSettings : ScriptableObject
{
    // Where the settings and the reference assets lie in the resources.
    public const string SettingsPath = "Kit2d/Kit2dRuntimeSettings";
    public const string AssetRefFolder = "Kit2d/AssetRefs/";

    public const string BasePlatform = "1x";
    public const string DoublePlatform = "2x";
    public const string QuadruplePlatform = "4x";

    public Kit2dPlatformEntry[] platforms = new Kit2dPlatformEntry[] {
        new Kit2dPlatformEntry(BasePlatform, 1.0f), new Kit2dPlatformEntry(DoublePlatform, 2.0f),
        new Kit2dPlatformEntry(QuadruplePlatform, 4.0f)
    };
    public Kit2dAssetEntry[] assets = new Kit2dAssetEntry[0];

    static Kit2dRuntimeSettings instance;
    static string currentPlatform = "";

    // Loaded or, without a settings resource, made with the defaults; kept across level loads.
    public static Kit2dRuntimeSettings Instance
    {
        get
        {
            if (instance == null)
            {
                instance = LoadSettings();
                if (instance == null)
                    instance = CreateInstance<Kit2dRuntimeSettings>();
                DontDestroyOnLoad(instance);
            }
            return instance;
        }
    }

    // The settings resource if there is one; nothing is made and nothing kept.
    public static Kit2dRuntimeSettings LoadedInstance
    {
        get
        {
            if (instance == null)
                instance = LoadSettings();
            return instance;
        }
    }

    // The platform atlases and fonts pick their variant for; empty: their first variant.
    public static string CurrentPlatform
    {
        get { return currentPlatform; }
        set
        {
            if (value != currentPlatform)
                currentPlatform = value;
        }
    }

    public static Kit2dPlatformEntry FindPlatform(string name)
    {
        Kit2dRuntimeSettings loaded = LoadedInstance;
        if (loaded == null || loaded.platforms == null)
            return null;
        foreach (Kit2dPlatformEntry platform in loaded.platforms)
        {
            if (platform != null && platform.platformName == name)
                return platform;
        }
        return null;
    }

    public static bool AlwaysFalse()
    {
        return false;
    }

    // The target of the reference asset of that identifier, when it is a T.
    public T LoadAssetById<T>(string id) where T : Object
    {
        Kit2dAssetRef reference = Resources.Load(AssetRefFolder + id, typeof(Kit2dAssetRef)) as Kit2dAssetRef;
        if (reference == null)
            return null;
        return reference.target as T;
    }

    // The asset of the first entry listed under that name.
    public T LoadAssetByName<T>(string name) where T : Object
    {
        if (assets == null)
            return null;
        foreach (Kit2dAssetEntry entry in assets)
        {
            if (entry != null && entry.assetName == name)
                return LoadAssetById<T>(entry.assetId);
        }
        return null;
    }

    public static T LoadById<T>(string id) where T : Object
    {
        return Instance.LoadAssetById<T>(id);
    }

    public static T LoadByName<T>(string name) where T : Object
    {
        return Instance.LoadAssetByName<T>(name);
    }

    // Only an object of exactly this class counts as the settings.
    static Kit2dRuntimeSettings LoadSettings()
    {
        Object loaded = Resources.Load(SettingsPath, typeof(Kit2dRuntimeSettings));
        if (loaded == null || loaded.GetType() != typeof(Kit2dRuntimeSettings))
            return null;
        return (Kit2dRuntimeSettings)loaded;
    }
}
