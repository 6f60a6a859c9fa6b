#include "Runtime/Serialize/PersistentIdentifier.h"

#include "Runtime/Serialize/PersistentManager.h"

namespace
{
PersistentIdentifierMapper* MapperOrManager(PersistentIdentifierMapper* mapper)
{
    return mapper != nullptr ? mapper : GetPersistentManager();
}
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
