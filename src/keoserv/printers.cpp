/*
 * Lists the printers of the default CUPS server and queues PDF files on one of them, turning a
 * failure into a Spanish message.
 */
#include "keoserv/printers.h"

#include <cups/cups.h>

#include <algorithm>

namespace keoserv {

std::vector<std::string> printers() {
  cups_dest_t* dests = nullptr;
  const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) {
    // A destination with an instance is a saved set of options for a printer, not another printer,
    // so listing it would repeat the name.
    if (dests[i].instance) continue;
    if (dests[i].is_default)
      out.insert(out.begin(), dests[i].name);
    else
      out.push_back(dests[i].name);
  }
  cupsFreeDests(n, dests);
  return out;
}

std::string printPdf(const std::string& printer, const std::string& pdf, const std::string& title,
                     int copies) {
  if (printer.empty()) return "No hay una impresora elegida";
  cups_option_t* options = nullptr;
  // The copies are held within 1 to 99: 0 prints one, 500 prints 99.
  int count =
      cupsAddOption("copies", std::to_string(std::clamp(copies, 1, 99)).c_str(), 0, &options);
  const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.c_str(), pdf.c_str(), title.c_str(),
                                 count, options);
  cupsFreeOptions(count, options);
  // CUPS answers 0 when it could not queue the file, else the job's number.
  if (job > 0) return "";
  const char* why = cupsLastErrorString();
  return std::string("No se pudo imprimir en ") + printer + ": " +
         (why ? why : "error desconocido");
}

}  // namespace keoserv
