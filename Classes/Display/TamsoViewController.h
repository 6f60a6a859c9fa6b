#pragma once

#include "Platform/Display/ViewController.h"

class TamsoView;

// The engine's view controllers: rotations reach the TamsoView and are announced with
// "kTamsoViewWillRotate" and "kTamsoViewDidRotate".
class TamsoViewControllerBase : public ViewController
{
public:
    void AssignTamsoView(TamsoView* view) { m_TamsoView = view; }
    TamsoView* GetTamsoView() const { return m_TamsoView; }

    void WillRotateToInterfaceOrientation(int orientation, float duration) override;
    void DidRotateFromInterfaceOrientation(int orientation) override;

private:
    TamsoView* m_TamsoView = nullptr;
};

// The default root controller; its answers are added once at launch (AddViewControllerMethods).
class TamsoDefaultViewController : public TamsoViewControllerBase
{
public:
    static ViewControllerMethods& ClassMethods();
    ViewControllerMethods& GetMethods() const override { return ClassMethods(); }
};
