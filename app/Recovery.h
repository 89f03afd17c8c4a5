#pragma once
// At start: the unsaved changes that an earlier run kept (its journals, which
// no running Tintpad holds) offered back, and the documents recovered.

class TMainForm;

// Journals that cannot be read are set aside as NAME.broken and said in one
// message. Recover opens each document as a modified window going on in its
// journal, Discard removes the journals, Later keeps them for the next start.
// Reading them shows its progress; Escape keeps the journal being read (all,
// while they are looked for) for the next start, as Later does.
void offerRecovery(TMainForm& mainForm);
