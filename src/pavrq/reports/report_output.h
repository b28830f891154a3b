// The way every report of the module runs and delivers its pages: the output-device dialog
// before the report window, printing to a disk file, the "Archivo" work file, the page count,
// the page copies and their list file for "MetaFile" and "Email", the mail, and the preview.
// All files are named from KEO:TMPFILE, which lies in the user's own output folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/report_manager.h"
#include "runtime/report/layout.h"

namespace pavrq::reports {

// The logo file when KEO:LOGO names one that exists, else "".
std::string logoFile();

// The driving rows of every report: the system variable "Rpt:Logo"; without it nothing prints.
std::string logoRowsStatement();

// Copies the non-empty page images to TMPFILE + "001.wmf", "002.wmf" ... and, when any was
// copied, writes the list file TMPFILE + ".wsy" (the geometry line, then the copies' names).
// Answers the number of copies.
int packagePages(const std::vector<std::string>& images, std::string_view tmpFile,
                 std::string_view geometryLine);

// Sees the pages of every run before they are delivered (the report tests keep their dumps);
// an empty function for none.
void setPagesObserver(std::function<void(const rt::report::PageFiles&)> observer);

class ReportOutput {
 public:
  explicit ReportOutput(std::string reportName) : name_(std::move(reportName)) {}
  ~ReportOutput();
  ReportOutput(const ReportOutput&) = delete;
  ReportOutput& operator=(const ReportOutput&) = delete;

  // Before the report window: sets KEO:PROCESO, GLO:FECHA and GLO:HORA, runs the device
  // dialog and prepares the destination. False when the report must end at once.
  bool open();
  // The report's opening settings (font, orientation, work folder) onto its manager.
  void apply(classlib::ReportManager& report);
  // After printing: page count, packaging, mail, the preview when the report completed, and
  // the work file closed. Answers the number of page copies made.
  int deliver(classlib::ReportManager& report, bool completed);

 private:
  void print(classlib::ReportManager& report);
  std::string pdfCopy(classlib::ReportManager& report);

  std::string name_;
  std::string runFolder_;
  std::string tmpFile_;
  int workFile_ = -1;  // the ".syt" file of "Archivo"
};

}  // namespace pavrq::reports
