// Makes the system fail the reads, writes or syncs of chosen files, as a failing disk or a full
// one would, for the tests of the save. The program that links this file has its own open, read,
// pread, write, pwrite, fsync and fdatasync in front of the C library's, so every caller in the
// process meets them: the game's own code and the SQLite library alike. Unarmed they only pass
// the call on.
//
//   io_faults::Arm({.files = {save}, .op = io_faults::Op::Read, .nth = 3, .error = EIO});
//   ...                                // the 3rd read of the save fails with EIO
//   io_faults::Disarm();               // returns how many reads of the save were seen
#pragma once

#include <string>
#include <vector>

namespace io_faults {

// read, pread; write, pwrite; fsync, fdatasync.
enum class Op { Read, Write, Sync };

struct Plan {
    // Absolute paths, exactly as the program opens them; a folder counts for Sync.
    std::vector<std::string> files;
    Op op = Op::Read;
    // The call (counted from 1 on the files above) that fails; 0 counts and fails none.
    int nth = 0;
    // Every call from the nth on fails, not only the nth: a disk that stays broken.
    bool persistent = false;
    int error = 0;
    // The nth call ends the process instead, before it does anything, as a kill would.
    bool exits = false;
};

void Arm(const Plan& plan);
// Stops failing; the number of calls of the plan's kind seen on its files.
int Disarm();

}  // namespace io_faults
