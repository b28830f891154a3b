/*
 * Builds a SOCI statement once so that it can be run repeatedly, each run fetching a block of rows
 * into one vector per result column. prepare() binds these vectors and the input slots by
 * reference, so execute() sends whatever the slots hold at that moment and leaves the block's row
 * count in rows.
 */
#include "db/detail/prepared.h"

#include "db/detail/session.h"

namespace db::detail {

void Prepared::setFetchSize(int n) {
  fetchSize = n;
  for (auto& v : texts) v.resize(n);
  for (auto& v : reals) v.resize(n);
  for (auto& v : ints) v.resize(n);
  for (auto& v : inds) v.resize(n);
}

void Prepared::execute() {
  countStatement();
  if (fetchSize > 0) setFetchSize(fetchSize);  // the driver shrinks the vectors to the rows read
  const bool got = st->execute(true);
  rows = 0;
  // With a fetch size of 100 and 30 rows found, the vectors come back with 30 elements, so rows is
  // 30.
  if (fetchSize > 0 && got) rows = static_cast<int>(inds.empty() ? 0 : inds[0].size());
}

std::unique_ptr<Prepared> prepare(soci::session& sql, std::string text, std::vector<Type> inTypes,
                                  std::vector<int> inSource, const std::vector<Type>& outTypes,
                                  int fetchSize) {
  auto p = std::make_unique<Prepared>();
  p->text = std::move(text);
  p->inSource = std::move(inSource);
  p->in.reserve(inTypes.size());
  for (Type t : inTypes) p->in.emplace_back(t);
  p->out.reserve(outTypes.size());
  for (Type t : outTypes) {
    if (t == Type::Text) {
      // The index counts within one store: Text, Real, Text gives 0, 0, 1.
      p->out.push_back({t, static_cast<int>(p->texts.size())});
      p->texts.emplace_back();
    } else if (t == Type::Real) {
      p->out.push_back({t, static_cast<int>(p->reals.size())});
      p->reals.emplace_back();
    } else {
      p->out.push_back({t, static_cast<int>(p->ints.size())});
      p->ints.emplace_back();
    }
  }
  p->inds.resize(outTypes.size());
  p->setFetchSize(outTypes.empty() ? 0 : fetchSize);

  p->st = std::make_unique<soci::statement>(sql);
  // Binding starts only after every store has its final size, since growing one could move the
  // vectors SOCI refers to. Indicators go by column position, values by store index.
  for (size_t c = 0; c < p->out.size(); ++c) {
    const OutColumn& oc = p->out[c];
    if (oc.type == Type::Text)
      p->st->exchange(soci::into(p->texts[oc.store], p->inds[c]));
    else if (oc.type == Type::Real)
      p->st->exchange(soci::into(p->reals[oc.store], p->inds[c]));
    else
      p->st->exchange(soci::into(p->ints[oc.store], p->inds[c]));
  }
  for (InSlot& s : p->in) {
    if (s.type == Type::Text)
      p->st->exchange(soci::use(s.s));
    else if (s.type == Type::Real)
      p->st->exchange(soci::use(s.d));
    else
      p->st->exchange(soci::use(s.i));
  }
  p->st->alloc();
  p->st->prepare(p->text);
  p->st->define_and_bind();
  return p;
}

}  // namespace db::detail
