// The rhythm of a save: where the writer may pause, what position the caller's progress
// object sees, and whether the caller cancelled.
#pragma once

class IPDF_PauseHandler;
class IPDF_Progress;

// Asks the caller's pause handler whether the writer should give control back now.
class WriterPause {
public:
    explicit WriterPause(IPDF_PauseHandler* handler) : handler_(handler) {}
    bool NeedToPauseNow() const;

private:
    IPDF_PauseHandler* handler_;
};

class SaveSteps {
public:
    // last is the document's last object number: the end of the progress range. Without the
    // progressive writer flag there are no pauses and no positions until the end.
    SaveSteps(IPDF_PauseHandler* pause, IPDF_Progress* progress, bool progressive, int last);

    // Announces the range 0 to last.
    void Start();
    // A point where the writer may pause. When it pauses, the next position is reported
    // (while it stays below 98 percent) and the caller is asked whether to cancel.
    // False once the save is cancelled.
    bool Step();
    // Whether a pause point may call the caller's objects; without them every point answers
    // "go on" and the writer need not stop at it.
    bool AsksCaller() const { return paused_; }
    // Reports the end position when the save ran with a pause handler and a progress object.
    void Finish();
    bool Cancelled() const { return cancelled_; }

private:
    bool IsCancelled();
    void SetPos(float position);

    WriterPause pause_;
    IPDF_Progress* progress_;
    bool hasPauseHandler_;
    bool paused_;
    int last_;
    int position_ = 1;
    bool cancelled_ = false;
};
