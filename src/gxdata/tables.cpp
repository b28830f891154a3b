/*
 * Lists the shared tables twice, once as declarations and once as the calling thread's managers. A
 * new table goes into both lists at the same place, since callers may pair them by position.
 */
#include "gxdata/tables.h"

namespace gxdata {

const std::vector<const db::TableDecl*>& allTables() {
  // Built on the first call and shared by all threads afterwards, which is fine as nothing changes
  // it.
  static const std::vector<const db::TableDecl*> tables{
      &RQU_decl(), &RQUI_decl(), &RQUZ_decl(), &ART_decl(),  &MAQ_decl(),  &GRA_decl(),
      &UNC_decl(), &UNI_decl(),  &PRO_decl(),  &PROT_decl(), &GSA_decl(),  &GSAP_decl(),
      &CTZ_decl(), &CTZI_decl(), &OCP_decl(),  &OCPI_decl(), &RMR_decl(),  &RMRI_decl(),
      &VCO_decl(), &FUN_decl(),  &VIA_decl(),  &TRA_decl(),  &GCSP_decl(), &GCSS_decl(),
      &MND_decl(), &WQBS_decl(), &TRR_decl(),  &DTR_decl(),  &DTS_decl(),  &DTX_decl(),
      &TRC_decl(), &DTUP_decl(), &SAI_decl(),  &VSV_decl(),  &WDUM_decl(), &RQUG_decl()};
  return tables;
}

std::vector<db::Table*> tablesOfThisThread() {
  // Each accessor call makes the manager if this thread has none. The pointers lead to per-thread
  // objects, so they must not be kept past the thread's end or used from another thread.
  return {&RQU(),  &RQUI(), &RQUZ(), &ART(), &MAQ(),  &GRA(),  &UNC(),  &UNI(),  &PRO(),
          &PROT(), &GSA(),  &GSAP(), &CTZ(), &CTZI(), &OCP(),  &OCPI(), &RMR(),  &RMRI(),
          &VCO(),  &FUN(),  &VIA(),  &TRA(), &GCSP(), &GCSS(), &MND(),  &WQBS(), &TRR(),
          &DTR(),  &DTS(),  &DTX(),  &TRC(), &DTUP(), &SAI(),  &VSV(),  &WDUM(), &RQUG()};
}

}  // namespace gxdata
