#pragma once

#include "Support/MesaDeviceFixture.h"

// The Mesa device under a running player. The shaders the player loaded outlive each test's
// context: their programs go while the old context is current, and they parse again for the
// next test's device, so no GL object crosses from one context to another.
class PlayerDeviceFixture : public MesaDeviceFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
};
