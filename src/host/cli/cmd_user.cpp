// `pavrq user add|passwd|list`: the users who may sign in.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <vector>

#include "db/database.h"
#include "host/cli/admin_database.h"
#include "host/cli/commands.h"
#include "host/cli/password_input.h"
#include "host/common/workplaces.h"
#include "host/web/password.h"
#include "keoserv/admin.h"
#include "keoserv/tables/kgrp.h"
#include "keoserv/tables/kusr.h"

namespace host {

namespace {

// Each subcommand has an instance of its own. passwd fills only user, connection and the stdin
// flag, and list only connection; the functions behind them do not read the other fields.
struct UserOptions {
  std::string connection, user, name, group;
  bool passwordFromStdin = false;
};

// Loads the key field into the shared KGRP record and reads by KGRPLLAVE, so a call replaces
// whatever row KGRP held. The clear comes first so that no value of an earlier row stays in the
// record.
bool groupExists(const std::string& group) {
  auto& KGRP = keoserv::KGRP();
  KGRP.clear();
  KGRP.GRUPO = group;
  return KGRP.get(KGRP.KGRPLLAVE).ok();
}

// Reads and hashes the new password for add and passwd. On failure it prints the reason itself,
// after the command name it was given, so the callers just return 1. Prompts go to stderr, which
// keeps stdout for the result line.
std::optional<std::string> newPasswordHash(const UserOptions& o, const char* command) {
  std::string error;
  const std::optional<std::string> password =
      readNewPassword(o.passwordFromStdin, std::cerr, error);
  if (!password) {
    std::cerr << "pavrq " << command << ": " << error << "\n";
    return std::nullopt;
  }
  std::optional<std::string> hash = hashPassword(*password);
  if (!hash) std::cerr << "pavrq " << command << ": the password could not be hashed\n";
  return hash;
}

// Looks for a taken name and an unknown group before asking for the password, so nobody types one
// only to be refused afterwards. Nothing is written until saveUser.
int addUser(const UserOptions& o) {
  if (!openExistingDatabase(o.connection, "user add", std::cerr)) return 1;
  keoserv::KUSR_Record existing;
  if (keoserv::readUser(o.user, existing).ok()) {
    std::cerr << "pavrq user add: there is already a user \"" << o.user
              << "\" (change its password with: pavrq user passwd " << o.user << ")\n";
    return 1;
  }
  // An empty group is allowed and skips the lookup: the user is then saved without one, and list
  // shows "-" for it.
  if (!o.group.empty() && !groupExists(o.group)) {
    std::cerr << "pavrq user add: there is no group \"" << o.group
              << "\" (add it with: pavrq rights group add " << o.group << ")\n";
    return 1;
  }
  const std::optional<std::string> hash = newPasswordHash(o, "user add");
  if (!hash) return 1;
  if (db::Status st = keoserv::saveUser(o.user, o.name, o.group, *hash, true); !st.ok()) {
    std::cerr << "pavrq user add: " << st.text() << "\n";
    return 1;
  }
  std::cout << "User " << o.user << " added. Say where they work with: pavrq rights workplace add "
            << o.user << " COMPANY SITE WAREHOUSE\n";
  return 0;
}

int changePassword(const UserOptions& o) {
  if (!openExistingDatabase(o.connection, "user passwd", std::cerr)) return 1;
  keoserv::KUSR_Record row;
  if (db::Status st = keoserv::readUser(o.user, row); !st.ok()) {
    std::cerr << "pavrq user passwd: "
              << (st.code() == db::Code::NotFound ? "there is no user \"" + o.user + "\""
                                                  : st.text())
              << "\n";
    return 1;
  }
  const std::optional<std::string> hash = newPasswordHash(o, "user passwd");
  if (!hash) return 1;
  // saveUser takes the whole user, not just the hash, so the name, group and active flag just read
  // are passed back. A plain true here, as in addUser, would switch a deactivated user on again
  // with a password change.
  if (db::Status st = keoserv::saveUser(o.user, row.NOMBRE.str(), std::string(row.GRUPO.clipped()),
                                        *hash, row.ACTIVO.clipped() == "1");
      !st.ok()) {
    std::cerr << "pavrq user passwd: " << st.text() << "\n";
    return 1;
  }
  std::cout << "Password of " << o.user << " changed.\n";
  return 0;
}

int listUsers(const UserOptions& o) {
  if (!openExistingDatabase(o.connection, "user list", std::cerr)) return 1;
  auto& KUSR = keoserv::KUSR();
  KUSR.clear();
  if (db::Status st = KUSR.set(KUSR.KUSRLLAVE); !st.ok()) {
    std::cerr << "pavrq user list: " << st.text() << "\n";
    return 1;
  }
  // Plain copies of the fields, so that the KUSR scan is finished before workplacesOf is called
  // for the users.
  struct Row {
    std::string user, group, active, name;
  };
  std::vector<Row> rows;
  // EndOfData is the normal end of the scan. Another status that is not ok ends the command with 1
  // before a single user is printed, because printing starts only after the loop.
  for (db::Status st = KUSR.next(); st.code() != db::Code::EndOfData; st = KUSR.next()) {
    if (!st.ok()) {
      std::cerr << "pavrq user list: " << st.text() << "\n";
      return 1;
    }
    rows.push_back({std::string(KUSR.USUARIO.clipped()), std::string(KUSR.GRUPO.clipped()),
                    KUSR.ACTIVO.clipped() == "1" ? "yes" : "no",
                    std::string(KUSR.NOMBRE.clipped())});
  }
  if (rows.empty()) std::cout << "No users yet (add one with: pavrq user add USER)\n";
  for (const Row& r : rows) {
    std::cout << r.user << "  group " << (r.group.empty() ? "-" : r.group) << "  active "
              << r.active << "  " << r.name << "\n";
    std::vector<Workplace> places;
    if (workplacesOf(r.user, places).ok())
      for (const Workplace& w : places) std::cout << "    works at " << w.label << "\n";
  }
  return 0;
}

}  // namespace

void addUserCommand(CLI::App& app, int& exitCode) {
  CLI::App* user = app.add_subcommand("user", "The users who may sign in");
  // Lets a bare `pavrq user` through the parser, so that the callback can answer it with a message
  // and 2. That callback also runs after a subcommand has run, and must then leave the exit code
  // alone, hence its check of get_subcommands.
  user->require_subcommand(0, 1);
  user->callback([user, &exitCode] {
    if (!user->get_subcommands().empty()) return;
    std::cerr << "pavrq user: name what to do: add, passwd or list (see pavrq user --help)\n";
    exitCode = 2;
  });

  // CLI11 fills these fields and runs the callback only after this function has returned, so the
  // callback holds the shared_ptr by value to keep them alive. exitCode is captured by reference
  // and must itself last until parsing ends.
  auto add = std::make_shared<UserOptions>();
  CLI::App* addCommand = user->add_subcommand("add", "Add a user (the password is asked for)");
  addCommand->add_option("USER", add->user, "The sign-in name")->required();
  addCommand->add_option("--name", add->name, "The person's full name");
  addCommand->add_option("--group", add->group, "The user's group (rights, screen settings)");
  addCommand->add_flag("--password-stdin", add->passwordFromStdin,
                       "Read the password as one line from stdin instead of asking");
  addDatabaseOption(*addCommand, add->connection);
  addCommand->callback([add, &exitCode] { exitCode = addUser(*add); });

  auto passwd = std::make_shared<UserOptions>();
  CLI::App* passwdCommand = user->add_subcommand("passwd", "Set a user's password");
  passwdCommand->add_option("USER", passwd->user, "The sign-in name")->required();
  passwdCommand->add_flag("--password-stdin", passwd->passwordFromStdin,
                          "Read the password as one line from stdin instead of asking");
  addDatabaseOption(*passwdCommand, passwd->connection);
  passwdCommand->callback([passwd, &exitCode] { exitCode = changePassword(*passwd); });

  auto list = std::make_shared<UserOptions>();
  CLI::App* listCommand = user->add_subcommand("list", "List the users and where they work");
  addDatabaseOption(*listCommand, list->connection);
  listCommand->callback([list, &exitCode] { exitCode = listUsers(*list); });
}

}  // namespace host
