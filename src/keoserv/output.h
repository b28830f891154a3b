// The report output services of the system-services library: the output-device dialog, the
// page count and the mail of a report's page images.
#pragma once

#include <cstdint>
#include <string>

namespace keoserv {

// The output-device dialog ("Dispositivo de Salida") for the report in KEO::PROCESO. Fills
// KEO::DESTINO ("Impresora", "Disco", "Archivo", "MetaFile", "Email"), TMPFILE (the typed
// name in the user's output folder), GENPRINT (a printer of the print system), NCOPIAS, LOGO,
// SLCFONT, TYPEFACE, FONTSIZE, FONTCOLOR, FONTSTYLE and LANDSCAPE. "Cancelar" (or closing)
// leaves GLOBALREQUEST at 2, which tells the report not to print; "Aceptar" clears it.
void O_GETDEV();

// Counts one printed page of a report: the page image, the number of pages, the page's number.
void CONTEOPAGINAS(std::string pageImage, int32_t pages, int32_t page);
// The pages counted since the process started (for the statistics of printing).
int64_t pagesCounted();

// Mails the page images named in a list file (its first line is the report's geometry, each
// further line a page image) to the recipients of the company and report in the settings.
// A mail that cannot go out says so to the user, with the server's reason.
void O_ENVIARMAIL(uint8_t flag, std::string company, std::string to, std::string cc,
                  std::string subject, std::string listFile, std::string process, std::string body);

}  // namespace keoserv
