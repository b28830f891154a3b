// The range window and the summary's classification fields, run by user "ana" at warehouse 01
// of C01 with every right on them and on the item query they open.
#pragma once

#include "../requisitions/fixture.h"
#include "pavrq/reports/report_windows.h"

namespace rpttest {

using rqutest::RecordingDisplay;
using rqutest::runProcedure;

class ReportWindowTest : public rqutest::RequisitionTest {
 protected:
  void SetUp() override {
    RequisitionTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* p :
         {"Pavrq:WinSlcRQU", "pavrq:winclaRQU", "pavrq:FrmQCLRQU", "pavrq:SlcRQURQUI"})
      allow(p, pavrqtest::kAllRights);
    GLO::QCL.clear();
    GLO::NRO_D = "";
    GLO::NRO_H = "";
  }
};

}  // namespace rpttest
