// Purchasing parameters, transactions, consecutives and system variables.
#include "gxdata/tables/gcsp.h"
#include "gxdata/tables/gcss.h"
#include "gxdata/tables/tra.h"
#include "gxdata/tables/vco.h"
#include "gxdata/tables/vsv.h"
#include "host/demo/demo_parts.h"

namespace host::demo {
namespace {

struct Transaction {
  const char* code;
  const char* description;
};
constexpr Transaction kTransactions[] = {
    {kRequisitionTransaction, "Requisición de compra"},
    {"OC", "Orden de compra"},
    {"EA", "Entrada de almacén"},
};

struct Variable {
  const char* name;
  const char* value;
  const char* description;
  const char* type;
};
constexpr Variable kVariables[] = {
    {"RQUI:Imp_Unidad", "UNI", "Imprimir Unidad Ccial ó Bodega", "Alfanumerica"},
    {"Sys:FormatFecha", "@D12", "Formato Fecha Mssql=@D12 Oracle=@D10", "Alfanumerica"},
    {"Rpt:Logo", "logo.png", "Logo de los reportes", "Alfanumerica"},
};

}  // namespace

db::Status loadParameters(Demo& demo) {
  // The purchasing defaults are the row with a blank code.
  auto& VCO = gxdata::VCO();
  VCO.clear();
  VCO.COMPRADOR = "MRODRIGUEZ";
  VCO.VIA = "TER";
  VCO.TRANS_RQU = kRequisitionTransaction;
  if (db::Status st = ensureRow(VCO, demo); !st.ok()) return st;

  auto& TRA = gxdata::TRA();
  for (const Transaction& t : kTransactions) {
    TRA.clear();
    TRA.COMPANIA = kDemoCompany;
    TRA.TRANS = t.code;
    TRA.DESCRIPCION = t.description;
    if (db::Status st = ensureRow(TRA, demo); !st.ok()) return st;
  }

  struct Counter {
    const char* prefix;
    const char* description;
    int taken;
  };
  // The counters stand after the numbers the demo documents use, so the next requisition or
  // quotation made in a window takes a free number.
  const Counter counters[] = {
      {"RQU", "Requisiciones de compra", requisitionNumbersTaken()},
      {"CTZ", "Solicitudes de cotización", quotationNumbersTaken()},
  };
  auto& GCSP = gxdata::GCSP();
  auto& GCSS = gxdata::GCSS();
  for (const Counter& c : counters) {
    GCSP.clear();
    GCSP.PREFIJO = c.prefix;
    GCSP.DESCRIPCION = c.description;
    if (db::Status st = ensureRow(GCSP, demo); !st.ok()) return st;
    GCSS.clear();
    GCSS.COMPANIA = kDemoCompany;
    GCSS.PREFIJO = c.prefix;
    GCSS.ULTIMO = c.taken;
    GCSS.LONGITUD = 8;
    if (db::Status st = ensureRow(GCSS, demo); !st.ok()) return st;
    // A counter that was there before the demo is only moved forward, never back.
    if (GCSS.ULTIMO < c.taken) {
      GCSS.ULTIMO = c.taken;
      if (db::Status st = GCSS.update(); !st.ok()) return failedOn(GCSS, st);
    }
  }

  auto& VSV = gxdata::VSV();
  for (const Variable& v : kVariables) {
    VSV.clear();
    VSV.IDVARIABLE = v.name;
    VSV.VALOR = v.value;
    VSV.DESCRIPCION = v.description;
    VSV.TIPO = v.type;
    if (db::Status st = ensureRow(VSV, demo); !st.ok()) return st;
  }
  return db::Status::OK();
}

}  // namespace host::demo
