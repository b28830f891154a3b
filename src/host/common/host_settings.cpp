#include "host/common/host_settings.h"

#include <charconv>
#include <cstdlib>

#include "classlib/settings.h"

namespace host {

namespace {

std::string entry(const classlib::Settings& ini, std::string_view section, std::string_view key,
                  const char* environment, std::string_view fallback) {
  if (const char* value = std::getenv(environment); value && *value) return value;
  return ini.get(section, key, fallback);
}

template <class Number>
Number positive(const std::string& text, Number fallback) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || at != end || !(value > 0)) return fallback;
  return value;
}

}  // namespace

HostSettings loadHostSettings(std::string_view settingsFile) {
  const classlib::Settings ini{std::string(settingsFile)};
  HostSettings s;
  s.listen = entry(ini, "Servidor", "Listen", "PAVRQ_LISTEN", s.listen);
  s.maxWorkers =
      positive(entry(ini, "Servidor", "MaxWorkers", "PAVRQ_MAX_WORKERS", ""), s.maxWorkers);
  s.idleMinutes =
      positive(entry(ini, "Servidor", "IdleMinutes", "PAVRQ_IDLE_MINUTES", ""), s.idleMinutes);
  s.hosts = entry(ini, "Servidor", "Hosts", "PAVRQ_HOSTS", "");
  s.connectionsPerAddress =
      positive(entry(ini, "Servidor", "ConnectionsPerAddress", "PAVRQ_CONNECTIONS_PER_ADDRESS", ""),
               s.connectionsPerAddress);
  s.demoPassword = entry(ini, "Demo", "Password", "PAVRQ_DEMO_PASSWORD", "");
  s.demoPassword2 = entry(ini, "Demo", "Password2", "PAVRQ_DEMO_PASSWORD2", "");
  return s;
}

std::string resolveConnectionString(std::string_view fromCommandLine,
                                    std::string_view settingsFile) {
  if (!fromCommandLine.empty()) return std::string(fromCommandLine);
  const classlib::Settings ini{std::string(settingsFile)};
  const std::string named = entry(ini, "Datos", "Database", "PAVRQ_DB", "");
  return named.empty() ? "sqlite:pavrq.db" : named;
}

std::string companyNameSetting(std::string_view company, std::string_view settingsFile) {
  const classlib::Settings ini{std::string(settingsFile)};
  return ini.get("Empresas", company, "");
}

}  // namespace host
