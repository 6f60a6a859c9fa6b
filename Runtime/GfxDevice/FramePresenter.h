#pragma once

// What a device hands a finished frame to: the application layer's display, which shows the back
// buffer. The presenter outlives the device it is given to.
class IFramePresenter
{
public:
    virtual void PresentFrame() = 0;

protected:
    ~IFramePresenter() = default;
};
