/*
 * Keeps a process-wide list of parent and child tables and applies it when a parent row is deleted
 * or its key changes. removeRelated() opens a transaction over the whole tree of tables, lets
 * clearUnder() walk it depth first, and then removes the row itself. updateRelated() finds which
 * relations the edit touches by switching the table's buffer between the old and new values, and
 * refuses if children still name the old ones. Both write inside the transaction and commit last,
 * so an early return leaves without a commit.
 */
#include "classlib/relations.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "classlib/row_count.h"
#include "classlib/view_values.h"
#include "db/database.h"
#include "db/transaction.h"

namespace classlib {

namespace {

// The mutex guards both containers. Tables are matched by the address of their declaration, so a
// table must be represented by one and the same TableDecl object throughout.
struct Registry {
  std::mutex mutex;
  std::vector<Relation> relations;
  std::map<const db::TableDecl*, RecordWords> words;
};

// A function-local static is built on first use, so relations can be declared during static
// initialization of other files, whatever the order.
Registry& registry() {
  static Registry r;
  return r;
}

// Returns copies so that the lock is released before the caller goes on. Callers recurse into this
// function and run SQL, and the mutex is not recursive.
std::vector<Relation> childrenOf(const db::TableDecl& table) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  std::vector<Relation> out;
  for (const Relation& rel : r.relations)
    if (rel.parent == &table) out.push_back(rel);
  return out;
}

RecordWords wordsOf(const db::TableDecl& table) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const auto it = r.words.find(&table);
  return it == r.words.end() ? RecordWords{} : it->second;
}

std::string recordWords(const db::Table& t) {
  const RecordWords w = wordsOf(t.decl());
  return w.record ? w.record(t) : "el registro";
}

std::string keyWords(const db::Table& t) {
  const RecordWords w = wordsOf(t.decl());
  return w.key ? w.key(t) : "la clave del registro";
}

// "FROM child WHERE" the child's columns equal to the parent row's values, bound
// ("RQUZ WHERE RQUZ.CNSRQU = $1 AND …"), after `verb` ("SELECT COUNT(*)", "DELETE").
db::BoundStatement childStatement(std::string_view verb, const Relation& r,
                                  const db::Table& parent) {
  // The relation needs at least one column pair, because WHERE is written before the loop.
  db::BoundStatement s{std::string(verb) + " FROM " + r.child->name() + " WHERE ", {}};
  bool first = true;
  for (const auto& [parentColumn, childColumn] : r.columns) {
    if (!first) s.text += " AND ";
    first = false;
    s.text += r.child->name() + "." + childColumn + " = " +
              placeholder(s.values, sqlBoundValue(parent, parent.decl().columnIndex(parentColumn)));
  }
  return s;
}

int64_t childCount(const Relation& r, const db::Table& parent) {
  return countRows(childStatement("SELECT COUNT(*)", r, parent));
}

db::Status countFailed() {
  return db::Status(db::Code::SqlError, "the rows that hang on the row could not be counted");
}

// Every table a delete of `table` may touch: itself and its descendants.
void tablesUnder(const db::TableDecl& table, std::vector<std::string>& names) {
  // A name already listed ends the descent, which keeps a table related to itself, or a ring of
  // tables, from recursing without end.
  if (std::find(names.begin(), names.end(), table.name()) != names.end()) return;
  names.push_back(table.name());
  // Refuse relations are followed too, since their children are counted inside the same
  // transaction.
  for (const Relation& r : childrenOf(table)) tablesUnder(*r.child, names);
}

// Checks that the row in `row`'s buffer may go with everything that cascades from it, then
// deletes what cascades (the row itself stays). `top` is the row the user deletes.
RelatedWrite clearUnder(const db::Table& row, const db::Table& top) {
  for (const Relation& r : childrenOf(row.decl())) {
    if (r.onDelete == OnDelete::Refuse) {
      const int64_t n = childCount(r, row);
      // A negative count means the query failed; treating it as zero would let a delete through
      // with children unchecked.
      if (n < 0) return {countFailed(), ""};
      if (n == 0) continue;
      std::string why = "No se puede borrar " + recordWords(top) + ": ";
      // The addresses tell whether the refusal concerns the row the user chose or one below it. In
      // the second case the sentence names both: the top row cannot be deleted because the lower
      // row has children.
      why += &row == &top ? "tiene " + r.childrenWords + "."
                          : recordWords(row) + " tiene " + r.childrenWords + ".";
      return {db::Status(db::Code::BadRequest, why), why};
    }
    // Cascade: each child may have children of its own. They are read first, then handled, so
    // that no statement is open while others run.
    std::unique_ptr<db::Table> child = r.makeChild();
    std::vector<RecordCopy> rows;
    const db::BoundStatement select = childStatement("SELECT *", r, row);
    if (db::Status st = child->sql(select.text, select.values); !st.ok()) return {st, ""};
    while (child->next().ok()) rows.push_back(RecordCopy::of(*child));
    // The loop above ends on any status that is not ok; EndOfData is the normal end, and anything
    // else is a failed read that must not pass for a complete list.
    if (child->lastStatus().code() != db::Code::EndOfData && !child->lastStatus().ok())
      return {child->lastStatus(), ""};
    for (const RecordCopy& c : rows) {
      // The recursive call takes its key values from the buffer, so the saved row has to be put
      // back first. Grandchildren are thereby deleted before the children they hang on.
      c.restore(*child);
      if (RelatedWrite w = clearUnder(*child, top); !w.ok()) return w;
    }
    if (!rows.empty()) {
      // One statement removes all the children read above, since it is built from the parent row
      // with the same condition as the SELECT.
      const db::BoundStatement remove = childStatement("DELETE", r, row);
      if (db::Status st = child->sql(remove.text, remove.values); !st.ok()) return {st, ""};
    }
  }
  return {db::Status::OK(), ""};
}

}  // namespace

void addRelation(Relation relation) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // The delete rule and the words are not compared: a second declaration with the same tables and
  // columns is dropped, and the first one's rule stays.
  for (const Relation& known : r.relations)
    if (known.parent == relation.parent && known.child == relation.child &&
        known.columns == relation.columns)
      return;
  r.relations.push_back(std::move(relation));
}

void setRecordWords(const db::TableDecl& table, RecordWords words) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.words[&table] = std::move(words);
}

bool hasRelations(const db::TableDecl& table) {
  return !childrenOf(table).empty();
}

RelatedWrite removeRelated(db::Table& table) {
  if (!hasRelations(table.decl())) return {table.remove(), ""};
  std::vector<std::string> names;
  tablesUnder(table.decl(), names);
  db::Transaction tx(names);
  if (!tx.status().ok()) return {tx.status(), ""};
  // The same object is passed twice on purpose: clearUnder() recognizes the top row by its
  // address.
  if (RelatedWrite w = clearUnder(table, table); !w.ok()) return w;
  if (db::Status st = table.remove(); !st.ok()) return {st, ""};
  return {tx.commit(), ""};
}

RelatedWrite updateRelated(db::Table& table, const RecordCopy& before) {
  const std::vector<Relation> relations = childrenOf(table.decl());
  if (relations.empty() || before.empty()) return {table.update(), ""};
  // The user's edits live in the buffer alone, so they are saved before the old values go in.
  // Every path below must restore them before it updates or returns.
  const RecordCopy now = RecordCopy::of(table);
  // The relations whose parent columns the change moves.
  std::vector<const Relation*> moved;
  // From here on the buffer holds the old values at the start of each comparison; the loop
  // switches to the new ones for one literal and then switches back.
  before.restore(table);
  for (const Relation& r : relations) {
    for (const auto& column : r.columns) {
      const int c = table.decl().columnIndex(column.first);
      const std::string old = columnLiteral(table, c);
      now.restore(table);
      const bool changed = columnLiteral(table, c) != old;
      before.restore(table);
      if (changed) {
        moved.push_back(&r);
        break;
      }
    }
  }
  if (moved.empty()) {
    now.restore(table);
    return {table.update(), ""};
  }
  std::vector<std::string> names = {table.decl().name()};
  for (const Relation* r : moved) names.push_back(r->child->name());
  db::Transaction tx(names);
  if (!tx.status().ok()) {
    now.restore(table);
    return {tx.status(), ""};
  }
  for (const Relation* r : moved) {
    const int64_t n = childCount(*r, table);  // the buffer holds the old values here
    if (n == 0) continue;
    // The sentence is built before the new values return, so that keyWords() names the key the
    // children still refer to.
    const std::string why =
        n < 0 ? "" : "No se puede cambiar " + keyWords(table) + ": tiene " + r->childrenWords + ".";
    now.restore(table);
    if (n < 0) return {countFailed(), ""};
    return {db::Status(db::Code::BadRequest, why), why};
  }
  now.restore(table);
  if (db::Status st = table.update(); !st.ok()) return {st, ""};
  return {tx.commit(), ""};
}

}  // namespace classlib
