// The host's settings: the file "PAVRQ.INI" of the working folder, each entry overridden by an
// environment variable when that is set and not empty.
//
//   [Servidor] Listen=127.0.0.1:8080   PAVRQ_LISTEN         where `pavrq serve` listens
//   [Servidor] MaxWorkers=20           PAVRQ_MAX_WORKERS    sessions (worker processes) at once
//   [Servidor] IdleMinutes=30          PAVRQ_IDLE_MINUTES   a session without requests ends
//   [Servidor] Hosts=                  PAVRQ_HOSTS          Host names answered besides Listen
//   [Servidor] ConnectionsPerAddress=256  PAVRQ_CONNECTIONS_PER_ADDRESS  open at once per client
//   [Demo] Password=                   PAVRQ_DEMO_PASSWORD  password of the demo user "demo"
//   [Demo] Password2=                  PAVRQ_DEMO_PASSWORD2 password of the demo user "compras2"
//   [Empresas] C01=Name                                     a company's name for the screens
//   [Datos] Database=sqlite:pavrq.db   PAVRQ_DB             the database (a --db given wins)
#pragma once

#include <string>
#include <string_view>

namespace host {

struct HostSettings {
  std::string listen = "127.0.0.1:8080";
  int maxWorkers = 20;
  double idleMinutes = 30;  // fractions allowed: 0.5 is thirty seconds
  std::string hosts;        // names separated by commas or spaces
  int connectionsPerAddress = 256;
  std::string demoPassword;   // empty: generate one
  std::string demoPassword2;  // empty: generate one
};

// Reads the settings file (a missing file is no error) and the environment. A number that does
// not read, or is not above 0, keeps the default.
HostSettings loadHostSettings(std::string_view settingsFile = "PAVRQ.INI");

// The connection string to use: the one given on the command line when not empty, else
// PAVRQ_DB, else the "Database" entry of [Datos] in the settings file, else the embedded
// default "sqlite:pavrq.db".
std::string resolveConnectionString(std::string_view fromCommandLine,
                                    std::string_view settingsFile = "PAVRQ.INI");

// The name of a company as the settings give it ([Empresas]), "" when they do not.
std::string companyNameSetting(std::string_view company,
                               std::string_view settingsFile = "PAVRQ.INI");

}  // namespace host
