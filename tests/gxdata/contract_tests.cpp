// What the module and the other modules of the application rely on in the shared tables: the
// columns they name (with their kind and width), the row order where columns are read by
// position, the keys they read by, and the types of the shared variables. A script's SQL names
// the columns as TABLE.COLUMN, so the created schema must answer to those names on every
// backend.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "db/schema.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "support/test_database.h"

namespace {

// "RQU:CNSRQU text 40", "RQU:F_SOLICITUD date", "RQU:NRO_COTIZ short"...
const char* const kColumns[] = {
    // Requisitions.
    "RQU:CNSRQU text 40", "RQU:COMPANIA text 20", "RQU:BODEGA text 2", "RQU:NRO_RQU text 16",
    "RQU:TIPO_REQ text 1", "RQU:CARGOD text 1", "RQU:F_SOLICITUD date", "RQU:F_REQUERIDA date",
    "RQU:F_COMPRAS date", "RQU:USUARIO text 30", "RQU:NRO_COTIZ short", "RQU:ESTADO text 1",
    "RQU:OBSERVACIONES text", "RQUI:CNSRQU text 40", "RQUI:ITEM_RQU text 4",
    "RQUI:ARTICULO text 16", "RQUI:DESCRIPCION text 250", "RQUI:UPG text 4",
    "RQUI:COMPRADOR text 20", "RQUI:VIA text 3", "RQUI:Q_SOLICITADA real", "RQUI:Q_ORDENADA real",
    "RQUI:Q_BODEGA real", "RQUI:UNDCIAL text 4", "RQUI:TRAMITE text 1",
    "RQUI:OBSERVACIONES text 255", "RQUI:AREA text 20", "RQUI:DPTO text 20", "RQUI:CCOSTO text 20",
    "RQUI:PROYECTO text 20", "RQUI:SECCION text 20", "RQUI:SUCURSAL text 20",
    "RQUI:UBICACION text 20", "RQUI:GRUPO text 20", "RQUI:SUBGRUPO text 20",
    "RQUI:PRODUCTO text 20", "RQUI:IDTERCERO text 20", "RQUZ:CNSRQU text 40",
    "RQUZ:ITEM_RQU text 4", "RQUZ:ARTICULO text 16", "RQUZ:COMPRADOR text 20", "RQUZ:UPG text 4",
    "RQUZ:VIA text 3", "RQUZ:TIPO_REQ text 1", "RQUZ:IDTERCERO text 20", "RQUZ:CNSCTZ text 40",
    "RQUZ:ITEM_CTZ text 4",
    // Articles, machines, groups and units.
    "ART:CNSART long", "ART:COMPANIA text 20", "ART:BODEGA text 2", "ART:ARTICULO text 16",
    "ART:DESCRIPCION text 250", "ART:PRESENTACION text 80", "ART:TIPO text 1", "ART:UPG text 4",
    "ART:MARCA text 15", "ART:UNIDAD text 4", "ART:Q_MAXIMO real", "ART:Q_MINIMO real",
    "ART:Q_REORDEN real", "ART:TIPO_REORDEN text 1", "ART:DIAS_ENTREGA real", "ART:F_ULTTRANS date",
    "ART:IDALTERNA text 20", "ART:DESCALTERNA text 80", "ART:GRUPOART text", "MAQ:MAQUINA text 16",
    "MAQ:DESCRIPCION text 250", "MAQ:UPG text 4", "MAQ:COMPANIA text 20", "GRA:GRUPOART text 20",
    "GRA:DESCRIPCION text", "UNC:COMPANIA text 20", "UNC:BODEGA text 2", "UNC:UNIDAD text 4",
    "UNC:UNDCIAL text 4", "UNI:COMPANIA text 20", "UNI:BODEGA text 2", "UNI:UNIDAD text 4",
    // Suppliers and supply groups.
    "PRO:CNSPRO long", "PRO:IDTERCERO text 20", "PRO:RAZONSOCIAL text 200", "PRO:NIT text 20",
    "PRO:DIRECCION text 160", "PRO:TELEFONOS text 35", "PROT:CNSPROT long",
    "PROT:IDTERCERO text 20", "PROT:IDCONTACTO text 20", "PROT:NOMBRE text 160",
    "PROT:DIRECCION text 30", "PROT:TELEFONO text 35", "PROT:SEXO text 1", "PROT:EMAIL text 100",
    "GSA:COMPANIA text 20", "GSA:BODEGA text 2", "GSA:UPG text 4", "GSA:DESCRIPCION text 60",
    "GSA:COMPRADOR text 20", "GSAP:COMPANIA text 20", "GSAP:BODEGA text 2", "GSAP:UPG text 4",
    "GSAP:IDTERCERO text 20", "GSAP:INDICE real",
    // Purchasing documents.
    "CTZ:CNSCTZ text 40", "CTZ:NRO_CTZ text 16", "CTZI:CNSCTZ text 40", "CTZI:ITEM_CTZ text 4",
    "OCP:CNSOCP text 40", "OCP:NRO_OC text 16", "OCPI:CNSOCP text 40", "OCPI:ITEM_OC text 4",
    "OCPI:Q_RECIBIDA real", "OCPI:CNSCTZ text 40", "OCPI:ITEM_CTZ text 4", "RMR:CNSRMR text 40",
    "RMR:RMR text 16", "RMRI:CNSRMR text 40", "RMRI:ITEM_RMR text 4", "RMRI:CNSOCP text 40",
    "RMRI:ITEM_OC text 4",
    // Parameters, staff, dimensions, stock and work tables.
    "VCO:COMPRADOR text 20", "VCO:VIA text 3", "VCO:TRANS_RQU text 2", "FUN:IDFUNCIONARIO text 20",
    "VIA:VIA text 3", "TRA:COMPANIA text 20", "TRA:TRANS text 2", "TRR:COMPANIA text 20",
    "TRR:BODEGA text 2", "TRR:TRANS text 2", "TRR:INDICE text 20", "DTR:PORCIA byte",
    "DTS:INDICE text 20", "DTS:CODIGO text 20", "DTX:INDICE text 20", "DTX:CODIGO text 20",
    "DTX:COMPANIA text 20", "TRC:COMPANIA text 20", "TRC:INDICE text 20", "TRC:JERARQUIA text 1",
    "DTUP:COMPANIA text", "DTUP:INDICEPAPA text", "DTUP:CODIGOPAPA text", "DTUP:INDICEHIJO text 20",
    "DTUP:CODIGOHIJO text 20", "SAI:Q_INICIAL real", "SAI:EXIST real", "SAI:COSTO real",
    "VSV:IDVARIABLE text", "VSV:VALOR text", "WDUM:CAMPO1 text", "WDUM:CAMPO2 text"};

// Keys by name and the columns they begin with.
const std::map<std::string, std::vector<std::string>> kKeys = {
    {"RQU:RQULLAVE0", {"CNSRQU"}},
    {"RQU:RQULLAVE", {"COMPANIA", "BODEGA", "NRO_RQU"}},
    {"RQU:RQULLAVE1", {"COMPANIA", "BODEGA", "ESTADO"}},
    {"RQUI:RQUILLAVE", {"CNSRQU", "ITEM_RQU"}},
    {"RQUI:RQUILLAVE1", {"ARTICULO"}},
    {"RQUZ:RQUZLLAVE", {"CNSRQU", "ITEM_RQU", "ARTICULO", "IDTERCERO"}},
    {"RQUZ:RQUZLLAVE1", {"IDTERCERO"}},
    {"ART:ARTLLAVE", {"COMPANIA", "BODEGA", "ARTICULO"}},
    {"ART:ARTLLAVE0", {}},
    {"ART:ARTLLAVE3", {}},
    {"ART:ARTLLAVE4", {}},
    {"ART:ARTLLAVE5", {}},
    {"ART:ARTLLAVE8", {}},
    {"MAQ:MAQLLAVE", {"COMPANIA", "MAQUINA"}},
    {"GRA:GRALLAVE", {}},
    {"UNC:UNCLLAVE", {"COMPANIA", "BODEGA", "UNIDAD", "UNDCIAL"}},
    {"UNI:UNILLAVE", {"COMPANIA", "BODEGA", "UNIDAD"}},
    {"PRO:PROLLAVE", {"IDTERCERO"}},
    {"PRO:PROLLAVE1", {"RAZONSOCIAL"}},
    {"PRO:PROLLAVE0", {}},
    {"PROT:PROTLLAVE1", {"IDTERCERO", "IDCONTACTO"}},
    {"GSA:GSALLAVE", {"COMPANIA", "BODEGA", "UPG"}},
    {"GSAP:GSAPLLAVE", {}},
    {"GSAP:GSAPLLAVE2", {}},
    {"GSAP:GSAPLLAVE3", {}},
    {"CTZ:CTZLLAVE0", {"CNSCTZ"}},
    {"OCP:OCPLLAVE0", {"CNSOCP"}},
    {"OCPI:OCPILLAVE1", {"CNSCTZ", "ITEM_CTZ"}},
    {"RMR:RMRLLAVE0", {"CNSRMR"}},
    {"VCO:VCOLLAVE", {}},
    {"FUN:FUNLLAVE", {"IDFUNCIONARIO"}},
    {"VIA:VIALLAVE", {"VIA"}},
    {"TRA:TRALLAVE", {"COMPANIA", "TRANS"}},
    {"DTS:DTSLLAVE", {"INDICE", "CODIGO"}},
    {"DTX:DTXLLAVE", {"INDICE", "CODIGO", "COMPANIA"}},
    {"TRC:TRCLLAVE", {"COMPANIA", "INDICE"}},
};

// Columns read by position follow one another in the row in this order.
const std::vector<std::vector<std::string>> kRowOrders = {
    {"ART:CNSART", "ART:COMPANIA", "ART:BODEGA", "ART:ARTICULO", "ART:DESCRIPCION",
     "ART:PRESENTACION", "ART:TIPO", "ART:UPG", "ART:MARCA", "ART:UNIDAD", "ART:Q_MAXIMO",
     "ART:Q_MINIMO", "ART:Q_REORDEN", "ART:TIPO_REORDEN", "ART:DIAS_ENTREGA", "ART:F_ULTTRANS",
     "ART:IDALTERNA", "ART:DESCALTERNA", "ART:GRUPOART"},
    // The business partner follows the product, and the dimensions keep their order.
    {"RQUI:AREA", "RQUI:DPTO", "RQUI:CCOSTO", "RQUI:PROYECTO", "RQUI:SECCION", "RQUI:SUCURSAL",
     "RQUI:UBICACION", "RQUI:GRUPO", "RQUI:SUBGRUPO", "RQUI:PRODUCTO", "RQUI:IDTERCERO"},
    // The first column of a lookup table is its code; a work table's first two are texts.
    {"MAQ:MAQUINA", "MAQ:DESCRIPCION", "MAQ:UPG", "MAQ:COMPANIA"},
    {"UNC:COMPANIA", "UNC:BODEGA", "UNC:UNIDAD", "UNC:UNDCIAL"},
    {"WDUM:CAMPO1", "WDUM:CAMPO2"},
};

const db::TableDecl* tableOf(const std::string& label) {
  const std::string prefix = label.substr(0, label.find(':'));
  for (const db::TableDecl* d : gxdata::allTables())
    if (d->prefix() == prefix) return d;
  return nullptr;
}

struct Bound {
  std::string label;
  std::string kind;    // text, date, real, long, short, byte
  uint32_t width = 0;  // a text's width; 0 where the width is left open
};

Bound parse(const char* line) {
  std::istringstream in(line);
  Bound b;
  in >> b.label >> b.kind >> b.width;
  return b;
}

TEST(Contract, ColumnsHaveTheirNamesKindsAndWidths) {
  for (const char* line : kColumns) {
    const Bound b = parse(line);
    SCOPED_TRACE(line);
    const db::TableDecl* d = tableOf(b.label);
    ASSERT_NE(d, nullptr);
    const int i = d->columnIndex(b.label);
    ASSERT_GE(i, 0) << "no such column";
    const db::Column& c = d->columns()[static_cast<size_t>(i)];
    EXPECT_EQ(d->label(i), b.label) << "spelt differently";
    // Where the width is left open, only the kind binds.
    const std::string kind = db::kindOf(c);
    EXPECT_EQ(b.width ? kind : kind.substr(0, kind.find(' ')),
              b.width ? b.kind + " " + std::to_string(b.width) : b.kind);
  }
  for (const std::vector<std::string>& order : kRowOrders) {
    const db::TableDecl* d = tableOf(order.front());
    ASSERT_NE(d, nullptr);
    for (size_t k = 1; k < order.size(); ++k)
      EXPECT_EQ(d->columnIndex(order[k]), d->columnIndex(order[k - 1]) + 1)
          << order[k] << " does not follow " << order[k - 1];
  }
}

TEST(Contract, KeysBeginWithTheirColumns) {
  for (const auto& [label, columns] : kKeys) {
    SCOPED_TRACE(label);
    const db::TableDecl* d = tableOf(label);
    ASSERT_NE(d, nullptr);
    const db::Key* key = d->key(label.substr(label.find(':') + 1));
    ASSERT_NE(key, nullptr) << "no such key";
    ASSERT_GE(key->parts.size(), columns.size());
    for (size_t k = 0; k < columns.size(); ++k) {
      EXPECT_EQ(d->columns()[static_cast<size_t>(key->parts[k].column)].name, columns[k]);
      EXPECT_FALSE(key->parts[k].descending) << columns[k];
    }
  }
  // One assignment per item and supplier.
  EXPECT_TRUE(gxdata::RQUZ_decl().key("RQUZLLAVE")->unique);
}

TEST(Contract, SharedVariablesHaveTheirTypes) {
  static_assert(std::is_same_v<decltype(GLO::CIAUSR), rt::Text<20>>);
  static_assert(std::is_same_v<decltype(GLO::BODEGA), rt::Text<2>>);
  static_assert(std::is_same_v<decltype(GLO::PREFIJOCNS), rt::Text<40>>);
  static_assert(std::is_same_v<decltype(GLO::STRING), rt::Text<250>>);
  static_assert(std::is_same_v<decltype(GLO::INDICE), rt::Text<20>>);
  static_assert(std::is_same_v<decltype(GLO::UND), rt::Text<4>>);
  static_assert(std::is_same_v<decltype(GLO::FILTRADO), rt::Text<10040>>);
  static_assert(std::is_same_v<decltype(GLO::ORDEN), rt::Text<10040>>);
  static_assert(std::is_same_v<decltype(GLO::RPMTO), rt::Text<255>>);
  static_assert(std::is_same_v<decltype(GLO::FECHA), rt::Date>);
  static_assert(std::is_same_v<decltype(KEO::APLICACION), rt::Text<12>>);
  static_assert(std::is_same_v<decltype(KEO::GRUPO), rt::Text<4>>);
  static_assert(std::is_same_v<decltype(KEO::PROCESO), rt::Text<25>>);
  static_assert(std::is_same_v<decltype(KEO::CNFOPCION), rt::Text<60>>);
  static_assert(std::is_same_v<decltype(KEO::DESTINO), rt::Text<9>>);
  static_assert(std::is_same_v<decltype(KEO::A_ADI), uint8_t>);
  static_assert(std::is_same_v<decltype(gxdata::QCL_Row::CLASIFICA), rt::Text<60>>);
  static_assert(std::is_same_v<decltype(gxdata::QCL_Row::DESDE), rt::Text<20>>);
  static_assert(std::is_same_v<decltype(gxdata::QCL_Row::HASTA), rt::Text<20>>);
  static_assert(std::is_same_v<decltype(gxdata::QCL_Row::CAMPO), rt::Text<40>>);
  static_assert(std::is_same_v<decltype(gxdata::QCL_Row::SORTNAME), rt::Text<20>>);
  static_assert(std::is_same_v<decltype(gxdata::PCTO_Group::LOTENROINTERNO), rt::Text<40>>);
  static_assert(std::is_same_v<decltype(gxdata::PCTO_Group::VALOR), double>);
  SUCCEED();
}

// The schema as created answers SQL that names the columns TABLE.COLUMN, as scripts and the
// statements the module builds do.
TEST(Contract, TheCreatedSchemaAnswersToTheseNames) {
  testsupport::TestDatabase tdb;
  ASSERT_TRUE(tdb.ok()) << tdb.error();
  ASSERT_TRUE(db::createSchema(gxdata::allTables()).ok());
  std::map<std::string, std::string> selects;  // table -> its columns as TABLE.COLUMN
  for (const char* line : kColumns) {
    std::string label = parse(line).label;
    const std::string table = label.substr(0, label.find(':'));
    label[label.find(':')] = '.';
    std::string& s = selects[table];
    s += (s.empty() ? "" : ", ") + label;
  }
  for (const auto& [table, columns] : selects) {
    const db::Status st = db::exec("SELECT " + columns + " FROM " + table + " WHERE 1 = 0");
    EXPECT_TRUE(st.ok()) << table << ": " << st.text();
  }
}

}  // namespace
