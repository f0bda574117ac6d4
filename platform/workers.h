// Worker threads kept for work that splits into independent parts (reading
// a large month on several cores).
//
// Does: run the parts of one task side by side, the calling thread taking a
// part too, and return when every part is done. The threads are started on
// first use and then wait for the next task; they are never stopped.
// Does not: queue tasks (a task asked for while another runs is run by its
// calling thread alone), catch a part's exception (a part must not throw),
// or run anything on other threads in a child process made by fork: there,
// and wherever no thread can be started, the calling thread runs every part.
#pragma once

#include <functional>

namespace platform {

// How many parts RunInParallel can run at the same time, the calling thread
// included: 1 on a machine with one core.
int ParallelWidth();

// Wakes the workers ahead of a task about to be asked for (before a long
// read, say), so that its parts do not wait for them to wake.
void ExpectParallelWork();

// Runs task(0) ... task(parts - 1), each exactly once, in any order and on
// any of the threads; returns when all have returned.
void RunInParallel(int parts, const std::function<void(int part)>& task);

}  // namespace platform
