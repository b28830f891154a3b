// A procedure's declaration: everything the module knows about a procedure as data, in one
// place at the top of its file. Its identity (export name, procedure name, titles) feeds the
// export table, the menu and the rights; its controls, in window order, build the window and
// give the field list of the screen settings and the list of controls that can be restricted;
// its lists, code fields and child procedures are wired by the frame (core/declared_frame.h).
//
// `Vars` is what the bindings, tables and code fields are taken from: a small struct of
// references to the procedure's record buffers and variables.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/browse_list.h"
#include "classlib/view.h"
#include "db/table.h"
#include "pavrq/core/window_spec.h"
#include "runtime/window/binding.h"
#include "runtime/window/window.h"

namespace pavrq::core {

// A vector with a default constructor of its own: GCC 12 fails on a defaulted vector member of
// a class template given designated initializers.
template <class T>
struct Rows : std::vector<T> {
  using std::vector<T>::vector;
  Rows() {}
};

// The rows of `parts` one after another (a declaration's controls made of shared parts).
template <class T>
Rows<T> concat(std::initializer_list<Rows<T>> parts) {
  Rows<T> out;
  for (const Rows<T>& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Who a procedure is.
struct Identity {
  std::string exportName{};     // "PAVRQ:FRMRQU"
  std::string procedureName{};  // "pavrq:FrmRQU", spelled as the procedure table spells it
  std::string title{};          // "Registro de Requisición"
  void (*run)() = nullptr;      // the exported procedure
  // A form's titles under the insert and change requests; "View Record" under view.
  std::string insertTitle{};
  std::string changeTitle{};
};

// The flags of a control.
inline constexpr unsigned kSettings = 1;    // has screen settings (a form's field list)
inline constexpr unsigned kRestricted = 2;  // can be restricted
inline constexpr unsigned kBoth = kSettings | kRestricted;

template <class Vars>
struct ControlDecl {
  SpecKind kind = SpecKind::Sheet;
  std::string use{};
  std::string text{};
  std::string picture{};
  std::string tip{};
  std::string parent{};  // "" at the top of the window
  std::function<rt::Binding(Vars&)> bind{};
  unsigned flags = 0;
  Rows<std::string> entries{};  // a drop list's texts
};

struct ColumnDecl {
  std::string header{};
  std::string picture{};
  int width = 0;  // characters; 0 = carried in the row, not shown
  std::string field{};
  rt::Justify justify = rt::Justify::Left;
};

struct OrderDecl {
  std::string key{};  // the key's name in its table ("RQULLAVE")
  classlib::LocatorKind locator = classlib::LocatorKind::None;
  std::string locatorField{};  // a component of the key ("RQU:NRO_RQU")
  std::string tab{};           // the tab that shows the list in this order ("" for none)
  std::string entry{};         // the entry field whose accepted text positions it in this order
};

// A list over a table (a control of kind List with the same use label).
template <class Vars>
struct ListDecl {
  std::string use{};  // "?Browse:1"
  std::function<db::Table&(Vars&)> table{};
  Rows<ColumnDecl> columns{};
  Rows<rt::ColumnGroup> groups{};
  classlib::BrowseButtons buttons = {};  // insert, change, delete, select
  int form = 0;                          // the child that runs the form of the buttons
  Rows<OrderDecl> orders{};
  // The first `range` components of the first order's key are held at the buffer's values,
  // which `prime` puts there (again each time the list it follows moves).
  int range = 0;
  std::function<void(Vars&)> prime{};
  std::string follows{};       // the list whose highlighted row this one shows the rows of
  std::string filter{};        // in the expression language
  std::string entryLocator{};  // the entry field a locator types into
  bool headerSort = false;     // sorts by its column headers
  int pageSize = 0;            // 0: the list's own
};

// A code field: a field whose value must be a key of another table's row, with a "..."
// button that runs its lookup. When `applies` says no the row is skipped (another row of the
// same field then applies).
template <class Vars>
struct CodeFieldDecl {
  std::string field{};                         // "?RQUI:UPG"
  std::string button{};                        // "?CallLookup:2"; "" without one
  std::function<rt::TextBase&(Vars&)> code{};  // the record's field the code is in
  std::function<db::Table&(Vars&)> table{};
  std::string key{};                      // the key the code is read by ("GSALLAVE")
  std::function<void(Vars&)> putKey{};    // the key values into the table's buffer
  std::function<void(Vars&)> copyBack{};  // the chosen row's code into the record
  int child = 0;                          // the lookup as a child of the frame, or
  void (*lookup)() = nullptr;             // called directly with the select request
  std::function<bool(Vars&)> applies{};   // empty: always
  bool clearWhenMissing = false;  // readCode() of a code without a row clears the table's buffer
};

// A child procedure by number (a list's form, a code field's lookup, a button's procedure).
struct ChildDecl {
  int number = 0;
  void (*procedure)() = nullptr;
};

template <class Vars>
struct Declaration {
  Identity identity = {};
  Rows<ControlDecl<Vars>> controls{};
  std::string settingsPrefix{};  // the table prefix of the screen settings ("RQU")
  Rows<ListDecl<Vars>> lists{};
  Rows<CodeFieldDecl<Vars>> codes{};
  Rows<ChildDecl> children{};
  // The controls that can be restricted, in the order the rights window lists them, when that
  // is not the order of the controls flagged kRestricted (a window whose tab order differs
  // from its layout); empty: the flagged ones in window order.
  Rows<std::string> restrictable{};
};

// The labels a declaration names that its own controls do not define (parents, list buttons,
// code fields, locators; a field's prompt is "<use>:Prompt"), and labels defined twice.
template <class Vars>
std::vector<std::string> labelProblems(const Declaration<Vars>& d);

// ----- The registry: every declared procedure, filled as the module's files are linked. -----

struct Registered {
  const Identity* identity = nullptr;
  std::function<std::vector<std::string>()> check{};  // the declaration's label problems
};

// Every declared procedure, in no particular order.
const std::vector<Registered>& declaredProcedures();
void registerProcedure(Registered r);

// Put one at namespace level in the procedure's file: `const core::Registration reg(kDecl);`.
struct Registration {
  template <class Vars>
  explicit Registration(const Declaration<Vars>& d) {
    registerProcedure({&d.identity, [&d] { return labelProblems(d); }});
  }
};

// ----- The label check, as data. -----

namespace detail {
std::vector<std::string> missingLabels(const std::vector<std::string_view>& defined,
                                       const std::vector<std::string_view>& named);
}  // namespace detail

template <class Vars>
std::vector<std::string> labelProblems(const Declaration<Vars>& d) {
  std::vector<std::string_view> defined, named;
  std::deque<std::string> prompts;  // the prompts' labels, which the declaration does not hold
  for (const ControlDecl<Vars>& c : d.controls) {
    defined.push_back(c.use);
    if (c.kind == SpecKind::Entry || c.kind == SpecKind::Memo || c.kind == SpecKind::DropList)
      defined.push_back(prompts.emplace_back(c.use + ":Prompt"));
    if (!c.parent.empty()) named.push_back(c.parent);
  }
  for (const ListDecl<Vars>& l : d.lists) {
    named.push_back(l.use);
    for (const std::string* b :
         {&l.buttons.insert, &l.buttons.change, &l.buttons.remove, &l.buttons.select})
      if (!b->empty()) named.push_back(*b);
    if (!l.follows.empty()) named.push_back(l.follows);
    if (!l.entryLocator.empty()) named.push_back(l.entryLocator);
    for (const OrderDecl& o : l.orders)
      for (const std::string* n : {&o.tab, &o.entry})
        if (!n->empty()) named.push_back(*n);
  }
  for (const CodeFieldDecl<Vars>& c : d.codes) {
    named.push_back(c.field);
    if (!c.button.empty()) named.push_back(c.button);
  }
  named.insert(named.end(), d.restrictable.begin(), d.restrictable.end());
  return detail::missingLabels(defined, named);
}

}  // namespace pavrq::core
