#include <cstdio>

#include "Runtime/Files/File.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/BundleWriter.h"

// tamso-data-builder <bundle description> <data folder>
int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: tamso-data-builder <bundle description> <data folder>\n");
        return 2;
    }
    PlayerInitRuntime();
    bool written = false;
    {
        EngineString text;
        BundleDescription description;
        EngineString error;
        if (!ReadStringFromFile(&text, argv[1]))
            ErrorString(FormatString("Data builder: cannot read %s", argv[1]).c_str());
        else if (!ParseBundleDescription(text, description, error))
            ErrorString(FormatString("Data builder: %s: %s", argv[1], error.c_str()).c_str());
        else
        {
            CreatePathNamePersistentManager();
            InitializeEngine();
            written = WriteBundle(description, argv[2]);
            CleanupEngine();
            CleanupPersistentManager();
        }
    }
    PlayerStaticCleanup();
    return written ? 0 : 1;
}
