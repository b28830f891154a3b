/*
 * Checks the runtime's in-memory record queue: placing and removing rows by position, sorting by
 * fields or by a key function, searching, and inserting into an order that is already sorted. Rows
 * are compared mostly through their names, which tell apart rows whose sorted field is equal.
 * Positions taken or returned by get(), insert(), erase(), add() and find() count from 1, while
 * the subscript and at() count from 0, so both bases appear side by side.
 */
#include "runtime/queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Row {
  rt::Text<5> code;
  std::string name;
  int group = 0;
  double rank = 0;
  unsigned count = 0;
};

std::vector<std::string> names(const rt::Queue<Row>& q) {
  std::vector<std::string> r;
  for (const Row& row : q) r.push_back(row.name);
  return r;
}

using Names = std::vector<std::string>;

TEST(Queue, PositionsCountFromOneAndIndexesFromZero) {
  rt::Queue<Row> q;
  EXPECT_EQ(q.add({"A", "a"}), 1u);
  EXPECT_EQ(q.add({"C", "c"}), 2u);
  EXPECT_EQ(q.insert(2, {"B", "b"}), 2u);
  EXPECT_EQ(names(q), (Names{"a", "b", "c"}));
  EXPECT_EQ(q.get(1)->name, "a");
  EXPECT_EQ(q[0].name, "a");
  EXPECT_EQ(q.at(2).name, "c");
  EXPECT_EQ(q.get(0), nullptr);
  EXPECT_EQ(q.get(4), nullptr);
  EXPECT_THROW(q.at(3), std::out_of_range);

  EXPECT_EQ(q.insert(99, {"D", "d"}), 4u);  // past the end appends
  EXPECT_EQ(q.insert(0, {"Z", "z"}), 1u);   // 0 counts as 1
  EXPECT_EQ(names(q), (Names{"z", "a", "b", "c", "d"}));
  EXPECT_TRUE(q.erase(1));
  EXPECT_FALSE(q.erase(5));
  EXPECT_FALSE(q.erase(0));
  EXPECT_EQ(q.records(), 4u);
  q.clear();
  EXPECT_TRUE(q.empty());
}

TEST(Queue, SortsStablyBySeveralFieldsAndDirections) {
  rt::Queue<Row> q;
  q.add({"", "p", 2, 1.5});
  q.add({"", "q", 1, 0.5});
  q.add({"", "r", 2, 3.0});
  q.add({"", "s", 1, 0.5});
  q.add({"", "t", 2, 1.5});
  // Group ascends first, then rank descends inside each group: q and s tie at 0.5 in group 1, and
  // r with 3.0 passes p and t with 1.5 in group 2.
  q.sort(&Row::group, rt::descending(&Row::rank));
  EXPECT_EQ(names(q), (Names{"q", "s", "r", "p", "t"}));  // equal rows keep their order
  // Sorts the order left by the previous sort, not the order of adding, so r stays ahead of p and
  // t.
  q.sort(rt::descending(&Row::group));
  EXPECT_EQ(names(q), (Names{"r", "p", "t", "q", "s"}));
}

TEST(Queue, TextFieldsSortAndMatchIgnoringTrailingBlanks) {
  rt::Queue<Row> q;
  q.add({"10", "ten"});
  q.add({"2", "two"});
  q.add({" ", "blank"});
  q.add({"1", "one"});
  // Codes compare as text, not as numbers, which puts "10" before "2".
  q.sort(&Row::code);
  EXPECT_EQ(names(q), (Names{"blank", "one", "ten", "two"}));  // a blank sorts below "1"
  EXPECT_EQ(q.find(&Row::code, "2    "), 4u);
  EXPECT_EQ(q.find(&Row::code, std::string("10")), 3u);
  EXPECT_EQ(q.find(&Row::code, rt::Text<2>("1")), 2u);
  EXPECT_EQ(q.find(&Row::code, ""), 1u);
  EXPECT_EQ(q.find(&Row::code, "3"), rt::Queue<Row>::npos);
}

TEST(Queue, KeyFunctionsAndNumericLookups) {
  rt::Queue<Row> q;
  q.add({"", "beta", 0, 0, 3});
  q.add({"", "Alfa", 0, 0, 1});
  q.add({"", "ñu", 0, 0, 2});
  q.add({"", "Ñandú", 0, 0, 0});
  // The key makes the order ignore case: "ÑANDÚ" comes before "ÑU" because A precedes U, though
  // one name starts with a capital and the other does not.
  q.sort([](const Row& r) { return rt::upper(r.name); });
  EXPECT_EQ(names(q), (Names{"Alfa", "beta", "Ñandú", "ñu"}));
  q.sortWith([](const Row& a, const Row& b) { return a.count > b.count; });
  EXPECT_EQ(names(q), (Names{"beta", "ñu", "Alfa", "Ñandú"}));
  EXPECT_EQ(q.find(&Row::count, 1), 3u);
  EXPECT_EQ(q.find(&Row::count, -1), rt::Queue<Row>::npos);  // not 4294967295
  EXPECT_EQ(q.findIf([](const Row& r) { return r.name.starts_with("Ñ"); }), 4u);
}

TEST(Queue, AddSortedKeepsTheOrderAndPlacesAfterEquals) {
  rt::Queue<Row> q;
  // Each returned position is the row's place at that moment, not its final one. B goes to 1, A
  // pushes it down and takes 1, C takes 3, the second B follows the first at 3, and "A " equals
  // "A" and lands after it at 2.
  const Row rows[] = {{"B", "b1"}, {"A", "a1"}, {"C", "c1"}, {"B", "b2"}, {"A ", "a2"}};
  std::vector<size_t> positions;
  for (const Row& r : rows) positions.push_back(q.addSorted(r, &Row::code));
  EXPECT_EQ(names(q), (Names{"a1", "a2", "b1", "b2", "c1"}));
  EXPECT_EQ(positions, (std::vector<size_t>{1, 1, 3, 3, 2}));

  rt::Queue<Row> ranking;
  for (double rank : {2.0, 5.0, 1.0, 5.0})
    ranking.addSorted({"", "", 0, rank}, rt::descending(&Row::rank));
  std::vector<double> ranks;
  for (const Row& r : ranking) ranks.push_back(r.rank);
  EXPECT_EQ(ranks, (std::vector<double>{5, 5, 2, 1}));
}

}  // namespace
