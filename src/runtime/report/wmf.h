// Page images as Windows metafiles: a placeable header (bounding box in thousandths of an
// inch, 1000 units to the inch) and the records of the page's drawing operations (texts with
// their fonts, lines, boxes, images as device-independent bitmaps). Texts are written in the
// Western code page, which holds every letter of Spanish.
#pragma once

#include <string>

#include "runtime/report/page.h"

namespace rt::report {

// The metafile bytes of a page.
std::string wmfBytes(const Page& page);

// UTF-8 to the Western code page; characters it lacks become "?".
std::string toWestern(std::string_view utf8);

}  // namespace rt::report
