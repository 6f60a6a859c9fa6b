#include "Runtime/Serialize/PersistentIdentifier.h"

namespace
{
PersistentIdentifierMapper* s_Mapper = nullptr;
}

void SetPersistentIdentifierMapper(PersistentIdentifierMapper* mapper)
{
    s_Mapper = mapper;
}

PersistentIdentifierMapper* GetPersistentIdentifierMapper()
{
    return s_Mapper;
}

LocalSerializedObjectIdentifier InstanceIDToPersistentIdentifier(int32_t instanceID, PersistentIdentifierMapper* mapper)
{
    if (mapper == nullptr)
        mapper = s_Mapper;
    if (instanceID == 0 || mapper == nullptr)
        return LocalSerializedObjectIdentifier();
    return mapper->InstanceIDToLocalSerializedObjectIdentifier(instanceID);
}

int32_t PersistentIdentifierToInstanceID(const LocalSerializedObjectIdentifier& identifier, PersistentIdentifierMapper* mapper)
{
    if (mapper == nullptr)
        mapper = s_Mapper;
    if (identifier.localIdentifierInFile == 0 || mapper == nullptr)
        return 0;
    return mapper->LocalSerializedObjectIdentifierToInstanceID(identifier);
}
