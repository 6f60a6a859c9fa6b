using System.Collections.Generic;
using TamsoEngine;

// The source of one atlas: its sprites' build settings and the atlas-wide ones. At run time only
// the format upgrade acts on it: sources before version 3 kept their textures in a list of their
// own, which the upgrade moves into the sprite records.
public class Kit2dAtlasSource : MonoBehaviour
{
    public const int CurrentVersion = 3;

    public Texture[] legacyTextures;
    public List<Kit2dNamedAsset> platformTargets = new List<Kit2dNamedAsset>();
    public Kit2dSourceSprite[] sourceSprites;
    public string sourceLabel = "";
    public int pageWidth = 1024;
    public int pageHeight = 1024;
    public int pageLimit = 1024;
    public int targetHeight = 640;
    public float targetHalfHeight = 10;
    public float targetScale = 1;
    public bool legacyFlag;
    public int upgradedChoice = 1;
    public int setting1 = 1;
    public int setting2 = 1;
    public bool upgradedFlag;
    public float setting3 = 0.1f;
    public int setting4 = -1;
    public bool flag1 = true;
    public float setting5 = 1;
    public int sourceVersion;

    public Texture[] LegacyTextures
    {
        get { return legacyTextures; }
        set { legacyTextures = value; }
    }

    public bool HasPlatformTargets
    {
        get { return platformTargets != null && platformTargets.Count > 1; }
    }

    public void UpgradeFormat()
    {
        if (sourceVersion == CurrentVersion)
            return;
        Debug.LogMessage("Atlas source " + name + " upgraded from format version " + sourceVersion);
        if (sourceVersion == 0)
        {
            upgradedChoice = legacyFlag ? 0 : 1;
            upgradedFlag = true;
        }
        if (sourceVersion < CurrentVersion && legacyTextures != null && sourceSprites != null
            && legacyTextures.Length == sourceSprites.Length)
        {
            for (int i = 0; i < sourceSprites.Length; i++)
                sourceSprites[i].sourceTexture = legacyTextures[i];
            legacyTextures = null;
        }
        sourceVersion = CurrentVersion;
    }
}
