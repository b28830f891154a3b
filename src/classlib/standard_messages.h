// The class library's standard messages: what the user is told, in Spanish, when the database
// refuses a save or a delete, and the Spanish name of each answer of the table layer. They
// name the field or the record as the user knows it; the driver's own text and the statement
// never appear in them (the error status keeps both for whoever looks into a failure).
#pragma once

#include <string>
#include <vector>

#include "db/status.h"

namespace classlib {

// The Spanish name of an answer of the table layer: "Error de SQL", "Clave duplicada"... The
// error text that leads the stop message of a refused statement.
std::string errorText(db::Code code);

// What a form whose save or delete failed tells the user (`deleting`: the form deletes). A
// duplicate key names its fields elsewhere (duplicateKeyMessage).
std::string writeFailureMessage(const db::Status& status, bool deleting);

// "Ya existe un registro con Item 0001. Escriba otro valor." for the fields (prompt and value,
// "Item 0001") that hold the clashing key; "Ya existe un registro con esos datos." when none
// of them is on the window.
std::string duplicateKeyMessage(const std::vector<std::string>& fields);

}  // namespace classlib
