// The file system SQLite sees for a save: the system's own, with two differences. It has no
// shared memory, so a save is never opened in WAL mode: a "-wal" file beside a save is refused
// instead of played into it, and a look at another program's WAL database leaves no -wal or -shm
// file behind. And it counts the read errors the system gives, so that a file the disk could not
// read is never taken for a damaged one (SQLite reports some of those as findings of its check).
//
//   sqlite3_open_v2(path, &db, flags, store::SaveVfsName());
//   const int before = store::ReadErrorsSoFar();  ... if (store::ReadErrorsSoFar() != before) ...
#pragma once

namespace store {

// Registered on first use.
const char* SaveVfsName();
// Reads the system refused (not a short read at the end of a file) on any file opened through the
// save's file system since the program started.
int ReadErrorsSoFar();

}  // namespace store
