#pragma once

#include "Classes/App/TamsoAppController.h"

// A root view controller with no behaviour of its own, to present movies from.
class PlainRootController : public ViewController
{
public:
    ViewControllerMethods& GetMethods() const override
    {
        static ViewControllerMethods s_Methods;
        return s_Methods;
    }
};

// An application controller whose root view controller presents the movies; without a root,
// nothing can show them.
class MovieAppController : public TamsoAppController
{
public:
    explicit MovieAppController(bool withRoot)
    {
        if (withRoot)
            m_RootController = TAMSO_NEW_OWNED(PlainRootController, kMemDefault)();
    }
};
