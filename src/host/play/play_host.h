// What `pavrq play` does for a script on the module, besides running procedures: calling a
// check export with the script's arguments, and reading a row into a table's buffer.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace host {

// Calls the check of an export name with JSON arguments (texts and numbers, as many as it
// declares, of its kinds): false with `error` saying what does not fit or that there is none.
bool callCheck(const std::string& name, const nlohmann::json& args, nlohmann::json& answer,
               std::string& error);

// Runs the query on this thread's connection and reads its first row into the record buffer
// of the table (by name, any case): "" when a row was read, else what is wrong.
std::string readRowInto(const std::string& query, const std::string& table);

}  // namespace host
