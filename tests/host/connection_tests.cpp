// What a connection string looks like when it is shown.
#include <gtest/gtest.h>

#include "host/common/connection.h"

namespace {

TEST(PrintableConnection, HidesEveryPasswordAndNothingElse) {
  const std::pair<const char*, const char*> cases[] = {
      {"sqlite:data/pavrq.db", "sqlite:data/pavrq.db"},
      {"postgresql://postgres@127.0.0.1:55432/pavrq",
       "postgresql://postgres@127.0.0.1:55432/pavrq"},
      {"postgresql://ana:secreto@db.local/pavrq", "postgresql://ana:***@db.local/pavrq"},
      // An '@' or ':' inside the password does not leave part of it behind.
      {"postgresql://ana:p@ss:w0rd@db.local:5432/pavrq",
       "postgresql://ana:***@db.local:5432/pavrq"},
      {"postgres://ana:x@h?sslmode=require&password=y&options=z",
       "postgres://ana:***@h?sslmode=require&password=***&options=z"},
      {"postgresql://h/db?password=only", "postgresql://h/db?password=***"},
      // A parameter whose name merely ends in "password" is not one.
      {"postgresql://h/db?oldpassword=kept", "postgresql://h/db?oldpassword=kept"},
      {"postgresql://ana:@h/db", "postgresql://ana:***@h/db"},
  };
  for (const auto& [given, shown] : cases) EXPECT_EQ(host::printableConnection(given), shown);
}

}  // namespace
