#include "Runtime/Serialize/Remapping/PersistentIdentifier.h"

namespace
{
PersistentIdentifierMapper* s_PersistentManagerMapper = nullptr;

PersistentIdentifierMapper* MapperOrManager(PersistentIdentifierMapper* mapper)
{
    return mapper != nullptr ? mapper : s_PersistentManagerMapper;
}
}

void SetPersistentManagerIdentifierMapper(PersistentIdentifierMapper* mapper)
{
    s_PersistentManagerMapper = mapper;
}

LocalSerializedObjectIdentifier InstanceIDToPersistentIdentifier(int32_t instanceID, PersistentIdentifierMapper* mapper)
{
    mapper = MapperOrManager(mapper);
    if (instanceID == 0 || mapper == nullptr)
        return LocalSerializedObjectIdentifier();
    return mapper->InstanceIDToLocalSerializedObjectIdentifier(instanceID);
}

int32_t PersistentIdentifierToInstanceID(const LocalSerializedObjectIdentifier& identifier, PersistentIdentifierMapper* mapper)
{
    mapper = MapperOrManager(mapper);
    if (identifier.localIdentifierInFile == 0 || mapper == nullptr)
        return 0;
    return mapper->LocalSerializedObjectIdentifierToInstanceID(identifier);
}
