// The relation manager: what hangs on a row of a table (the rows of other tables that name it
// by its key) and what deleting it or changing that key does to them. A relation either
// cascades a delete (the children go with their parent, in the same transaction) or refuses
// it while children exist; a change of the parent's key columns is refused while children
// name the old values, so a child never loses its parent.
//
// The shared data library declares its relations here; the form deletes and rewrites through
// removeRelated and updateRelated, which act like the table's remove and update when the table
// has no relation.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classlib/record_copy.h"
#include "db/decl.h"
#include "db/status.h"
#include "db/table.h"

namespace classlib {

enum class OnDelete {
  Cascade,  // the children are deleted with the parent
  Refuse,   // the parent is not deleted while it has children
};

struct Relation {
  const db::TableDecl* parent = nullptr;
  const db::TableDecl* child = nullptr;
  // Parent column, child column: the child names its parent by these.
  std::vector<std::pair<std::string, std::string>> columns;
  OnDelete onDelete = OnDelete::Refuse;
  // What the children are to the user, for the refusals: "asignaciones de proveedores".
  std::string childrenWords;
  // A table manager of the child table's own, so that no buffer of the caller is touched.
  std::function<std::unique_ptr<db::Table>()> makeChild;
};

// How the user names a row: "la requisición 00000004", and its key as a thing that changes:
// "el número del ítem 0002".
struct RecordWords {
  std::function<std::string(const db::Table&)> record;
  std::function<std::string(const db::Table&)> key;
};

// Declares a relation; the tables' words, once per table. Declaring the same relation twice
// keeps one.
void addRelation(Relation relation);
void setRecordWords(const db::TableDecl& table, RecordWords words);
bool hasRelations(const db::TableDecl& table);

// The outcome of a delete or change through the relations: the table layer's status, and when
// a relation refused, the Spanish sentence that says why (the status is then BadRequest).
struct RelatedWrite {
  db::Status status;
  std::string refusal;
  bool ok() const { return status.ok(); }
};

// Deletes the row in the table's buffer (the one last read) with the children that cascade, in
// one transaction over the tables involved; nothing is deleted when any relation refuses.
RelatedWrite removeRelated(db::Table& table);
// Rewrites the row with the buffer; refused when a key column that children name differs
// from `before` (the row as it was read) and children name the old values.
RelatedWrite updateRelated(db::Table& table, const RecordCopy& before);

}  // namespace classlib
