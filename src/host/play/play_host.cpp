/*
 * Connects script lines to the module: one function calls a check by name with JSON arguments, the
 * other fills a table's record buffer from a query. Both look their target up by name first and
 * report what does not fit as text, so the caller can put it to a script line.
 */
#include "host/play/play_host.h"

#include "db/table.h"
#include "gxdata/tables.h"
#include "host/common/procedures.h"
#include "runtime/text.h"

namespace host {

bool callCheck(const std::string& name, const nlohmann::json& args, nlohmann::json& answer,
               std::string& error) {
  const std::optional<pavrq::core::Check> check = findCheck(name);
  if (!check) {
    error = "there is no check \"" + name + "\"";
    return false;
  }
  // The counts must agree before the loop, which indexes params by argument.
  if (!args.is_array() || args.size() != check->params.size()) {
    error = name + " takes " + std::to_string(check->params.size()) +
            " arguments, the call gives " + std::to_string(args.is_array() ? args.size() : 0);
    return false;
  }
  // There is no conversion between kinds: the text "5" for a number parameter is refused.
  std::vector<pavrq::core::CheckValue> values;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool number = check->params[i] == pavrq::core::CheckParam::Number;
    if (number && args[i].is_number()) {
      values.emplace_back(args[i].get<double>());
    } else if (!number && args[i].is_string()) {
      values.emplace_back(args[i].get<std::string>());
    } else {
      error = "argument " + std::to_string(i + 1) + " of " + name + " is a " +
              (number ? "number" : "text");
      return false;
    }
  }
  const pavrq::core::CheckValue got = check->call(values);
  // A whole number goes out as a JSON integer, 3.0 as 3, while 2.5 stays as it is.
  if (const double* n = std::get_if<double>(&got))
    answer = *n == static_cast<double>(static_cast<long long>(*n))
                 ? nlohmann::json(static_cast<long long>(*n))
                 : nlohmann::json(*n);
  else
    answer = std::get<std::string>(got);
  return true;
}

std::string readRowInto(const std::string& query, const std::string& table) {
  const std::string wanted = rt::upper(table);
  for (db::Table* t : gxdata::tablesOfThisThread()) {
    if (rt::upper(t->decl().name()) != wanted) continue;
    t->clear();
    if (db::Status st = t->sql(query); !st.ok()) return "the query does not run: " + st.text();
    // Read once, so further rows of the query are ignored.
    const db::Status st = t->next();
    if (st.code() == db::Code::NotFound || st.code() == db::Code::EndOfData)
      return "the query finds no row of " + table;
    if (!st.ok()) return "the query does not read: " + st.text();
    return "";
  }
  return "there is no table " + table;
}

}  // namespace host
