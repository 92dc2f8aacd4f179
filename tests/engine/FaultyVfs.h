// A SQLite file layer over the default one that refuses chosen writes or syncs with an I/O error, ends
// the process at one, or hands chosen reads back damaged (their bytes scribbled, as a file gone bad on
// the disk reads), and otherwise works: the store's failure, recovery and crash paths on demand, as the
// superuser too (file permissions do not bind root).
#pragma once

#include "HookedVfs.h"

namespace enginetest {

class FaultyVfs {
public:
    enum class Call { Write, Sync, Read };
    // Forever, for refuse().
    static constexpr int kEvery = -1;
    // The exit status of a process ended by exitAt().
    static constexpr int kCrashExitCode = 86;

    // Becomes the default file layer until destroyed, counting from zero with nothing refused.
    FaultyVfs();

    bool registered() const { return layer_.registered(); }
    // Counting again from now: calls first .. first + count - 1 of that kind fail (count kEvery: all from
    // first on); the others work. first counts from 1. A refused read succeeds with damaged bytes.
    void refuse(Call call, int first, int count = 1);
    // Counting again from now: the process ends with _exit(kCrashExitCode) at call n of that kind,
    // before the call reaches the file (what a power cut or kill at that moment leaves).
    void exitAt(Call call, int n);
    // Nothing refused from now on.
    void heal();
    // Calls of that kind since the layer was made or last armed, refused ones included.
    int calls(Call call) const;

private:
    HookedVfs layer_;
};

}  // namespace enginetest
