// Objects the caller hands to long engine operations: a progress sink that may cancel,
// and a handler that says when the engine should give control back.
#pragma once

class IPDF_Progress {
public:
    // Nonzero stops the operation.
    virtual int IsCancelled() = 0;
    virtual void SetRange(float minimum, float maximum) = 0;
    virtual void SetPos(float position) = 0;
    virtual ~IPDF_Progress() = default;
};

class IPDF_PauseHandler {
public:
    // Nonzero when the engine should return control now.
    virtual int ShouldPause() = 0;
    virtual ~IPDF_PauseHandler() = default;
};
