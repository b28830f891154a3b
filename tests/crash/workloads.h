// The scripts the crash and load tests play: requisitions entered with their items, and the
// runs that write several tables at once (global assignment, quotation generation, automatic
// generation), each as `pavrq play` lines.
#pragma once

#include <string>

namespace crashtest {

enum class Workload { Items, Assignment, Quotations, Automatic };

// The runs of a crash test go through every workload in turn.
Workload workloadOf(int run);
const char* workloadName(Workload w);

// A requisition entered in the form, its notes `marker` (so a script finds it again), then
// `items` items entered for it.
std::string requisitionLines(const std::string& marker, int items);

// The global assignment assigns the demo's requisition 00000006 (the third the working list
// shows) to the two suppliers its group offers; it runs only while 00000006 has no assignment.
bool assignmentPossible();

// The workload's own run, then `requisitions` requisitions with two items each, marked
// "K<run>-<n>".
std::string scriptOf(Workload w, int run, int requisitions);

}  // namespace crashtest
