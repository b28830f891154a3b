// The printers of the server's print system (CUPS) and printing a PDF to one of them.
#pragma once

#include <string>
#include <vector>

namespace keoserv {

// The names of the printers the print system offers, the default one first; empty when there
// is no print system or it has none.
std::vector<std::string> printers();

// Sends a PDF to a printer; "" when the print system took the job, else why not (Spanish).
std::string printPdf(const std::string& printer, const std::string& pdf, const std::string& title,
                     int copies);

}  // namespace keoserv
