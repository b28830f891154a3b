// The reports of the module. Each runs the output-device dialog, prints with its progress
// window, delivers its pages (page copies, list file, mail) and shows the preview.
#pragma once

namespace pavrq {

void RptRQIRES();     // requested quantities by article over a range of requisition numbers
void RptRQIRESCLA();  // the same over the classification filter, with groups and what to order

}  // namespace pavrq
