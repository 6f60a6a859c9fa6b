#include "Runtime/Serialize/PersistentIdentifier.h"

#include "Runtime/Utilities/Seam.h"

namespace
{
constinit Seam<PersistentIdentifierMapper> s_Mapper{"PersistentIdentifierMapper", SeamNeed::kRequired};
const SeamListing s_MapperListing{s_Mapper};
}

void SetPersistentIdentifierMapper(PersistentIdentifierMapper* mapper)
{
    s_Mapper.Set(mapper);
}

PersistentIdentifierMapper* GetPersistentIdentifierMapper()
{
    return s_Mapper.Get();
}

LocalSerializedObjectIdentifier InstanceIDToPersistentIdentifier(int32_t instanceID, PersistentIdentifierMapper* mapper)
{
    if (mapper == nullptr)
        mapper = s_Mapper.Get();
    if (instanceID == 0 || mapper == nullptr)
        return LocalSerializedObjectIdentifier();
    return mapper->InstanceIDToLocalSerializedObjectIdentifier(instanceID);
}

int32_t PersistentIdentifierToInstanceID(const LocalSerializedObjectIdentifier& identifier, PersistentIdentifierMapper* mapper)
{
    if (mapper == nullptr)
        mapper = s_Mapper.Get();
    if (identifier.localIdentifierInFile == 0 || mapper == nullptr)
        return 0;
    return mapper->LocalSerializedObjectIdentifierToInstanceID(identifier);
}
