// `pavrq rights ...`: the system services' tables that decide what users may do: groups, where
// users work, rights per procedure, field settings, control restrictions and the flags that
// switch settings and restrictions on.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "host/cli/admin_database.h"
#include "host/cli/commands.h"
#include "host/common/session_identity.h"
#include "keoserv/admin.h"
#include "pavrq/core/exports.h"

namespace host {

namespace {

// The parsed options of one subcommand. Each subcommand makes its own instance and binds only the
// members it needs; the rest keep these defaults, so a handler should read only what its
// subcommand binds.
struct RightsOptions {
  std::string connection;
  // Used by the handlers that address a procedure; groups, workplaces and field settings are
  // stored without it.
  std::string application = kApplication;
  std::string procedure, group, user;
  bool add = false, modify = false, remove = false, viewOnly = false;
  // workplace add
  std::string company, site, warehouse;
  // group add
  std::string description;
  // field
  std::string table, field, caption;
  // disabledOnChange is also bound by `restrict`, where it selects the code 2D.
  bool disabled = false, notRequired = false, required = false, hidden = false,
       disabledOnChange = false;
  // restrict
  std::string control, code;
  // `clear` sets no code of its own: it only counts as the one choice made, and the code stays
  // empty.
  bool disable = false, hide = false, clear = false;
  // flags
  bool settingsOn = false, byGroup = false, closeForms = false, restrictionsOn = false;
};

// The name the rights know a procedure by: an export's own ("BrwRQU" -> "pavrq:BrwRQU"), else
// the name as given ("KEO045").
std::string procedureNameOf(const std::string& given) {
  // A name that is no export, or an export without a procedure name, goes on unchanged and raises
  // no error here.
  const pavrq::core::Export* e = pavrq::core::findExport(given);
  return e && !e->procedureName.empty() ? e->procedureName : given;
}

// Last step of the handlers: turns the status into output and an exit code. `done` is composed by
// the caller before the outcome is known, so it is printed only when the status is ok. The
// handlers return 2 for bad arguments, and 1 when the database cannot be opened or the operation
// fails.
int finish(const db::Status& st, const std::string& command, const std::string& done) {
  if (!st.ok()) {
    std::cerr << "pavrq rights " << command << ": " << st.text() << "\n";
    return 1;
  }
  std::cout << done << "\n";
  return 0;
}

// Comparing the two emptiness tests catches both mistakes at once: with neither given it is true
// == true, with both given false == false, and each is refused. Only one empty and one filled
// passes, which lets the callers test o.group alone to know which holder was meant.
bool exactlyOneHolder(const RightsOptions& o, const char* command) {
  if (o.group.empty() == o.user.empty()) {
    std::cerr << "pavrq rights " << command << ": name either --group or --user\n";
    return false;
  }
  return true;
}

// The arguments are checked before the database is opened, so a wrong command line gives 2 even
// when the database is unreachable.
int grant(const RightsOptions& o) {
  if (!exactlyOneHolder(o, "grant")) return 2;
  if (!openExistingDatabase(o.connection, "rights grant", std::cerr)) return 1;
  const std::string name = procedureNameOf(o.procedure);
  // The values are positional: add, modify, delete, view only. `--add --view-only` gives {1, 0, 0,
  // 1}, and no flag at all gives four zeros, which are still passed on as the rights to set.
  const keoserv::Rights r{static_cast<uint8_t>(o.add), static_cast<uint8_t>(o.modify),
                          static_cast<uint8_t>(o.remove), static_cast<uint8_t>(o.viewOnly)};
  const db::Status st = o.group.empty() ? keoserv::setUserRights(o.application, name, o.user, r)
                                        : keoserv::setGroupRights(o.application, name, o.group, r);
  const std::string holder = o.group.empty() ? "user " + o.user : "group " + o.group;
  return finish(st, "grant", "Rights on " + name + " for " + holder + " set.");
}

int revoke(const RightsOptions& o) {
  if (!exactlyOneHolder(o, "revoke")) return 2;
  if (!openExistingDatabase(o.connection, "rights revoke", std::cerr)) return 1;
  const std::string name = procedureNameOf(o.procedure);
  // Both holders are passed; exactlyOneHolder has made sure that one of them is empty.
  const db::Status st = keoserv::removeRights(o.application, name, o.group, o.user);
  const std::string holder = o.group.empty() ? "user " + o.user : "group " + o.group;
  return finish(st, "revoke", "Rights on " + name + " for " + holder + " removed.");
}

int addGroup(const RightsOptions& o) {
  if (!openExistingDatabase(o.connection, "rights group add", std::cerr)) return 1;
  return finish(keoserv::saveGroup(o.group, o.description), "group add",
                "Group " + o.group + " saved.");
}

int addWorkplace(const RightsOptions& o) {
  if (!openExistingDatabase(o.connection, "rights workplace add", std::cerr)) return 1;
  keoserv::KUSR_Record row;
  // Reading the user first gives a message that names the user. The row's contents are not used,
  // only whether the read succeeded.
  if (!keoserv::readUser(o.user, row).ok()) {
    std::cerr << "pavrq rights workplace add: there is no user \"" << o.user << "\"\n";
    return 1;
  }
  return finish(keoserv::addWorkplace(o.user, o.company, o.site, o.warehouse), "workplace add",
                o.user + " may work at " + o.company + "/" + o.site + "/" + o.warehouse + ".");
}

// Saves or removes a field's setting depending on what was named. `--hidden` alone saves a
// setting, while no caption and no flag removes it, so running the command with only --table and
// --field is a removal, not a query.
int setField(const RightsOptions& o) {
  if (!openExistingDatabase(o.connection, "rights field", std::cerr)) return 1;
  keoserv::FieldFlags flags;
  flags.disabled = o.disabled;
  flags.notRequired = o.notRequired;
  flags.required = o.required;
  flags.hidden = o.hidden;
  flags.disabledOnChange = o.disabledOnChange;
  // Decides both the stored text and the message below, so the two agree.
  const bool nothing = o.caption.empty() && !flags.any();
  // A blank setting removes the row.
  const std::string setting = nothing ? "" : keoserv::fieldSettingText(o.caption, flags);
  return finish(keoserv::setFieldSetting(o.table, o.field, o.group, setting), "field",
                nothing ? "Field setting of " + o.table + " " + o.field + " removed."
                        : "Field setting of " + o.table + " " + o.field + " saved.");
}

// Reduces the five ways of naming a restriction to one code, where an empty code means removal,
// and passes it to the keoserv tables.
int restrictControl(const RightsOptions& o) {
  // Each bool counts as 0 or 1, so the sum is the number of choices made. `--hide --code 1D` gives
  // 2 and is refused, as is 0 for none. An empty --code counts as not given, so after this check
  // the code can be empty only through --clear.
  const int chosen = o.disable + o.hide + o.disabledOnChange + o.clear + !o.code.empty();
  if (chosen != 1) {
    std::cerr << "pavrq rights restrict: name one of --disable, --hide, --disable-on-change, "
                 "--code or --clear\n";
    return 2;
  }
  // At most one of the assignments below takes effect, as exactly one choice was made; their order
  // therefore does not matter.
  std::string code = o.code;
  if (o.disable) code = "1D";
  if (o.hide) code = "1O";
  if (o.disabledOnChange) code = "2D";
  // Only a value from --code can be too long, since the fixed codes have two characters. The size
  // is in bytes, so a character that takes several bytes in UTF-8 counts more than once. A single
  // character is accepted.
  if (code.size() > 2) {
    std::cerr << "pavrq rights restrict: a code has at most two characters\n";
    return 2;
  }
  if (!openExistingDatabase(o.connection, "rights restrict", std::cerr)) return 1;
  const std::string name = procedureNameOf(o.procedure);
  return finish(keoserv::setRestriction(o.application, name, o.control, o.group, code), "restrict",
                code.empty()
                    ? "Restriction of " + o.control + " in " + name + " removed."
                    : "Restriction of " + o.control + " in " + name + " set to \"" + code + "\".");
}

// Works on a table or on a procedure, never both in one call: the same emptiness comparison as in
// exactlyOneHolder refuses neither and both.
int setFlags(const RightsOptions& o) {
  if (o.table.empty() == o.procedure.empty()) {
    std::cerr << "pavrq rights flags: name either --table or --procedure\n";
    return 2;
  }
  if (!openExistingDatabase(o.connection, "rights flags", std::cerr)) return 1;
  if (!o.table.empty()) {
    // All three values are passed each time, so a flag left out is passed as false. After `--table
    // RQU --settings`, a later `--table RQU --by-group` passes false for the settings; to keep
    // them on, name both flags again.
    keoserv::TableFlags flags{o.settingsOn, o.byGroup, o.closeForms};
    return finish(keoserv::setTableFlags(o.table, flags), "flags",
                  "Table flags of " + o.table + " saved.");
  }
  const std::string name = procedureNameOf(o.procedure);
  // Of the switches only --restrictions is read here; leaving it out switches the procedure's
  // restrictions off.
  return finish(keoserv::setProcedureFlag(o.application, name, o.restrictionsOn), "flags",
                std::string("Control restrictions of ") + name +
                    (o.restrictionsOn ? " switched on." : " switched off."));
}

// The default shown in the help is the value `o` holds at this moment, so anything that changes it
// must come before this call.
void addApplicationOption(CLI::App& c, RightsOptions& o) {
  c.add_option("--application", o.application, "The application code")->capture_default_str();
}

// Common start of grant, revoke and restrict, which all need a procedure. The caller adds its own
// options and the callback to the command returned. `o` is bound by reference and must live until
// the parse is over.
CLI::App* procedureCommand(CLI::App& parent, const char* name, const char* help, RightsOptions& o) {
  CLI::App* c = parent.add_subcommand(name, help);
  c->add_option("--procedure", o.procedure,
                "The procedure: an export (BrwRQU, PAVRQ:BRWRQU) or a name as the rights know it "
                "(pavrq:BrwRQU, KEO045)")
      ->required();
  addApplicationOption(*c, o);
  addDatabaseOption(*c, o.connection);
  return c;
}

// Lets the parser accept a missing subcommand so that the callback can list the choices and set
// exit code 2. The lambda keeps the bare pointers `name` and `choices` and a reference to
// exitCode, so all three must outlive the parse; the callers pass string literals for the texts.
void requireOneSubcommand(CLI::App* command, const char* name, const char* choices, int& exitCode) {
  command->require_subcommand(0, 1);
  command->callback([command, name, choices, &exitCode] {
    if (!command->get_subcommands().empty()) return;
    std::cerr << "pavrq " << name << ": name what to do: " << choices << " (see pavrq " << name
              << " --help)\n";
    exitCode = 2;
  });
}

}  // namespace

// Builds the tree of subcommands under `rights`. Nothing touches the database here: each leaf
// binds its options to its own RightsOptions, and its callback later runs one handler and stores
// the result in exitCode, which must still exist when the app parses.
void addRightsCommand(CLI::App& app, int& exitCode) {
  CLI::App* rights =
      app.add_subcommand("rights", "Groups, workplaces, rights, field settings and restrictions");
  requireOneSubcommand(rights, "rights",
                       "grant, revoke, group, workplace, field, restrict or flags", exitCode);

  // The callback captures this pointer by value, and that copy keeps the options alive after this
  // function returns. Capturing by reference would leave the callback and the bound options with
  // dangling memory.
  auto g = std::make_shared<RightsOptions>();
  CLI::App* grantCommand = procedureCommand(
      *rights, "grant", "Let a group or a user run a procedure, with the rights named", *g);
  grantCommand->add_option("--group", g->group, "The group");
  grantCommand->add_option("--user", g->user, "The user (wins over the user's group)");
  grantCommand->add_flag("--add", g->add, "May add");
  grantCommand->add_flag("--modify", g->modify, "May modify");
  grantCommand->add_flag("--delete", g->remove, "May delete");
  grantCommand->add_flag("--view-only", g->viewOnly, "View only");
  grantCommand->callback([g, &exitCode] { exitCode = grant(*g); });

  auto r = std::make_shared<RightsOptions>();
  CLI::App* revokeCommand =
      procedureCommand(*rights, "revoke", "Remove a group's or a user's rights row", *r);
  revokeCommand->add_option("--group", r->group, "The group");
  revokeCommand->add_option("--user", r->user, "The user");
  revokeCommand->callback([r, &exitCode] { exitCode = revoke(*r); });

  CLI::App* group = rights->add_subcommand("group", "User groups");
  // The name is the full path after `pavrq`, because it is printed in the error and in the help
  // hint.
  requireOneSubcommand(group, "rights group", "add", exitCode);
  auto ga = std::make_shared<RightsOptions>();
  CLI::App* groupAdd = group->add_subcommand("add", "Add a group, or change its description");
  groupAdd->add_option("GROUP", ga->group, "The group code (at most 4 characters)")->required();
  groupAdd->add_option("--description", ga->description, "What the group is");
  addDatabaseOption(*groupAdd, ga->connection);
  groupAdd->callback([ga, &exitCode] { exitCode = addGroup(*ga); });

  CLI::App* workplace = rights->add_subcommand("workplace", "Where users may work");
  requireOneSubcommand(workplace, "rights workplace", "add", exitCode);
  auto w = std::make_shared<RightsOptions>();
  CLI::App* workplaceAdd =
      workplace->add_subcommand("add", "Let a user work at a company, site and warehouse");
  workplaceAdd->add_option("USER", w->user, "The user")->required();
  workplaceAdd->add_option("COMPANY", w->company, "The company")->required();
  workplaceAdd->add_option("SITE", w->site, "The site")->required();
  workplaceAdd->add_option("WAREHOUSE", w->warehouse, "The warehouse")->required();
  addDatabaseOption(*workplaceAdd, w->connection);
  workplaceAdd->callback([w, &exitCode] { exitCode = addWorkplace(*w); });

  auto f = std::make_shared<RightsOptions>();
  CLI::App* field = rights->add_subcommand(
      "field", "A field's setting in a table's forms, for a group (none named: remove it)");
  field->add_option("--table", f->table, "The table prefix (RQU)")->required();
  field->add_option("--field", f->field, "The field's use label (?RQU:USUARIO)")->required();
  // Left optional, unlike the holder of a grant: an empty string goes on to setFieldSetting as the
  // blank group.
  field->add_option("--group", f->group, "The group (default: the blank group)");
  field->add_option("--caption", f->caption, "The prompt's text (at most 20 characters)");
  field->add_flag("--disabled", f->disabled, "Disabled");
  field->add_flag("--not-required", f->notRequired, "Not required");
  field->add_flag("--required", f->required, "Required");
  field->add_flag("--hidden", f->hidden, "Hidden");
  field->add_flag("--disabled-on-change", f->disabledOnChange, "Disabled when a record changes");
  addDatabaseOption(*field, f->connection);
  field->callback([f, &exitCode] { exitCode = setField(*f); });

  auto c = std::make_shared<RightsOptions>();
  // The parser does not make the choices below exclude each other; restrictControl counts them and
  // refuses a wrong number.
  CLI::App* restrictCommand = procedureCommand(
      *rights, "restrict", "A control's restriction in a procedure, for a group", *c);
  restrictCommand->add_option("--control", c->control, "The control's use label (?OK)")->required();
  restrictCommand->add_option("--group", c->group, "The group (default: the blank group)");
  restrictCommand->add_flag("--disable", c->disable, "Disabled (code 1D)");
  restrictCommand->add_flag("--hide", c->hide, "Hidden (code 1O)");
  restrictCommand->add_flag("--disable-on-change", c->disabledOnChange,
                            "Disabled when a record changes (code 2D)");
  restrictCommand->add_option("--code", c->code, "The two-character code itself");
  restrictCommand->add_flag("--clear", c->clear, "Remove the restriction");
  restrictCommand->callback([c, &exitCode] { exitCode = restrictControl(*c); });

  auto fl = std::make_shared<RightsOptions>();
  // Does not start from procedureCommand, since that would make --procedure required, and here it
  // is the alternative to --table.
  CLI::App* flags = rights->add_subcommand(
      "flags", "Switch a table's field settings, or a procedure's restrictions, on or off");
  flags->add_option("--table", fl->table, "The table prefix (RQU)");
  flags->add_option("--procedure", fl->procedure, "The procedure");
  flags->add_flag("--settings", fl->settingsOn, "The table's field settings apply");
  flags->add_flag("--by-group", fl->byGroup,
                  "Those of the user's group (else those of the blank group)");
  flags->add_flag("--close-forms", fl->closeForms, "The table's forms close as they open");
  flags->add_flag("--restrictions", fl->restrictionsOn, "The procedure's restrictions apply");
  addApplicationOption(*flags, *fl);
  addDatabaseOption(*flags, fl->connection);
  flags->callback([fl, &exitCode] { exitCode = setFlags(*fl); });
}

}  // namespace host
