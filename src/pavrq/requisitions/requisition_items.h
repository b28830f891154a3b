// The items of one requisition as the header and item forms read them: the header form to know
// whether the kind may still change, the item form to number a new item.
#pragma once

#include <functional>
#include <string_view>

#include "gxdata/tables.h"
#include "pavrq/core/frame.h"

namespace pavrq {

// Reads the items of the requisition `key` into `items` with the forms' own statement, calling
// `row` for each. A refused statement is copied to the clipboard and shown (the frame's rule);
// false only when the user then chose to end the application.
bool forEachItem(core::FrameBase& frame, gxdata::RQUI_Table& items, std::string_view key,
                 const std::function<void()>& row);

}  // namespace pavrq
