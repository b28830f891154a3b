// The window state written as JSON text straight from the window, with no JSON tree between, and
// a fingerprint of everything that text shows: a display keeps the text of each open window and
// writes it again only when the fingerprint moved. Both walk the window by the same code, so the
// fingerprint covers exactly what the text shows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/window/window.h"

namespace host {

// The token an image file is shown under; nullopt when it cannot be offered (no such file).
using ImageTokens = std::function<std::optional<std::string>(const std::string& path)>;

// Appends the window's state as a JSON object (the one windowState answers), with "serial"
// when `serial` is above 0. With `images`, an image control shows its file by name only and
// its token under "image". False when an image could not be offered (the text is complete but
// for that token, and worth writing again later).
bool appendWindowText(std::string& out, const rt::Window& window, int serial = 0,
                      const ImageTokens* images = nullptr);

// Moves whenever the text appendWindowText writes for the window moves (tokens aside: a file
// keeps its token).
uint64_t windowFingerprint(const rt::Window& window);

// Appends `text` as a JSON string; bytes that are not UTF-8 become U+FFFD, as in wireText.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace host
