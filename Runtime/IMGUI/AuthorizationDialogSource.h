#pragma once

#include "Runtime/Utilities/Seam.h"

class MonoBehaviour;

// The script component whose dialog answers a pending user-authorization request: the
// authorization manager, above the GUI, answers it. Every GUI event pass asks once.
class IAuthorizationDialogSource
{
public:
    // Null while no request is pending.
    virtual MonoBehaviour* GetAuthorizationDialog() = 0;

protected:
    ~IAuthorizationDialogSource() = default;
};
// Empty: no dialog is ever pending.
template<> Seam<IAuthorizationDialogSource> Seams::Slot<IAuthorizationDialogSource>;

