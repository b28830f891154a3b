// What must hold of the requisition and quotation tables whatever happened to the processes
// that wrote them: checked after each process killed in the middle of its work and after many
// sessions wrote at once.
#pragma once

#include <string>
#include <vector>

namespace crashtest {

// Each rule that does not hold, with how many rows break it; empty when all hold. Reads the
// database open in this process (db::open).
std::vector<std::string> brokenInvariants();

// The single number an aggregate statement answers; -1 when the statement fails.
long long count(const std::string& statement);

}  // namespace crashtest
