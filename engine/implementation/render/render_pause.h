// The question a rendering asks between its steps: should control return to the caller now?
#pragma once

class IFX_Pause {
public:
    virtual bool NeedToPauseNow() = 0;

protected:
    ~IFX_Pause() = default;
};
