// What a form asks of its fields at completion: whether a field holds nothing, and the name
// the user knows it by.
#pragma once

#include <string>
#include <string_view>

#include "runtime/window/window.h"

namespace classlib {

// A bound input control whose variable is blank (a text of blanks) or zero (a number, a date
// that is no date, an unticked box whose false value is blank). Unbound controls hold
// something by definition: there is nothing to require.
bool holdsNothing(const rt::Control& control);

// The field's prompt without its trailing ":" or "?" ("Bodega :" -> "Bodega"): the prompt
// labelled like the field plus ":Prompt", else the prompt right before it in window order,
// else the control's own text (a check box), else its use label without the "?".
std::string promptOf(const rt::Window& window, rt::ControlId id);

// What the user is told of a value the field refuses: "El valor del campo Desde no es válido",
// followed by the form `picture` expects of `screen` when it names one.
std::string refusedValueText(const rt::Window& window, rt::ControlId id, std::string_view screen,
                             std::string_view picture);

}  // namespace classlib
