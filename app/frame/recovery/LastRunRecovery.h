// LastRunRecovery: what a start does after a run that did not end by the user's own quit (a
// crash, a kill, the end of the session): it offers back the documents the run kept copies
// of, then opens again the files that were open when the session ended it. After a normal
// quit it does nothing.
#pragma once

class Autosave;
class DocumentTemplate;
class MainWindow;
class RecoveryStore;

struct LastRunRecovery {
    RecoveryStore& store;
    Autosave& autosave;
    DocumentTemplate& documents;
    MainWindow& frame;

    // `endedUncleanly`: the last run left its single-instance marker behind.
    void Run(bool endedUncleanly) const;
};
