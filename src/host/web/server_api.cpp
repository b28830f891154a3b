// The front process's API: sign-in, start, sign-out, and the requests it routes to the
// session's worker.
#include <httplib.h>

#include <thread>

#include "host/common/log.h"
#include "host/common/menu.h"
#include "host/web/http_util.h"
#include "host/web/password.h"
#include "host/web/server.h"

namespace host {

namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// How long the front waits for a worker's answer; the worker itself answers within seconds,
// with the procedure busy when it is still working.
constexpr auto kWorkerAnswer = 30s;
constexpr auto kWorkerStart = 20s;

std::string sessionCookie(const std::string& token) {
  return std::string(kSessionCookie) + "=" + token + "; HttpOnly; SameSite=Strict; Path=/";
}

void clearCookie(httplib::Response& res) {
  res.set_header("Set-Cookie",
                 std::string(kSessionCookie) + "=; Max-Age=0; HttpOnly; SameSite=Strict; Path=/");
}

json workplacesJson(const std::vector<Workplace>& places) {
  json out = json::array();
  for (const Workplace& w : places)
    out.push_back(
        {{"company", w.company}, {"site", w.site}, {"warehouse", w.warehouse}, {"label", w.label}});
  return out;
}

std::optional<std::string> textField(const json& body, const char* key) {
  const auto it = body.find(key);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::optional<FrontServer::Caller> FrontServer::authenticate(const httplib::Request& req,
                                                             httplib::Response& res, bool csrf) {
  const std::string cookie = cookieValue(req.get_header_value("Cookie"), kSessionCookie);
  const std::optional<SessionTable::Found> found = sessions_.find(cookie);
  if (!found) {
    answerError(res, 401, "No ha ingresado, o su sesión terminó; ingrese de nuevo.");
    return std::nullopt;
  }
  if (csrf && !sameSecret(req.get_header_value(kCsrfHeader), found->csrf)) {
    answerError(res, 403, "Falta el token CSRF de la sesión, o no es el suyo.");
    return std::nullopt;
  }
  std::optional<WorkerProcess::End> ended;
  {
    std::lock_guard lock(found->session->mutex);
    ended = found->session->ended;
    found->session->lastActivity = UserSession::Clock::now();
  }
  if (ended) {
    answerEnded(found->session, *ended, res);
    return std::nullopt;
  }
  return Caller{found->session, found->csrf};
}

void FrontServer::answerEnded(const std::shared_ptr<UserSession>& session, WorkerProcess::End end,
                              httplib::Response& res) {
  sessions_.remove(session);
  clearCookie(res);
  switch (end) {
    case WorkerProcess::End::Crashed:
      return answerError(res, 410, "La sesión terminó por un error; vuelva a ingresar.");
    case WorkerProcess::End::Idle:
      return answerError(res, 401, "La sesión terminó por inactividad; vuelva a ingresar.");
    default:
      return answerError(res, 401, "La sesión terminó; vuelva a ingresar.");
  }
}

void FrontServer::login(const httplib::Request& req, httplib::Response& res) {
  const std::optional<json> body = jsonObject(req.body);
  const std::optional<std::string> user = body ? textField(*body, "user") : std::nullopt;
  const std::optional<std::string> password = body ? textField(*body, "password") : std::nullopt;
  if (!user || !password)
    return answerError(res, 400, "Se espera {\"user\": texto, \"password\": texto}");

  const std::string& address = req.remote_addr;
  // Counted before the password is checked: concurrent guesses get one check, the rest wait.
  SignInThrottle::Attempt attempt = throttle_.attempt(*user, address, signInClockNow());
  if (!attempt.admitted()) {
    const long seconds = static_cast<long>((attempt.wait().count() + 999) / 1000);
    res.set_header("Retry-After", std::to_string(seconds));
    return answerError(res, 429,
                       "Demasiados intentos fallidos; espere " + std::to_string(seconds) +
                           (seconds == 1 ? " segundo" : " segundos") + " y vuelva a intentar.");
  }
  SignedIn who;
  std::string error;
  switch (signIn(*user, *password, who, error)) {
    case SignIn::Failed:
      logLine("sign-in could not read the users: " + error);
      return answerError(res, 500, "No se pudo verificar el usuario; intente más tarde.");
    case SignIn::Refused:
      attempt.refused();
      // The name typed is not logged: it may be a password typed in the wrong field.
      logLine("sign-in refused from " + address);
      return answerError(res, 401, "Usuario o clave incorrectos");
    case SignIn::Ok:
      break;
  }
  attempt.succeeded();
  const SessionTable::Token token = sessions_.signIn(who);
  logLine("sign-in of " + who.user + " from " + address);
  res.set_header("Set-Cookie", sessionCookie(token.cookie));
  json answer = {{"user", who.user},
                 {"name", who.name},
                 {"workplaces", workplacesJson(who.workplaces)},
                 {"csrf", token.csrf}};
  // Signed in elsewhere already: where that session works, to join it.
  if (const std::shared_ptr<UserSession> s = sessions_.ofUser(who.user)) {
    std::lock_guard lock(s->mutex);
    if (s->worker && !s->ended)
      answer["open"] = {
          {"company", s->at.company}, {"site", s->at.site}, {"warehouse", s->at.warehouse}};
  }
  answerJson(res, 200, answer);
}

void FrontServer::start(const httplib::Request& req, httplib::Response& res) {
  const std::optional<Caller> caller = authenticate(req, res, true);
  if (!caller) return;
  const std::optional<json> body = jsonObject(req.body);
  const auto company = body ? textField(*body, "company") : std::nullopt;
  const auto site = body ? textField(*body, "site") : std::nullopt;
  const auto warehouse = body ? textField(*body, "warehouse") : std::nullopt;
  if (!company || !site || !warehouse)
    return answerError(res, 400,
                       "Se espera {\"company\": texto, \"site\": texto, \"warehouse\": texto}");
  UserSession& s = *caller->session;
  std::optional<Workplace> wanted;
  {
    std::lock_guard lock(s.mutex);
    for (const Workplace& w : s.workplaces)
      if (w.company == *company && w.site == *site && w.warehouse == *warehouse) wanted = w;
  }
  if (!wanted) return answerError(res, 403, "Ese lugar de trabajo no es uno de los suyos.");

  std::lock_guard startLock(s.starting);
  bool started = false;
  {
    std::lock_guard lock(s.mutex);
    started = s.worker != nullptr;
    // A second tab, or a second sign-in, of the same user joins the session where it works.
    if (started && (s.at.company != wanted->company || s.at.site != wanted->site ||
                    s.at.warehouse != wanted->warehouse))
      return answerError(res, 409,
                         "Ya tiene una sesión abierta en " + s.at.label +
                             "; salga de ella para trabajar en otro lugar.");
  }
  if (!started) {
    if (!sessions_.takeWorkerSlot(options_.maxWorkers))
      return answerError(res, 503,
                         "Se alcanzó el máximo de " + std::to_string(options_.maxWorkers) +
                             " sesiones abiertas a la vez; intente más tarde.");
    WorkerParams params{options_.connection, s.user,
                        wanted->company,     wanted->site,
                        wanted->warehouse,   options_.idleMinutes};
    std::string error;
    std::shared_ptr<WorkerProcess> worker =
        WorkerProcess::start(options_.workerBinary, params, kWorkerStart, error);
    if (!worker) {
      sessions_.releaseWorkerSlot();
      logLine("the worker of " + s.user + " did not start: " + error);
      return answerError(res, 500,
                         "No se pudo abrir la sesión; el registro del servidor dice por qué.");
    }
    logLine("worker of " + s.user + " started at " + wanted->company + "/" + wanted->site + "/" +
            wanted->warehouse + " (pid " + std::to_string(worker->pid()) + ")");
    std::lock_guard lock(s.mutex);
    s.worker = std::move(worker);
    s.at = *wanted;
    s.holdsSlot = true;
  }
  forward(*caller, res, "GET", "/state", "");
}

void FrontServer::logout(const httplib::Request& req, httplib::Response& res) {
  const std::optional<Caller> caller = authenticate(req, res, true);
  if (!caller) {
    // Signing out of a session that already ended is done.
    if (res.status == 401 || res.status == 410) {
      clearCookie(res);
      answerJson(res, 200, json::object());
    }
    return;
  }
  endSession(caller->session, "signed out");
  clearCookie(res);
  answerJson(res, 200, json::object());
}

void FrontServer::state(const httplib::Request& req, httplib::Response& res) {
  const std::optional<Caller> caller = authenticate(req, res, false);
  if (!caller) return;
  UserSession& s = *caller->session;
  bool started = false;
  json beforeStart;
  {
    std::lock_guard lock(s.mutex);
    started = s.worker != nullptr;
    if (!started)
      beforeStart = {{"started", false},
                     {"user", s.user},
                     {"name", s.name},
                     {"workplaces", workplacesJson(s.workplaces)},
                     {"csrf", caller->csrf}};
  }
  // A page loaded again has the cookie but not the CSRF token: the state hands it back. Only
  // the same origin can read it.
  if (!started) return answerJson(res, 200, beforeStart);
  std::string path = "/state";
  if (req.has_param("since")) {
    const std::string since = req.get_param_value("since");
    if (since.empty() || since.size() > 19 ||
        since.find_first_not_of("0123456789") != std::string::npos)
      return answerError(res, 400, "since: se espera un número de versión");
    path += "?since=" + since;
  }
  forward(*caller, res, "GET", path, "");
  if (res.status != 200) return;
  json body = json::parse(res.body, nullptr, false);
  if (!body.is_object()) return;
  body["started"] = true;
  body["csrf"] = caller->csrf;
  answerJson(res, 200, body);
}

void FrontServer::menu(const httplib::Request& req, httplib::Response& res) {
  const std::optional<Caller> caller = authenticate(req, res, true);
  if (!caller) return;
  const std::optional<json> body = jsonObject(req.body);
  const auto entry = body ? textField(*body, "entry") : std::nullopt;
  if (!entry) return answerError(res, 400, "Se espera {\"entry\": texto}");
  // "&Salir" signs out, as the logout request does.
  if (const MenuEntry* e = findMenuEntry(*entry); e && e->action == MenuAction::Logout) {
    endSession(caller->session, "signed out");
    clearCookie(res);
    return answerJson(res, 200, json::object());
  }
  forward(*caller, res, "POST", "/menu", json{{"entry", *entry}}.dump());
}

void FrontServer::event(const httplib::Request& req, httplib::Response& res) {
  const std::optional<Caller> caller = authenticate(req, res, true);
  if (!caller) return;
  if (!jsonObject(req.body)) return answerError(res, 400, "Se espera un objeto JSON");
  forward(*caller, res, "POST", "/event", req.body);
}

void FrontServer::file(const httplib::Request& req, httplib::Response& res) {
  const std::optional<Caller> caller = authenticate(req, res, false);
  if (!caller) return;
  forward(*caller, res, "GET", "/file/" + req.matches[1].str(), "");
  // A file the procedure made is shown, never run as part of the application.
  if (res.status == 200) res.set_header("Content-Security-Policy", "sandbox");
}

void FrontServer::forward(const Caller& caller, httplib::Response& res, const std::string& method,
                          const std::string& path, const std::string& body) {
  std::shared_ptr<WorkerProcess> worker;
  {
    std::lock_guard lock(caller.session->mutex);
    worker = caller.session->worker;
  }
  if (!worker)
    return answerError(res, 409, "Elija primero dónde trabajar (compañía, sede y bodega).");
  WorkerProcess::Answer a = worker->request(method, path, body, kWorkerAnswer);
  if (!a.reached) {
    // It may be dying this very moment: give the system a moment to report it.
    WorkerProcess::End end = worker->end();
    for (int i = 0; i < 25 && end == WorkerProcess::End::Running; ++i) {
      std::this_thread::sleep_for(20ms);
      end = worker->end();
    }
    if (end != WorkerProcess::End::Running) {
      workerEnded(*caller.session, end);
      return answerEnded(caller.session, end, res);
    }
    return answerError(res, 502, "La sesión no responde; intente de nuevo.");
  }
  res.status = a.status;
  res.body = std::move(a.body);
  res.set_header("Content-Type", a.contentType.empty() ? kJsonType : a.contentType);
  if (!a.disposition.empty()) res.set_header("Content-Disposition", a.disposition);
}

}  // namespace host
