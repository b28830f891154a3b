/*
 * Writes records to a log and reads them back through one shared text buffer: add() stores what
 * the buffer holds, and next() replaces it with the following record.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "db/file_table.h"

TEST(FileTable, WritesOneRecordPerLineAndReadsThemBack) {
  const std::string path = std::filesystem::temp_directory_path() / "pavrq-file-table-test.log";
  rt::Text<1500> line;
  db::FileTable log(line, 1500);
  ASSERT_TRUE(log.create(path).ok());
  line = "Articulo 0001 generado";
  ASSERT_TRUE(log.add().ok());
  line = "two\nlines";  // a record is one line
  ASSERT_TRUE(log.add().ok());
  log.close();

  ASSERT_TRUE(log.open(path).ok());
  ASSERT_TRUE(log.next().ok());
  EXPECT_EQ(line.str(), "Articulo 0001 generado");
  ASSERT_TRUE(log.next().ok());
  EXPECT_EQ(line.str(), "two lines");
  EXPECT_EQ(log.next().code(), db::Code::EndOfData);
  log.close();
  std::filesystem::remove(path);
  // With the file removed, open() answers NotFound instead of creating it.
  EXPECT_EQ(log.open(path).code(), db::Code::NotFound);
}
