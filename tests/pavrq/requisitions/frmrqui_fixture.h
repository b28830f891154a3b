// A fresh database for the requisition item form: user "ana" of group "COMP" with every right
// on the form, company "C01", warehouse "01", one stock requisition, two articles, a machine,
// supply groups, a commercial unit and employees, and small builders for items, purchasing
// parameters and the dimension tables.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/schema.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "keoserv/admin.h"
#include "keoserv/settings.h"
#include "keoserv/tables.h"
#include "pavrq/requisitions/requisitions.h"
#include "runtime/window/display.h"
#include "runtime/window/script_display.h"
#include "support/test_database.h"

namespace frmrquitest {

inline constexpr const char* kInsertTitle = "Insertando Items de Requisición";
inline constexpr const char* kChangeTitle = "Cambiando Items de Requisición";
inline constexpr const char* kProcedure = "pavrq:FrmRQUI";
// The requisition the items belong to, and another one of the same warehouse.
inline constexpr const char* kRequisition = "C01S1012026031543200001";
inline constexpr const char* kOtherRequisition = "C01S1012026031543200101";
// The transaction code of requisitions in the purchasing parameters.
inline constexpr const char* kTransaction = "RQ";

class FrmRQUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    ok(db::createSchema(gxdata::allTables()));
    ok(db::createSchema(keoserv::keoservTables()));
    KEO::USUARIO = "ana";
    KEO::APLICACION = "PAVRQ";
    KEO::GRUPO = "COMP";
    ok(keoserv::saveGroup("COMP", "Compras"));
    ok(keoserv::saveUser("ana", "Ana", "COMP", "", true));
    ok(keoserv::setGroupRights("PAVRQ", kProcedure, "COMP", {1, 1, 1, 0}));
    GLO::CIAUSR = "C01";
    GLO::IDSEDE = "S1";
    GLO::BODEGA = "01";
    GLO::UND = "";
    GLO::STRING = "";
    GLO::INDICE = "";
    addRequisition(kRequisition, "S");
    addRequisition(kOtherRequisition, "S");
    addArticle("A001", "Tornillo hexagonal", "G1", "KG");
    addArticle("A002", "Tuerca", "G2", "UN");
    addMachine("M01", "Torno CNC", "G3");
    addGroup("G1");
    addGroup("G2");
    addUnit("KG", "CAJA");
    addEmployee("E001", "COMPRADOR");
    addEmployee("E005", "ALMACEN");
    addRoute("MAR");
    gxdata::GLOBALREQUEST = gxdata::kNoRequest;
    gxdata::GLOBALRESPONSE = gxdata::kNoResponse;
  }

  // Fails the test at once when a write of the fixture is refused.
  static void ok(const db::Status& st) { ASSERT_TRUE(st.ok()) << st.text(); }

  static void addRequisition(const char* key, const char* kind) {
    gxdata::RQU_Table RQU;
    RQU.CNSRQU = key;
    RQU.COMPANIA = "C01";
    RQU.BODEGA = "01";
    RQU.NRO_RQU = key == std::string(kRequisition) ? "000001" : "000002";
    RQU.TIPO_REQ = kind;
    RQU.ESTADO = "1";
    ok(RQU.insert());
  }
  static void setKind(const char* kind) {
    gxdata::RQU_Table RQU;
    RQU.CNSRQU = kRequisition;
    ASSERT_TRUE(RQU.get(RQU.RQULLAVE0).ok());
    RQU.TIPO_REQ = kind;
    ok(RQU.update());
  }
  static void addItem(const char* key, const char* item, const char* article = "A002") {
    gxdata::RQUI_Table RQUI;
    RQUI.CNSRQU = key;
    RQUI.ITEM_RQU = item;
    RQUI.ARTICULO = article;
    RQUI.DESCRIPCION = "Tuerca";
    ok(RQUI.insert());
  }
  static void addArticle(const char* code, const char* description, const char* group,
                         const char* unit) {
    static int32_t number = 0;
    gxdata::ART_Table ART;
    ART.CNSART = ++number;
    ART.COMPANIA = "C01";
    ART.BODEGA = "01";
    ART.ARTICULO = code;
    ART.DESCRIPCION = description;
    ART.UPG = group;
    ART.UNIDAD = unit;
    ok(ART.insert());
  }
  static void addMachine(const char* code, const char* description, const char* group) {
    gxdata::MAQ_Table MAQ;
    MAQ.COMPANIA = "C01";
    MAQ.MAQUINA = code;
    MAQ.DESCRIPCION = description;
    MAQ.UPG = group;
    ok(MAQ.insert());
  }
  static void addGroup(const char* group) {
    gxdata::GSA_Table GSA;
    GSA.COMPANIA = "C01";
    GSA.BODEGA = "01";
    GSA.UPG = group;
    GSA.DESCRIPCION = std::string("Grupo ") + group;
    ok(GSA.insert());
  }
  static void addUnit(const char* base, const char* commercial) {
    gxdata::UNC_Table UNC;
    UNC.COMPANIA = "C01";
    UNC.BODEGA = "01";
    UNC.UNIDAD = base;
    UNC.UNDCIAL = commercial;
    UNC.FACTOR = 12;
    ok(UNC.insert());
  }
  static void addEmployee(const char* code, const char* category) {
    gxdata::FUN_Table FUN;
    FUN.IDFUNCIONARIO = code;
    FUN.APELLIDOS = "PEREZ";
    FUN.NOMBRES = code;
    FUN.CATEGORIA = category;
    FUN.COMPANIA = "C01";
    ok(FUN.insert());
  }
  static void addRoute(const char* code) {
    gxdata::VIA_Table VIA;
    VIA.VIA = code;
    VIA.DESCRIPCION = "Marítima";
    ok(VIA.insert());
  }
  // The purchasing parameters: default buyer and route, and the requisitions' transaction.
  static void addParameters(const char* buyer, const char* route,
                            const char* transaction = kTransaction) {
    gxdata::VCO_Table VCO;
    VCO.COMPRADOR = buyer;
    VCO.VIA = route;
    VCO.TRANS_RQU = transaction;
    ok(VCO.insert());
  }

  // ----- Dimensions. -----

  static void addDimension(const char* index, bool perCompany) {
    gxdata::DTR_Table DTR;
    DTR.INDICE = index;
    DTR.NOMBRE = index;
    DTR.PORCIA = perCompany ? 1 : 0;
    ok(DTR.insert());
  }
  // A value of a general dimension (DTS), or of a per-company one (DTX) when `company` is given.
  static void addValue(const char* index, const char* code, const char* description,
                       const char* company = nullptr) {
    if (company) {
      gxdata::DTX_Table DTX;
      DTX.INDICE = index;
      DTX.CODIGO = code;
      DTX.COMPANIA = company;
      DTX.DESCRIPCION = description;
      ok(DTX.insert());
    } else {
      gxdata::DTS_Table DTS;
      DTS.INDICE = index;
      DTS.CODIGO = code;
      DTS.DESCRIPCION = description;
      ok(DTS.insert());
    }
  }
  // The requisition transaction of C01 carries the dimension `index`.
  static void carry(const char* index) {
    gxdata::TRR_Table TRR;
    TRR.COMPANIA = "C01";
    TRR.BODEGA = "01";
    TRR.TRANS = kTransaction;
    TRR.INDICE = index;
    ok(TRR.insert());
  }
  // Values of `index` decide other dimensions (TRC flag "1").
  static void decidesOthers(const char* index) {
    gxdata::TRC_Table TRC;
    TRC.COMPANIA = "C01";
    TRC.INDICE = index;
    TRC.JERARQUIA = "1";
    ok(TRC.insert());
  }
  static void addHierarchy(const char* parentIndex, const char* parentValue, const char* childIndex,
                           const char* childValue) {
    gxdata::DTUP_Table DTUP;
    DTUP.COMPANIA = "C01";
    DTUP.INDICEPAPA = parentIndex;
    DTUP.CODIGOPAPA = parentValue;
    DTUP.INDICEHIJO = childIndex;
    DTUP.CODIGOHIJO = childValue;
    ok(DTUP.insert());
  }

  // ----- What the table holds. -----

  // The item numbers of a requisition, in item order.
  static std::vector<std::string> storedItems(const char* key) {
    gxdata::RQUI_Table RQUI;
    RQUI.CNSRQU = key;
    std::vector<std::string> items;
    if (RQUI.set(RQUI.RQUILLAVE, 1).ok())
      while (RQUI.next().ok() && RQUI.CNSRQU == key) items.emplace_back(RQUI.ITEM_RQU.clipped());
    return items;
  }
  static std::optional<gxdata::RQUI_Record> storedItem(const char* item) {
    gxdata::RQUI_Table RQUI;
    RQUI.CNSRQU = kRequisition;
    RQUI.ITEM_RQU = item;
    if (!RQUI.get(RQUI.RQUILLAVE).ok()) return std::nullopt;
    return RQUI.record();
  }

  // Runs the form under `request` with the requisition in the RQU buffer; for change, view and
  // delete the item `item` is read into the RQUI buffer first, as the browse leaves it.
  // Answers GLOBALRESPONSE.
  static uint8_t runForm(rt::ScriptDisplay& s, uint8_t request, const char* item = "") {
    auto& RQU = gxdata::RQU();
    RQU.clear();
    RQU.CNSRQU = kRequisition;
    EXPECT_TRUE(RQU.get(RQU.RQULLAVE0).ok());
    auto& RQUI = gxdata::RQUI();
    RQUI.clear();
    if (request != gxdata::kInsert) {
      RQUI.CNSRQU = kRequisition;
      RQUI.ITEM_RQU = item;
      EXPECT_TRUE(RQUI.get(RQUI.RQUILLAVE).ok()) << item;
    }
    gxdata::GLOBALREQUEST = request;
    rt::ScopedDisplay use(s);
    pavrq::FrmRQUI();
    return gxdata::GLOBALRESPONSE;
  }

  testsupport::TestDatabase tdb;
};

}  // namespace frmrquitest
