#include "host/common/procedures.h"

#include <map>
#include <mutex>

#include "pavrq/core/exports.h"

namespace host {

namespace {

using pavrq::core::exportKey;

std::mutex& registryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, Procedure>& registry() {
  static std::map<std::string, Procedure> procedures;
  return procedures;
}

std::map<std::string, pavrq::core::Check>& checks() {
  static std::map<std::string, pavrq::core::Check> registered;
  return registered;
}

}  // namespace

std::optional<pavrq::core::Check> findCheck(std::string_view name) {
  const std::string key = exportKey(name);
  {
    std::lock_guard lock(registryMutex());
    if (const auto it = checks().find(key); it != checks().end()) return it->second;
  }
  const pavrq::core::Export* e = pavrq::core::findExport(key);
  if (!e || !e->check) return std::nullopt;
  return e->check;
}

void registerCheck(std::string exportName, pavrq::core::Check check) {
  std::lock_guard lock(registryMutex());
  checks()[exportKey(exportName)] = check;
}

std::optional<Procedure> findProcedure(std::string_view name) {
  const std::string key = exportKey(name);
  {
    std::lock_guard lock(registryMutex());
    if (const auto it = registry().find(key); it != registry().end()) return it->second;
  }
  const pavrq::core::Export* e = pavrq::core::findExport(key);
  if (!e || !e->procedure) return std::nullopt;
  return Procedure{e->exportName, e->procedureName, e->title, e->procedure};
}

void registerProcedure(Procedure procedure) {
  procedure.exportName = exportKey(procedure.exportName);
  std::lock_guard lock(registryMutex());
  registry()[procedure.exportName] = std::move(procedure);
}

}  // namespace host
