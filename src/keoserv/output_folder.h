// Where report files go: every file a report writes, and every name typed in the output-device
// dialog, lies in the user's own output folder on the server (<root>/<user>, the root from
// PAVRQ_OUTPUT_DIR, else the entry Carpeta of [Reportes] in the settings, else "salida" in the
// working folder). A typed name is a plain file name: no folder part, no "..", no control
// characters; files are opened without following links, so a link planted in the folder
// leads nowhere. The user receives the files only through the host's file tokens.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace classlib {
class Settings;
}

namespace keoserv {

// The settings object the library reads (the module's, from INIT); nullptr: "PAVRQ.INI".
void useSettings(classlib::Settings* settings);
std::string setting(std::string_view section, std::string_view key,
                    std::string_view defaultValue = "");

// The user's output folder (KEO::USUARIO), made when missing (owner only); "" when it cannot
// be made or is not a real folder.
std::string userOutputFolder();

// True for a plain, harmless file name: 1 to 80 characters, no "/" or "\", not "." or "..",
// no control characters, not starting with "-" or ".".
bool plainFileName(std::string_view name);

// The full path of a typed name in the user's folder; nullopt for a name that is not plain.
std::optional<std::string> outputPath(std::string_view typedName);

// True when `path` names a file directly in the user's output folder (not a link).
bool inOutputFolder(std::string_view path);

// Opens a file of the user's folder for writing (created or truncated, never through a link);
// -1 when `path` is not in the folder or cannot be opened. The caller closes it.
int openOutputFile(std::string_view path);
// Writes a whole file of the user's folder; false as above.
bool writeOutputFile(std::string_view path, std::string_view bytes);
// Removes a file of the user's folder (a link is removed, not followed).
void removeOutputFile(std::string_view path);

// A fresh folder for one report run's pages inside the user's folder; "" on failure.
std::string makeRunFolder(std::string_view reportName);

}  // namespace keoserv
