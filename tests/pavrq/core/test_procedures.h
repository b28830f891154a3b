// Window procedures of the test suite, built on the module's frame the way the module's own
// procedures are: a browse over the routes (VIA) with insert, change, delete and close buttons,
// whose child procedure 1 is a form over the same table, and a window that hands VIA an SQL
// statement and applies one of the two rules when the database refuses it.
#pragma once

#include <string>

#include "pavrq/core/frame.h"

namespace frametest {

inline constexpr const char* kBrowseName = "pavrq:TestBrwVIA";
inline constexpr const char* kBrowseTitle = "Vías";
inline constexpr const char* kFormName = "pavrq:TestFrmVIA";
inline constexpr const char* kFormTitle = "Registro de Vía";
inline constexpr const char* kSqlName = "pavrq:TestSqlVIA";
inline constexpr const char* kSqlTitle = "Consulta de Vías";

// The browse: list "?Browse:1" (Código, Descripción), "?Insert", "?Change", "?Delete",
// "?Close". Leaves its response in GLOBALRESPONSE.
void TestBrwVIA();
// The form under GLOBALREQUEST: "?VIA:VIA" (required, prompt "?VIA:VIA:Prompt" "Código:"),
// "?VIA:DESCRIPCION" (prompt "?DescripcionPrompt" "Descripción:" just before it), "?OK",
// "?Cancel"; both fields carry screen settings of table prefix "VIA".
void TestFrmVIA();
// "?Consultar" hands VIA `statement`; a refusal goes through the frame under `rule`. When the
// procedure goes on, "?Estado" shows "Continúa".
void TestSqlVIA(const std::string& statement, pavrq::core::SqlRule rule);

// The list's actions as the last browse left them when it ended.
struct ListActions {
  bool insert = false, change = false, remove = false, popup = false;
};
ListActions lastBrowseActions();

// The module objects the frame linked to the last TestSqlVIA window, as its setup saw them.
struct LinkedObjects {
  const void* errors = nullptr;
  const void* translator = nullptr;
  const void* toolbar = nullptr;
  const void* vcrRequest = nullptr;
};
LinkedObjects lastLinkedObjects();

}  // namespace frametest
