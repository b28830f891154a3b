// The expression language: values, parsing, bound names, evaluation, and the SQL a filter or an
// order expression becomes.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/expr/expr.h"
#include "runtime/text.h"

namespace {

using rt::expr::BindingTable;
using rt::expr::ErrorCode;
using rt::expr::Value;

// A stand-in for a browse's view: field labels with a current value; the SQL column of a label
// is the label with '.' for ':'.
class FieldTable : public rt::expr::Resolver {
 public:
  // Adds a label or replaces its value. Whether a text or a number is stored matters beyond
  // evaluation: the translation treats text and numeric columns differently.
  void set(const std::string& label, Value v) { values_[label] = std::move(v); }

  // The lookup is exact, so labels are set in upper case with a colon. That is the form parsed
  // names arrive in: both "rqu:estado" and "RQUZ.VIA" are found.
  std::optional<Value> value(std::string_view name) override {
    auto it = values_.find(std::string(name));
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  // Only a label that has been set has a column. The first colon is replaced, so a label must
  // contain one.
  std::optional<std::string> sqlColumn(std::string_view name) override {
    if (!values_.count(std::string(name))) return std::nullopt;
    std::string column(name);
    column[column.find(':')] = '.';
    return column;
  }

 private:
  std::map<std::string, Value> values_;
};

// The literal writer handed to the translation. Quotes inside the text are doubled, as SQL
// requires.
std::string quote(std::string_view s) {
  std::string r = "'";
  for (char c : s) {
    if (c == '\'') r += '\'';
    r += c;
  }
  return r + "'";
}

// The names of a quotation run: the view's fields, and the procedure's variables bound over
// them.
class ExprTest : public ::testing::Test {
 protected:
  // The variables are bound by address, so a test that changes a member changes what the next
  // evaluation sees. glo:ciausr is lower case with trailing blanks while the company fields hold
  // "C1", so the two match only when the filter converts the case.
  ExprTest() : names(&fields) {
    fields.set("RQU:ESTADO", "1");
    fields.set("RQU:COMPANIA", "C1");
    fields.set("RQU:BODEGA", "01");
    fields.set("GSAP:INDICE", 4.5);
    fields.set("GSAP:COMPANIA", "C1");
    fields.set("GSAP:BODEGA", "01");
    fields.set("GSAP:IDTERCERO", "P1");
    fields.set("RQUZ:CNSCTZ", "");
    fields.set("RQUZ:COMPRADOR", "B1");
    fields.set("RQUZ:IDTERCERO", "P1");
    fields.set("RQUZ:VIA", "V");
    fields.set("RQUZ:UPG", "G1");
    fields.set("RQUZ:TIPO_REQ", "S");
    fields.set("VSV:IDVARIABLE", "Rpt:Logo");
    ciausr = "c1  ";
    bodega = "01";
    names.bind("glo:ciausr", &ciausr);
    names.bind("glo:bodega", &bodega);
    names.bind("loc:rquz:cnsCTZ", &cnsctz);
    names.bind("loc:exist", &exist);
    names.bind("loc:n", &count);
    // A binding to a function instead of a variable: it can be read, but there is nothing to store
    // into, so assign() refuses it.
    names.bind("loc:tipo", [] { return Value("Unico"); });
  }

  // Parse and evaluation failures come back through the same Result, which lets one table of cases
  // check both kinds of error.
  rt::expr::Result<Value> eval(const std::string& text) {
    auto e = rt::expr::parse(text);
    if (!e.ok()) return e.status();
    return rt::expr::evaluate(*e, names);
  }

  // An empty result normally means the filter has no SQL form. A text that does not parse also
  // returns empty, but it is reported as a failure first, so a typing mistake cannot pass for an
  // expected refusal.
  std::optional<std::string> sql(const std::string& text) {
    auto e = rt::expr::parse(text);
    EXPECT_TRUE(e.ok()) << text << ": " << e.status().message();
    if (!e.ok()) return std::nullopt;
    return rt::expr::toSql(*e, names, quote);
  }

  FieldTable fields;
  BindingTable names;
  rt::Text<20> ciausr;
  rt::Text<2> bodega;
  // Not given a value in the constructor, so filters that use it compare with a blank text.
  rt::Text<40> cnsctz;
  double exist = 12.5;
  int32_t count = 3;
};

// Comparisons and logical operators answer 1 or 0. Concatenation binds looser than addition, so "1
// + 2 & 3" is 3 joined to 3, "33". In "'5x' > 40" the text is not numeric, so "5x" is compared
// with "40" as texts and is greater. "0 AND NOSUCH:NAME" gives 0 without an error because the
// right side is not needed. INSTRING takes a step and a start: with step 3 from 1, 'bc' is tried
// at 1 and 4 and missed at 2.
TEST_F(ExprTest, EvaluatesExpressions) {
  struct Case {
    const char* text;
    Value expected;
  };
  const Case cases[] = {
      // arithmetic and precedence
      {"1 + 2 * 3", 7},
      {"(1 + 2) * 3", 9},
      {"10 - 4 - 3", 3},
      {"-2 * 3", -6},
      {"- -2", 2},
      {"7 / 2", 3.5},
      {"1 + 2 & 3", "33"},
      // a text used as a number is its leading numeric part
      {"'12abc' + 1", 13},
      {"'' + 0", 0},
      {"' -3.5' * 2", -7},
      {"'.5' + 0", 0.5},
      // a number used as a text is its shortest decimal text
      {"5 & ''", "5"},
      {"2.5 & 'x'", "2.5x"},
      {"'a' & 'b' & 'c'", "abc"},
      {"'It''s'", "It's"},
      {"RQUZ:COMPRADOR & RQUZ:IDTERCERO & RQUZ:VIA & RQUZ:UPG & RQUZ:TIPO_REQ", "B1P1VG1S"},
      // texts compare case-sensitively, ignoring trailing (not leading) blanks
      {"'abc' = 'abc  '", 1},
      {"'abc' = 'ABC'", 0},
      {"' abc' = 'abc'", 0},
      {"'' < '1'", 1},
      {"'10' < '9'", 1},
      {"'b' > 'a' AND 'B' < 'a'", 1},
      // a number against a text: numerically when the text is numeric, else as texts
      {"10 < '9'", 0},
      {"RQU:ESTADO = 1", 1},
      {"'1.0' = 1", 1},
      {"' 7 ' = 7", 1},
      {"'abc' = 0", 0},
      {"'' = 0", 0},
      {"'5x' > 40", 1},
      // NOT binds tighter than AND, AND tighter than OR, comparisons tighter than NOT
      {"NOT 1 = 2", 1},
      {"NOT 0 AND 0", 0},
      {"1 OR 0 AND 0", 1},
      {"0 AND 1 OR 1", 1},
      {"NOT '  '", 1},
      {"NOT 'x'", 0},
      {"0 AND NOSUCH:NAME", 0},
      // names and functions ignore case; TABLE.COLUMN is the field TABLE:COLUMN
      {"upper(Glo:CiaUsr) = 'C1'", 1},
      {"rqu:estado = '1' and RQUZ.VIA = 'V'", 1},
      {"loc:exist * 2 + loc:n", 28},
      {"loc:tipo", "Unico"},
      {"Upper(clip(RQUZ:cnsCTZ)) <= Upper(clip(loc:rquz:cnsCTZ))", 1},
      // functions
      {"CLIP('ab  ') & '|'", "ab|"},
      {"LOWER('AbC')", "abc"},
      {"SUB('abcdef', 2, 3)", "bcd"},
      {"SUB('abc', 2, 10)", "bc"},
      {"SUB('abc', 0, 2)", "a"},
      {"SUB('abc', 2, 0)", ""},
      {"LEN('año  ')", 5},
      {"SUB('año', 2, 1)", "ñ"},
      {"INSTRING('c', 'abcabc', 1, 1)", 3},
      {"INSTRING('c', 'abcabc', 1, 4)", 6},
      {"INSTRING('bc', 'abcabc', 3, 1)", 0},
      {"INSTRING('bc', 'abcabc')", 2},
      {"INSTRING('a', 'abcabc', -1, 6)", 4},
      {"INSTRING('', 'abc')", 0},
      {"INSTRING('ñ', 'añoño')", 2},
      {"ABS(-3)", 3},
      {"INT(-2.7)", -2},
      {"LEFT('  ab')", "ab"},
      {"LEFT('abcdef', 3)", "abc"},
      {"NUMERIC('12.5')", 1},
      {"NUMERIC('12a')", 0},
      {"NUMERIC(3)", 1},
  };
  for (const Case& c : cases) {
    // A failed evaluation has no value to compare, so the loop stops here with the message rather
    // than reading the result.
    auto v = eval(c.text);
    ASSERT_TRUE(v.ok()) << c.text << ": " << v.status().message();
    EXPECT_EQ(*v, c.expected) << c.text;
  }
}

// Positions count from 1 and in characters, not bytes: in "'ñ' = ñ" the second ñ is at 7, though
// the first takes two bytes in UTF-8. An early end is reported one past the last character, so the
// 13 characters of "RQU:ESTADO = " give 14. An unclosed text is placed at its opening quote, and a
// division by zero at its operator.
TEST_F(ExprTest, AnswersErrorsWithTheirPosition) {
  struct Case {
    const char* text;
    // The code tells a text that cannot be parsed from one that parses but fails on evaluation,
    // such as an unknown name or function.
    ErrorCode code;
    const char* message;
  };
  const Case cases[] = {
      {"(RQU:ESTADO = '1'))", ErrorCode::Syntax, "unexpected ')' at 19"},
      {"RQU:ESTADO = ", ErrorCode::Syntax, "unexpected end of expression at 14"},
      {"", ErrorCode::Syntax, "unexpected end of expression at 1"},
      {"UPPER(RQU:ESTADO", ErrorCode::Syntax, "unexpected end of expression at 17"},
      {"1 + * 2", ErrorCode::Syntax, "unexpected '*' at 5"},
      {"RQU:ESTADO = 'abc", ErrorCode::Syntax, "text without closing quote at 14"},
      {"a # b", ErrorCode::Syntax, "unexpected '#' at 3"},
      {"'ñ' = ñ", ErrorCode::Syntax, "unexpected 'ñ' at 7"},
      {"RQU:ESTADO '1'", ErrorCode::Syntax, "unexpected '1' at 12"},
      {"x = NOT y", ErrorCode::Syntax, "unexpected 'NOT' at 5"},
      {"1 = SUB('a', 1)", ErrorCode::Syntax, "wrong number of arguments for SUB at 5"},
      {"NOSUCH:NAME = 1", ErrorCode::UnknownName, "unknown name NOSUCH:NAME at 1"},
      {"FOO(1) = 1", ErrorCode::UnknownFunction, "unknown function FOO at 1"},
      {"1 + 1 / (loc:n - 3)", ErrorCode::Arithmetic, "division by zero at 7"},
  };
  for (const Case& c : cases) {
    auto v = eval(c.text);
    ASSERT_FALSE(v.ok()) << c.text;
    EXPECT_EQ(v.status().code(), c.code) << c.text;
    EXPECT_EQ(v.status().message(), c.message) << c.text;
  }
}

// Nesting far beyond any real filter is a syntax error, not a crash of the process; the depth
// the language allows still parses.
TEST_F(ExprTest, RefusesNestingTooDeepForTheStack) {
  // One entry for each way to nest: parentheses, function calls and the two prefix operators,
  // which need nothing to close them.
  const struct {
    std::string open;
    const char* close;
  } runs[] = {{"(", ")"}, {"UPPER(", ")"}, {"NOT ", ""}, {"-", ""}};
  for (const auto& r : runs) {
    std::string deep, shallow;
    // The deep text has no closing parts, since the parser has to give up on depth long before it
    // could miss them. The message checked below proves that depth was the reason.
    for (int i = 0; i < 100000; ++i) deep += r.open;
    deep += "1";
    // 150 levels, properly closed, must still parse, so a lower limit in the parser would fail
    // here.
    for (int i = 0; i < 150; ++i) shallow += r.open;
    shallow += "1";
    for (int i = 0; i < 150; ++i) shallow += r.close;
    const auto refused = rt::expr::parse(deep);
    ASSERT_FALSE(refused.ok()) << r.open;
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // position that ends the message is left open, as it depends on the depth limit.
    EXPECT_EQ(refused.status().message().rfind("expression nested too deeply at ", 0), 0u)
        << refused.status().message();
    EXPECT_TRUE(rt::expr::parse(shallow).ok()) << r.open;
  }
}

// The written text is compared with the text of its own second parse, not with the input, because
// writing normalises names to upper case. A second pass that changed anything would mean that
// parentheses, quotes or precedence were lost on the way.
TEST_F(ExprTest, WritesExpressionsBackAsTheyParse) {
  const char* texts[] = {
      "(gsap:compania = glo:ciausr and gsap:bodega = glo:bodega)",
      "NOT (a OR b) AND -x * (y - 2) & 'it''s' <> SUB(z, 1, 2)",
      "RQUZ.VIA >= ' P1 '",
  };
  for (const char* text : texts) {
    auto first = rt::expr::parse(text);
    ASSERT_TRUE(first.ok()) << text;
    std::string written = rt::expr::toText(*first);
    auto again = rt::expr::parse(written);
    ASSERT_TRUE(again.ok()) << written;
    EXPECT_EQ(rt::expr::toText(*again), written);
  }
  EXPECT_EQ(rt::expr::toText(*rt::expr::parse("(gsap:compania = glo:ciausr)")),
            "(GSAP:COMPANIA = GLO:CIAUSR)");
}

// The expression is parsed once and evaluated twice, and the second result shows the new values,
// so parsing must not copy what a variable holds. The first result also shows that concatenation
// keeps the trailing blanks of "c1  ".
TEST_F(ExprTest, BoundVariablesAreReadWhenUsed) {
  auto e = rt::expr::parse("glo:ciausr & '/' & loc:n");
  ASSERT_TRUE(e.ok());
  EXPECT_EQ(*rt::expr::evaluate(*e, names), Value("c1  /3"));
  ciausr = "C9";
  count = 7;
  EXPECT_EQ(*rt::expr::evaluate(*e, names), Value("C9/7"));
}

// A bound name hides the parent's field for both questions. Once RQU:ESTADO is a variable it must
// stop being a column, or the SQL would filter on the table's value instead of the variable's.
// Unbinding brings the field back, and the mixed spellings show that bindings ignore case.
TEST_F(ExprTest, BindingsHideTheParentAndAreNeverColumns) {
  EXPECT_EQ(names.sqlColumn("RQU:ESTADO"), "RQU.ESTADO");  // asked of the parent
  rt::Text<1> estado = "X";
  names.bind("rqu:estado", &estado);
  EXPECT_EQ(names.value("RQU:ESTADO"), Value("X"));
  EXPECT_EQ(names.sqlColumn("RQU:ESTADO"), std::nullopt);
  names.unbind("RQU:Estado");
  EXPECT_EQ(names.value("RQU:ESTADO"), Value("1"));
  EXPECT_EQ(names.value("NOSUCH"), std::nullopt);
  // With no parent to ask, an unbound name is simply unknown.
  BindingTable alone;
  EXPECT_EQ(alone.value("GLO:CIAUSR"), std::nullopt);
}

// The value is converted to the variable's type: a text is cut to its width, 2.5 becomes "2.5",
// "12abc" gives its leading number 12, and -7.9 loses its fraction towards zero to give -7. The
// answer is false for a computed binding and for a name that only the parent knows.
TEST_F(ExprTest, AssignStoresIntoTheBoundVariable) {
  EXPECT_TRUE(names.assign("GLO:BODEGA", Value("0123")));
  EXPECT_EQ(bodega.str(), "01");  // cut to the width of the text
  EXPECT_TRUE(names.assign("glo:ciausr", Value(2.5)));
  EXPECT_EQ(ciausr.str(), "2.5");
  EXPECT_TRUE(names.assign("LOC:N", Value("12abc")));
  EXPECT_EQ(count, 12);
  EXPECT_TRUE(names.assign("LOC:N", Value(-7.9)));
  EXPECT_EQ(count, -7);
  EXPECT_FALSE(names.assign("LOC:TIPO", Value("x")));    // a computed value
  EXPECT_FALSE(names.assign("RQU:ESTADO", Value("x")));  // not bound here
}

// A part without columns is evaluated first and enters the SQL as a literal, so "loc:n = 3"
// becomes "1 = 1" and a bound text becomes a quoted one without its trailing blanks. What remains
// must mean the same in SQL for any row. "RQU:ESTADO = 1" is refused because the evaluator
// compares as numbers or as texts depending on what each row holds.
TEST_F(ExprTest, TranslatesFiltersIntoSql) {
  struct Case {
    const char* filter;
    // An empty optional means the filter has no SQL form and must be evaluated row by row.
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"(RQU:ESTADO =  '1')", "(RQU.ESTADO = '1')"},
      {"(gsap:compania = glo:ciausr and gsap:bodega = glo:bodega)",
       "(GSAP.COMPANIA = 'c1' AND GSAP.BODEGA = '01')"},
      {"(Upper(clip(RQU:COMPANIA)) = Upper(clip(glo:ciausr)) AND Upper(clip(RQU:BODEGA)) = "
       "Upper(clip(glo:BODEGA)) AND Upper(clip(RQUZ:cnsCTZ)) <= Upper(clip(loc:rquz:cnsCTZ)) And "
       " RQUZ.IDTERCERO >= 'P1' AND  RQUZ.IDTERCERO <= 'P1')",
       "(UPPER(RTRIM(RQU.COMPANIA)) = 'C1' AND UPPER(RTRIM(RQU.BODEGA)) = '01' AND "
       "UPPER(RTRIM(RQUZ.CNSCTZ)) <= '' AND RQUZ.IDTERCERO >= 'P1' AND RQUZ.IDTERCERO <= 'P1')"},
      {"UPPER(VSV:IDVARIABLE) = 'RPT:LOGO'", "UPPER(VSV.IDVARIABLE) = 'RPT:LOGO'"},
      {"LOWER(RQU:ESTADO) <> 'x'", "LOWER(RQU.ESTADO) <> 'x'"},
      {"RQU:COMPANIA = 'O''Neil  '", "RQU.COMPANIA = 'O''Neil'"},
      {"RQU:ESTADO = '1' OR RQU:ESTADO = '2'", "(RQU.ESTADO = '1' OR RQU.ESTADO = '2')"},
      {"NOT RQU:ESTADO = 'X'", "NOT (RQU.ESTADO = 'X')"},
      {"NOT (RQU:ESTADO = 'X')", "NOT (RQU.ESTADO = 'X')"},
      {"GSAP:INDICE > 2", "GSAP.INDICE > 2"},
      {"GSAP:INDICE >= '2.5'", "GSAP.INDICE >= 2.5"},
      {"GSAP:INDICE * 2 + loc:n > -1", "GSAP.INDICE * 2 + 3 > -1"},
      {"-GSAP:INDICE < loc:exist", "-GSAP.INDICE < 12.5"},
      {"RQUZ:COMPRADOR & RQUZ:IDTERCERO = 'B1P1'", "RQUZ.COMPRADOR || RQUZ.IDTERCERO = 'B1P1'"},
      // blanks inside a concatenation count, so the whole is clipped instead
      {"'A ' & RQUZ:VIA = 'A V'", "RTRIM('A ' || RQUZ.VIA) = 'A V'"},
      {"RQUZ:VIA = RQUZ:VIA & ' '", "RQUZ.VIA = RTRIM(RQUZ.VIA || ' ')"},
      // a bare column is true when not blank / not zero
      {"RQU:ESTADO", "RQU.ESTADO <> ''"},
      {"GSAP:INDICE AND NOT RQUZ:CNSCTZ", "GSAP.INDICE <> 0 AND NOT (RQUZ.CNSCTZ <> '')"},
      // parts without a column are computed now, whatever they call
      {"loc:n = 3 AND RQU:ESTADO = '1'", "1 = 1 AND RQU.ESTADO = '1'"},
      {"SUB(glo:ciausr, 1, 1) = RQU:COMPANIA", "'c' = RQU.COMPANIA"},
      {"RQU:COMPANIA = glo:ciausr & '-' & loc:n", "RQU.COMPANIA = 'c1  -3'"},
      // left to the per-row evaluation
      {"SUB(RQU:COMPANIA, 1, 1) = 'C'", std::nullopt},
      {"INSTRING('1', RQU:ESTADO) > 0", std::nullopt},
      {"LEN(RQU:ESTADO) = 1", std::nullopt},
      {"FOO(RQU:ESTADO) = 1", std::nullopt},
      {"FOO(1) = RQU:ESTADO", std::nullopt},
      {"NOSUCH:NAME = RQU:ESTADO", std::nullopt},
      {"RQU:ESTADO = 1", std::nullopt},
      {"GSAP:INDICE = 'abc'", std::nullopt},
      {"GSAP:INDICE = RQU:ESTADO", std::nullopt},
      {"GSAP:INDICE / 2 > 1", std::nullopt},
      {"RQU:ESTADO + 1 > 1", std::nullopt},
      {"UPPER(GSAP:INDICE) = '4.5'", std::nullopt},
      {"GSAP:INDICE & 'x' = '4.5x'", std::nullopt},
      {"(RQU:ESTADO = '1') = 1", std::nullopt},
      {"RQU:ESTADO = '1' AND SUB(RQU:ESTADO, 1, 1) = '1'", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(sql(c.filter), c.expected) << c.filter;
}

// The resolver here knows a column but no value, so nothing says whether T:A is text or number.
// Compared with 1 or with a bound text, it takes that side's kind. Alone it has no side to borrow
// from, and the translation is refused.
TEST_F(ExprTest, ColumnsOfUnknownKindTakeTheKindOfTheOtherSide) {
  struct NoValues : rt::expr::Resolver {
    std::optional<Value> value(std::string_view) override { return std::nullopt; }
    std::optional<std::string> sqlColumn(std::string_view name) override {
      return name == "T:A" ? std::optional<std::string>("T.A") : std::nullopt;
    }
  } columnsOnly;
  // Replaces the fixture's fields as parent. The variables bound in the constructor stay, so
  // glo:bodega still resolves to '01'.
  names.setParent(&columnsOnly);
  EXPECT_EQ(sql("T:A = 1"), "T.A = 1");
  EXPECT_EQ(sql("T:A = glo:bodega"), "T.A = '01'");
  EXPECT_EQ(sql("T:A"), std::nullopt);  // true when non-zero or when not blank?
}

// Parentheses around a conjunction are opened, so nested ANDs become one flat list. Those around a
// part that is not an AND stay with it: the OR keeps its pair, without which joining the parts
// again would change the meaning.
TEST_F(ExprTest, SplitsTheTopLevelConjunction) {
  auto e = rt::expr::parse(
      "(RQU:ESTADO = '1' AND (SUB(RQU:COMPANIA, 1, 1) = 'C')) AND (GSAP:INDICE > 1 OR loc:n = 0)");
  ASSERT_TRUE(e.ok());
  std::vector<std::string> parts;
  for (const auto& part : rt::expr::splitAnd(*e)) parts.push_back(rt::expr::toText(part));
  EXPECT_EQ(parts, (std::vector<std::string>{"RQU:ESTADO = '1'", "(SUB(RQU:COMPANIA, 1, 1) = 'C')",
                                             "(GSAP:INDICE > 1 OR LOC:N = 0)"}));

  // Parts with an SQL form are joined with AND, and the others are left for each row. A row must
  // pass both to pass the filter. loc:n is 3, so "loc:n = 0" is already decided and becomes "1 =
  // 0".
  auto split = rt::expr::splitForSql(*e, names, quote);
  EXPECT_EQ(split.sql, "RQU.ESTADO = '1' AND (GSAP.INDICE > 1 OR 1 = 0)");
  ASSERT_EQ(split.perRow.size(), 1u);
  EXPECT_EQ(rt::expr::toText(split.perRow[0]), "(SUB(RQU:COMPANIA, 1, 1) = 'C')");
  // RQU:COMPANIA is "C1" and its first character is 'C', so the leftover part holds for the
  // current values.
  EXPECT_EQ(*rt::expr::test(split.perRow[0], names), true);

  // An OR cannot be divided this way: filtering on its first half would drop rows that the second
  // half accepts. One side without SQL therefore sends the whole expression to the per-row list
  // and leaves the SQL empty.
  auto single = rt::expr::parse("RQU:ESTADO = '1' OR SUB(RQU:ESTADO, 1, 1) = '1'");
  auto none = rt::expr::splitForSql(*single, names, quote);
  EXPECT_EQ(none.sql, "");
  EXPECT_EQ(none.perRow.size(), 1u);
}

// The first sign of an item is its direction and ascending is the default. In "--GSAP:INDICE" the
// first minus gives DESC and the second negates the column. One item without an SQL form makes the
// whole order untranslatable, since leaving it out would sort differently.
TEST_F(ExprTest, ParsesAndTranslatesOrderExpressions) {
  struct Case {
    const char* order;
    // An empty text and an empty optional differ: the first is an order with nothing to sort by,
    // the second an order that SQL cannot express.
    std::optional<std::string> sql;
  };
  const Case cases[] = {
      {"+UPPER(GSAP:IDTERCERO),-GSAP:INDICE,+GSAP:COMPANIA",
       "UPPER(GSAP.IDTERCERO), GSAP.INDICE DESC, GSAP.COMPANIA"},
      {"RQU:COMPANIA,RQU:bODEGA,RQUZ:cnsCTZ,-RQUZ:COMPRADOR",
       "RQU.COMPANIA, RQU.BODEGA, RQUZ.CNSCTZ, RQUZ.COMPRADOR DESC"},
      {"-glo:ciausr,+RQUZ:VIA & ' '", "RTRIM(RQUZ.VIA || ' ')"},  // a constant orders nothing
      {"--GSAP:INDICE", "-GSAP.INDICE DESC"},
      {"", ""},
      {"+SUB(RQUZ:VIA, 1, 2)", std::nullopt},
      {"+RQUZ:VIA = 'V'", std::nullopt},
  };
  for (const Case& c : cases) {
    auto order = rt::expr::parseOrder(c.order);
    ASSERT_TRUE(order.ok()) << c.order << ": " << order.status().message();
    EXPECT_EQ(rt::expr::toSqlOrder(*order, names, quote), c.sql) << c.order;
  }

  // The comma promises another item, so the text ends too soon: it has 12 characters and the error
  // is at 13.
  auto bad = rt::expr::parseOrder("+RQU:ESTADO,");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.status().message(), "unexpected end of expression at 13");
  EXPECT_EQ(rt::expr::parseOrder("+A B").status().message(), "unexpected 'B' at 4");
}

TEST_F(ExprTest, SortsRowsInMemoryByAnOrder) {
  // Rows of (IDTERCERO, INDICE), sorted by +UPPER(IDTERCERO),-INDICE.
  struct Row {
    const char* tercero;
    double indice;
  };
  // Expected indexes are 4, 2, 1, 3, 0. The blank text sorts first. "a " and "A" are equal once
  // upper-cased and compared without trailing blanks, so their numbers decide: 3 before 1. The two
  // forms of "b" follow in the same way, 2 before 1.
  const std::vector<Row> rows = {{"b", 1}, {"A", 1}, {"a ", 3}, {"B", 2}, {"", 9}};
  auto order = rt::expr::parseOrder("+UPPER(GSAP:IDTERCERO),-GSAP:INDICE");
  ASSERT_TRUE(order.ok());
  std::vector<std::pair<std::vector<Value>, size_t>> keyed;
  for (size_t i = 0; i < rows.size(); ++i) {
    // orderKey() reads the fields as they are now, so each row's values must be in place before
    // its key is built.
    fields.set("GSAP:IDTERCERO", rows[i].tercero);
    fields.set("GSAP:INDICE", rows[i].indice);
    auto key = rt::expr::orderKey(*order, names);
    ASSERT_TRUE(key.ok());
    keyed.emplace_back(*key, i);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& x, const auto& y) {
    return rt::expr::compareOrderKeys(*order, x.first, y.first) < 0;
  });
  std::vector<size_t> sorted;
  for (const auto& k : keyed) sorted.push_back(k.second);
  EXPECT_EQ(sorted, (std::vector<size_t>{4, 2, 1, 3, 0}));

  // An unknown field is not a parse error in an order. It appears only when a key is computed.
  auto failing = rt::expr::parseOrder("+NOSUCH:FIELD");
  EXPECT_EQ(rt::expr::orderKey(*failing, names).status().code(), ErrorCode::UnknownName);
}

// number() takes the leading numeric part and falls back to 0, while isNumericText() asks whether
// the whole text is a number. So "1e5" has the number 1 but is not numeric, and "-" gives 0.
// Negative zero is written without its sign.
TEST(ExprValue, ConvertsAsTheSystemDoes) {
  EXPECT_EQ(Value(5).text(), "5");
  EXPECT_EQ(Value(-0.0).text(), "0");
  EXPECT_EQ(Value(0.1).text(), "0.1");
  EXPECT_EQ(Value(1e20).text(), "100000000000000000000");
  EXPECT_EQ(Value("  -12.75kg").number(), -12.75);
  EXPECT_EQ(Value("5.").number(), 5);
  EXPECT_EQ(Value("+3").number(), 3);
  EXPECT_EQ(Value("-").number(), 0);
  EXPECT_EQ(Value("1e5").number(), 1);  // no exponents: codes like "1E" stay texts
  EXPECT_FALSE(rt::expr::isNumericText(""));
  EXPECT_FALSE(rt::expr::isNumericText("1e5"));
  EXPECT_TRUE(rt::expr::isNumericText(" +1. "));
}

}  // namespace
