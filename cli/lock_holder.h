// Who holds the lock an account's writer needs, for the message that says
// why the command waits for nobody: the running program, or another run of
// the companion command. Found from the process id the holder wrote into
// the lock file and the name the system gives that process.
//
// Does not: take, test or break the lock.
#pragma once

#include <string>

// True when the lock file at path names a live process that is a run of
// quillfen-cli; false for the program, for anything unreadable, and for a
// file that is not a plain process id.
bool LockHeldByCli(const std::string& lockPath);

// The refusal of a writing command while the lock at lockPath is held.
std::string LockHeldText(const std::string& lockPath);
