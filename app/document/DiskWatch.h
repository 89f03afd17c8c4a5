#pragma once
// Watches one document's file for changes made by other programs. A change is
// judged against the file as the document last read or wrote it: an equal
// stamp is no change; a different stamp with the same bytes is only a touch.

#include "FileIdentity.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class FileWatcher;

enum class DiskState {
    Same,    // the bytes the document knows, maybe touched
    Changed, // other bytes
    Missing  // deleted, moved away, or no longer readable as a file
};

class DiskWatch : public QObject {
public:
    // A child of `parent`, watching nothing yet.
    explicit DiskWatch(QObject* parent);
    ~DiskWatch() override;

    // Watches `path` (nothing when empty), afresh when another file took its
    // name: a rename over the file drops the system's watch, as saving often does.
    void Watch(const std::string& path);

    // The file beside `known`, the identity it had when last read or written
    // (none: nothing to compare with, always Same).
    DiskState StateNow(const std::optional<FileIdentity>& known);
    // The same, but only when it is news: a state found before, on the same
    // stamp and against the same known file, is not told twice.
    std::optional<DiskState> NewState(const std::optional<FileIdentity>& known);

    // The system saw the file or its folder change.
    std::function<void()> OnSignal;

private:
    struct Look {
        std::optional<FileStamp> stamp;
        std::optional<FileIdentity> known;
        DiskState state;
    };

    Look look(const std::optional<FileIdentity>& known);
    void rewatch();
    void changed();

    std::shared_ptr<FileWatcher> watcher_;
    std::string path_;
    std::optional<Look> last_; // the last look at the file
};
