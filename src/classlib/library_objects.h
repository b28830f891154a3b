// What a library's start routine is given by the module that starts it: the module's error
// object and its settings object, either of which may be absent.
#pragma once

namespace classlib {

class ErrorObject;
class Settings;

// A library's start routine.
using LibraryStartRoutine = void (*)(ErrorObject* errorObject, Settings* settingsObject);

}  // namespace classlib
