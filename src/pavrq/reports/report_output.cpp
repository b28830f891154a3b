/*
 * Takes a report from the choice of its destination to its delivery. The calls go in one order:
 * open settles the destination and makes the run folder, apply hands folder and font to the
 * report, the report runs, and deliver packages, mails or previews the pages. The user's choices
 * travel in the KEO globals, but the output name is copied once by open and used from that copy.
 * Printing and the PDF copy are started from the preview. The destructor removes the run folder,
 * so the pages have to be used before the object goes.
 */
#include "pavrq/reports/report_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "brix/brix.h"
#include "classlib/preview_window.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "keoserv/output.h"
#include "keoserv/output_folder.h"
#include "keoserv/printers.h"
#include "pavrq/core/module.h"
#include "runtime/date.h"
#include "runtime/text.h"
#include "runtime/window/display.h"

namespace pavrq::reports {

namespace {

std::string trimmed(std::string_view s) {
  return std::string(rt::clip(s));
}

// Both sides are put in capitals, so "DISCO" and "Disco" are the same destination.
bool destinationIs(std::string_view which) {
  return rt::upper(trimmed(KEO::DESTINO.view())) == rt::upper(which);
}

// Gives an empty string for a file that does not open as well as for an empty one; the callers
// treat both as a failure.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Holds an empty function until an observer is set, so deliver tests it before calling it.
std::function<void(const rt::report::PageFiles&)>& observer() {
  static std::function<void(const rt::report::PageFiles&)> f;
  return f;
}

}  // namespace

void setPagesObserver(std::function<void(const rt::report::PageFiles&)> f) {
  observer() = std::move(f);
}

// Both sides of the comparison are in capitals, so the row is found however its name is written.
std::string logoRowsStatement() {
  return "SELECT * FROM VSV WHERE UPPER(VSV.IDVARIABLE) = " + brix::FNSQLFMT(rt::upper("Rpt:Logo"));
}

int packagePages(const std::vector<std::string>& images, std::string_view tmpFile,
                 std::string_view geometryLine) {
  const std::string base = trimmed(tmpFile);
  std::vector<std::string> copies;
  for (const std::string& image : images) {
    // Pages that do not open or are empty are left out.
    std::ifstream in(image, std::ios::binary);
    if (!in) continue;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (bytes.str().empty()) continue;
    char counter[8];
    // The number counts the copies written, not the pages read, so a page left out makes no gap:
    // of three pages with the second empty, the first and third become 001 and 002.
    std::snprintf(counter, sizeof counter, "%03d", static_cast<int>(copies.size() + 1));
    const std::string copy = base + counter + ".wmf";
    if (!keoserv::writeOutputFile(copy, bytes.str())) continue;
    copies.push_back(copy);
  }
  // Without a copy the method ends here and a list from an earlier run is not touched.
  if (copies.empty()) return 0;
  const std::string list = base + ".wsy";
  // Removed before the new one is written, so a failed write cannot leave an old list beside the
  // new pages.
  keoserv::removeOutputFile(list);
  // The first line holds the geometry and each line after it one page file, in page order.
  std::string text = std::string(geometryLine) + "\r\n";
  for (const std::string& c : copies) text += c + "\r\n";
  if (!keoserv::writeOutputFile(list, text))
    rt::message("No se pudo escribir la lista de páginas " +
                    std::filesystem::path(list).filename().string(),
                "Reporte", rt::Icon::Exclamation);
  return static_cast<int>(copies.size());
}

ReportOutput::~ReportOutput() {
  // Still open only when the run ended before deliver could close it.
  if (workFile_ >= 0) ::close(workFile_);
  if (!runFolder_.empty()) {
    // With an error code the removal reports a file error there and does not throw it out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(runFolder_, ec);
  }
}

bool ReportOutput::open() {
  KEO::PROCESO = name_;
  GLO::FECHA = rt::today();
  GLO::HORA = rt::clockNow();
  keoserv::O_GETDEV();
  // The choice of the destination answers through these globals. Stopping here comes before the
  // work file is opened and the run folder made.
  if (gxdata::GLOBALREQUEST == 2 || rt::clip(KEO::PROCESO.view()).empty()) return false;
  gxdata::GLOBALREQUEST = gxdata::kNoRequest;
  tmpFile_ = trimmed(KEO::TMPFILE.view());
  // Every file of the report is named from KEO:TMPFILE: it must lie in the user's folder.
  if (!keoserv::inOutputFolder(tmpFile_)) {
    rt::message("El archivo de salida debe estar en la carpeta del usuario", "Reporte",
                rt::Icon::Exclamation);
    return false;
  }
  if (destinationIs("Disco")) {
    KEO::SAVPRINTER = KEO::GENPRINT.view();
  }
  if (destinationIs("Archivo")) {
    const std::string work = tmpFile_ + ".syt";
    keoserv::removeOutputFile(work);
    // Stays open during the run; deliver closes it, or the destructor if the report stops early.
    workFile_ = keoserv::openOutputFile(work);
  }
  // Made last, so the refusals above leave the folder name empty and the destructor has nothing to
  // remove.
  runFolder_ = keoserv::makeRunFolder(name_);
  if (runFolder_.empty()) {
    rt::message("No se pudo preparar la carpeta de salida del reporte", "Reporte",
                rt::Icon::Exclamation);
    return false;
  }
  return true;
}

std::string logoFile() {
  const std::string file = trimmed(KEO::LOGO.view());
  std::error_code ec;
  // A blank name, a missing file and a folder all give an empty string, and the error code keeps a
  // failed look at the disk from throwing.
  return !file.empty() && std::filesystem::is_regular_file(file, ec) ? file : "";
}

// Needs the folder that open made. The user's font replaces the report's only when one was chosen,
// with a default for each value that is missing or out of range: a weight of 0 becomes 400, while
// 700 stays.
void ReportOutput::apply(classlib::ReportManager& report) {
  report.setWorkFolder(runFolder_);
  if (KEO::SLCFONT) {
    rt::report::Font f;
    f.typeface = trimmed(KEO::TYPEFACE.view());
    if (f.typeface.empty()) f.typeface = "Arial";
    f.size = KEO::FONTSIZE > 0 ? KEO::FONTSIZE : 8;
    // Keeps the low 24 bits, so 0x01000080 becomes 0x000080.
    f.color = static_cast<uint32_t>(KEO::FONTCOLOR) & 0xFFFFFF;
    f.weight = KEO::FONTSTYLE >= 100 && KEO::FONTSTYLE <= 900 ? KEO::FONTSTYLE : 400;
    report.overrideFont(f);
  }
  // Can only turn landscape on; a report that is already landscape stays so.
  if (KEO::LANDSCAPE) report.setLandscape(true);
}

std::string ReportOutput::pdfCopy(classlib::ReportManager& report) {
  if (!report.pages()) return "";
  const std::string copy = tmpFile_ + ".pdf";
  // An empty result covers all the failures: no pages, a PDF that cannot be read and a copy that
  // cannot be written.
  const std::string bytes = readFile(report.pages()->pdf());
  if (bytes.empty() || !keoserv::writeOutputFile(copy, bytes)) return "";
  return copy;
}

// "Imprimir" in the preview: to the disk file under "Disco", else to the chosen printer; a
// report the print system cannot take is offered as a PDF for the browser's own print.
void ReportOutput::print(classlib::ReportManager& report) {
  if (!report.pages()) return;
  if (destinationIs("Disco")) {
    // The disk file is the PDF itself, written under the chosen name with no ending added.
    const std::string bytes = readFile(report.pages()->pdf());
    if (bytes.empty() || !keoserv::writeOutputFile(tmpFile_, bytes)) {
      rt::message(
          "No se pudo escribir el archivo " + std::filesystem::path(tmpFile_).filename().string(),
          "Reporte", rt::Icon::Exclamation);
      return;
    }
    rt::display().openFile(tmpFile_);
    return;
  }
  // An empty answer means that the printer took the job; otherwise it is the reason shown to the
  // user. A number of copies below 1 counts as 1.
  const std::string why = keoserv::printPdf(trimmed(KEO::GENPRINT.view()), report.pages()->pdf(),
                                            name_, KEO::NCOPIAS > 0 ? KEO::NCOPIAS : 1);
  if (why.empty()) return;
  rt::message(why + "|Se ofrece el PDF para imprimirlo desde el navegador.", "Imprimir",
              rt::Icon::Exclamation);
  const std::string copy = pdfCopy(report);
  if (!copy.empty()) rt::display().openFile(copy);
}

int ReportOutput::deliver(classlib::ReportManager& report, bool completed) {
  int copies = 0;
  const rt::report::PageFiles* pages = report.pages();
  const std::vector<std::string> images = pages ? pages->images() : std::vector<std::string>{};
  const int n = static_cast<int>(images.size());
  if (pages && observer()) observer()(*pages);
  // Pages are counted from 1 in this call, hence the shift in the index.
  for (int i = 1; i <= n; ++i) keoserv::CONTEOPAGINAS(images[i - 1], n, i);
  // Does not depend on completed, so the pages of a cancelled run are packaged too. The mail
  // carries the page list and is sent only when at least one page was copied.
  if ((destinationIs("MetaFile") || destinationIs("Email")) && n > 0) {
    copies = packagePages(images, tmpFile_, report.spec().geometryLine());
    if (destinationIs("Email") && copies > 0)
      keoserv::O_ENVIARMAIL(0, std::string(KEO::COMPANIA.view()), "", "", "", tmpFile_ + ".wsy",
                            std::string(KEO::PROCESO.view()), "");
  }
  if (completed && n > 0 && pages) {
    // The two functions refer to the report and to this object, which both outlive the preview, as
    // it ends with this block.
    classlib::PreviewWindow preview(
        *pages, n, [&] { print(report); }, [&] { return pdfCopy(report); });
    preview.keepSettings(&core::settings(), name_);
    preview.run();
  }
  if (workFile_ >= 0) {
    ::close(workFile_);
    // Marks the descriptor as closed, so the destructor does not close the number again after the
    // system may have given it to another file.
    workFile_ = -1;
  }
  return copies;
}

}  // namespace pavrq::reports
