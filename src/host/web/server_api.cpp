// The front process's API: sign-in, start, sign-out, the requests it routes to the session's
// worker, and the WebSocket that pushes the session's news.
#include <boost/asio/io_context.hpp>
#include <charconv>
#include <thread>

#include "host/common/log.h"
#include "host/common/menu.h"
#include "host/web/http_util.h"
#include "host/web/password.h"
#include "host/web/server.h"
#include "host/web/state_feed.h"

namespace host {

namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// How long the front waits for a worker's answer; the worker itself answers within seconds,
// with the procedure busy when it is still working.
constexpr auto kWorkerAnswer = 30s;
// Handed to WorkerProcess::start, which startWorker calls with the session's `starting` mutex
// held, so a second start of the same session queues behind the first for as long as that takes.
constexpr auto kWorkerStart = 20s;
// A poll with ?since= waits this long for news before it answers the same state.
constexpr auto kPollWait = 2s;

// With neither Max-Age nor Expires the browser drops the cookie when its own session ends.
// HttpOnly keeps it from scripts, and SameSite=Strict from requests that other sites cause.
std::string sessionCookie(const std::string& token) {
  return std::string(kSessionCookie) + "=" + token + "; HttpOnly; SameSite=Strict; Path=/";
}

// Max-Age=0 makes the browser delete the cookie. Name and Path must match sessionCookie, or the
// browser would take this for another cookie and keep the first.
void clearCookie(HttpResponse& res) {
  res.setHeader("Set-Cookie",
                std::string(kSessionCookie) + "=; Max-Age=0; HttpOnly; SameSite=Strict; Path=/");
}

// Starting from json::array() makes an empty list come out as [] and not as null.
json workplacesJson(const std::vector<Workplace>& places) {
  json out = json::array();
  for (const Workplace& w : places)
    out.push_back(
        {{"company", w.company}, {"site", w.site}, {"warehouse", w.warehouse}, {"label", w.label}});
  return out;
}

// A value of another type counts as missing: {"user": 5} gives nullopt, while {"user": ""} gives
// an empty string, which passes the callers' checks.
std::optional<std::string> textField(const json& body, const char* key) {
  const auto it = body.find(key);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

HttpResponse errorResponse(int status, const std::string& text) {
  HttpResponse res;
  answerError(res, status, text);
  return res;
}

// The CSRF token a WebSocket offers among its subprotocols ("pavrq, csrf.<token>"), as sent.
std::optional<std::string> feedToken(const std::string& protocols) {
  // Both parts are needed. In "pavrq, csrf.ab12" the first piece sets `ours` and the second, once
  // trimmed, gives "ab12"; "csrf.ab12" alone gives nullopt. When several pieces carry the prefix,
  // the last one wins.
  bool ours = false;
  std::optional<std::string> token;
  size_t at = 0;
  // The last piece ends at size(), so `at` becomes size() + 1 and the loop stops: for "pavrq", 0
  // and then 6. An empty header makes one pass over an empty piece that matches nothing.
  while (at <= protocols.size()) {
    size_t end = protocols.find(',', at);
    if (end == std::string::npos) end = protocols.size();
    std::string_view p = std::string_view(protocols).substr(at, end - at);
    while (!p.empty() && (p.front() == ' ' || p.front() == '\t')) p.remove_prefix(1);
    while (!p.empty() && (p.back() == ' ' || p.back() == '\t')) p.remove_suffix(1);
    if (p == kFeedProtocol) ours = true;
    const std::string_view prefix = kFeedCsrfPrefix;
    // substr clamps its length, so a piece shorter than the prefix compares unequal instead of
    // throwing. The token is copied because `p` only points into `protocols`.
    if (p.substr(0, prefix.size()) == prefix) token = std::string(p.substr(prefix.size()));
    at = end + 1;
  }
  return ours ? token : std::nullopt;
}

}  // namespace

// On nullopt the refusal is in `res` and the caller still has to send it. The CSRF check comes
// before the session is touched, so a request with a wrong token neither counts as activity nor
// makes an ended session be forgotten.
std::optional<FrontServer::Caller> FrontServer::authenticate(const HttpRequest& req,
                                                             HttpResponse& res, bool csrf) {
  const std::string cookie = cookieValue(req.header("Cookie"), kSessionCookie);
  const std::optional<SessionTable::Found> found = sessions_.find(cookie);
  if (!found) {
    answerError(res, 401, "No ha ingresado, o su sesión terminó; ingrese de nuevo.");
    return std::nullopt;
  }
  // Compared exactly as sent: nothing of the header is decoded first.
  if (csrf && !sameSecret(req.header(kCsrfHeader), found->csrf)) {
    answerError(res, 403, "Falta el token CSRF de la sesión, o no es el suyo.");
    return std::nullopt;
  }
  std::optional<WorkerProcess::End> ended;
  {
    // Every request that gets this far counts as activity, polls of the state included. The end is
    // copied out so that answerEnded runs without this lock.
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

// The session is removed along with the answer, so the specific reason goes to the request that
// finds the end; later ones with the same cookie find no session and get the general 401. logout
// relies on the statuses used here, 401 and 410, to tell that nothing is left to end.
void FrontServer::answerEnded(const std::shared_ptr<UserSession>& session, WorkerProcess::End end,
                              HttpResponse& res) {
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

// The body is checked before anything is queued, so a malformed request takes no place on the
// blocking pool. The work itself, password check included, runs in the job.
void FrontServer::login(const HttpRequest& req, const HttpReply& reply) {
  const std::optional<json> body = jsonObject(req.body);
  const std::optional<std::string> user = body ? textField(*body, "user") : std::nullopt;
  const std::optional<std::string> password = body ? textField(*body, "password") : std::nullopt;
  if (!user || !password)
    return reply(errorResponse(400, "Se espera {\"user\": texto, \"password\": texto}"));
  // The job runs later on another thread, so it owns copies of what it needs from the request and
  // does not refer to `req`.
  blocking(req, reply, [this, user = *user, password = *password, address = req.remoteAddress] {
    HttpResponse res;
    // Counted before the password is checked: concurrent guesses get one check, the rest wait.
    SignInThrottle::Attempt attempt = throttle_.attempt(user, address, signInClockNow());
    if (!attempt.admitted()) {
      // Rounds milliseconds up to whole seconds, so the client is not told to return too early: 1
      // gives 1, 1000 gives 1, 1001 gives 2.
      const long seconds = static_cast<long>((attempt.wait().count() + 999) / 1000);
      res.setHeader("Retry-After", std::to_string(seconds));
      answerError(res, 429,
                  "Demasiados intentos fallidos; espere " + std::to_string(seconds) +
                      (seconds == 1 ? " segundo" : " segundos") + " y vuelva a intentar.");
      return res;
    }
    SignedIn who;
    std::string error;
    switch (signIn(user, password, who, error)) {
      // Neither refused() nor succeeded() is called here: a failure to read the users says nothing
      // about the password. The client gets a general text and the details go to the log.
      case SignIn::Failed:
        logLine("sign-in could not read the users: " + error);
        answerError(res, 500, "No se pudo verificar el usuario; intente más tarde.");
        return res;
      case SignIn::Refused:
        attempt.refused();
        // The name typed is not logged: it may be a password typed in the wrong field.
        logLine("sign-in refused from " + address);
        answerError(res, 401, "Usuario o clave incorrectos");
        return res;
      case SignIn::Ok:
        break;
    }
    attempt.succeeded();
    const SessionTable::Token token = sessions_.signIn(who);
    logLine("sign-in of " + who.user + " from " + address);
    res.setHeader("Set-Cookie", sessionCookie(token.cookie));
    json answer = {{"user", who.user},
                   {"name", who.name},
                   {"workplaces", workplacesJson(who.workplaces)},
                   {"csrf", token.csrf}};
    // Signed in elsewhere already: where that session works, to join it.
    if (const std::shared_ptr<UserSession> s = sessions_.ofUser(who.user)) {
      // The worker and its workplace are read under one lock because startWorker sets them
      // together under it. A session whose worker has ended is left out, as there is nothing to
      // join.
      std::lock_guard lock(s->mutex);
      if (s->worker && !s->ended)
        answer["open"] = {
            {"company", s->at.company}, {"site", s->at.site}, {"warehouse", s->at.warehouse}};
    }
    answerJson(res, 200, answer);
    return res;
  });
}

// Everything that can be checked without waiting is checked here; only a request for a valid
// workplace goes on to the blocking pool, where startWorker does the slow part.
void FrontServer::start(const HttpRequest& req, const HttpReply& reply) {
  HttpResponse res;
  const std::optional<Caller> caller = authenticate(req, res, true);
  if (!caller) return reply(std::move(res));
  const std::optional<json> body = jsonObject(req.body);
  const auto company = body ? textField(*body, "company") : std::nullopt;
  const auto site = body ? textField(*body, "site") : std::nullopt;
  const auto warehouse = body ? textField(*body, "warehouse") : std::nullopt;
  if (!company || !site || !warehouse)
    return reply(errorResponse(
        400, "Se espera {\"company\": texto, \"site\": texto, \"warehouse\": texto}"));
  UserSession& s = *caller->session;
  std::optional<Workplace> wanted;
  {
    // The request only selects among the workplaces stored in the session at sign-in. `wanted` is
    // the stored entry, so its label comes from the server and not from the client.
    std::lock_guard lock(s.mutex);
    for (const Workplace& w : s.workplaces)
      if (w.company == *company && w.site == *site && w.warehouse == *warehouse) wanted = w;
  }
  if (!wanted) return reply(errorResponse(403, "Ese lugar de trabajo no es uno de los suyos."));
  blocking(req, reply,
           [this, caller = *caller, wanted = *wanted] { return startWorker(caller, wanted); });
}

// Must run on a thread that may block: it can wait for another start, for the new process and for
// the worker's first answer. Whether the worker is new or joined, the reply is that worker's
// current state.
HttpResponse FrontServer::startWorker(const Caller& caller, const Workplace& wanted) {
  UserSession& s = *caller.session;
  // Held to the end, so two tabs starting at once cannot create two workers: the second waits,
  // then finds the first one's worker and joins it. `mutex` is taken inside it and only briefly,
  // which lets the session's other requests go on during a slow start.
  std::lock_guard startLock(s.starting);
  bool started = false;
  {
    std::lock_guard lock(s.mutex);
    started = s.worker != nullptr;
    // A second tab, or a second sign-in, of the same user joins the session where it works.
    if (started && (s.at.company != wanted.company || s.at.site != wanted.site ||
                    s.at.warehouse != wanted.warehouse))
      return errorResponse(409, "Ya tiene una sesión abierta en " + s.at.label +
                                    "; salga de ella para trabajar en otro lugar.");
  }
  if (!started) {
    // The slot is taken before the process exists, so simultaneous starts of different users
    // cannot exceed the limit together. From here until holdsSlot is set, a failure has to give
    // the slot back itself.
    if (!sessions_.takeWorkerSlot(options_.maxWorkers))
      return errorResponse(503, "Se alcanzó el máximo de " + std::to_string(options_.maxWorkers) +
                                    " sesiones abiertas a la vez; intente más tarde.");
    WorkerParams params{options_.connection, s.user,           wanted.company,
                        wanted.site,         wanted.warehouse, options_.idleMinutes};
    std::string error;
    // A random name gives each start its own socket path, even when the same user starts again.
    const std::string socket = socketFolder_ + "/" + randomHex(8) + ".sock";
    std::shared_ptr<WorkerProcess> worker =
        WorkerProcess::start(options_.workerBinary, params, socket, *io_, kWorkerStart, error);
    if (!worker) {
      sessions_.releaseWorkerSlot();
      logLine("the worker of " + s.user + " did not start: " + error);
      return errorResponse(500,
                           "No se pudo abrir la sesión; el registro del servidor dice por qué.");
    }
    logLine("worker of " + s.user + " started at " + wanted.company + "/" + wanted.site + "/" +
            wanted.warehouse + " (pid " + std::to_string(worker->pid()) + ")");
    // A worker that cannot be reached from the feed is looked at by the sweep within a second.
    auto feed = std::make_shared<StateFeed>(*io_, worker->link(), [] {});
    // Worker, feed and workplace appear together under one lock. state() depends on it: once it
    // sees a worker it uses the feed without testing it for null. holdsSlot records that a slot is
    // now owed back when this worker ends.
    std::lock_guard lock(s.mutex);
    s.worker = std::move(worker);
    s.feed = std::move(feed);
    s.at = wanted;
    s.holdsSlot = true;
  }
  // Read again from the session because a joined worker was never in a local variable, and a new
  // one has been moved into the session.
  std::shared_ptr<WorkerProcess> worker;
  {
    std::lock_guard lock(s.mutex);
    worker = s.worker;
  }
  WorkerCall call;
  call.target = "/state";
  call.timeout = kWorkerAnswer;
  // Waits for the answer on this thread, which is acceptable on the pool but would stall every
  // connection if done on the event loop.
  const WorkerAnswer a = worker->link()->requestNow(std::move(call));
  if (!a.reached) return unreached(caller.session, worker);
  HttpResponse res;
  // The body goes out without stateForBrowser, unlike in state(): the client had to send the CSRF
  // token to get here, so it needs no copy.
  res.status = a.status;
  res.body = a.body;
  res.contentType = a.contentType.empty() ? kJsonType : a.contentType;
  return res;
}

void FrontServer::logout(const HttpRequest& req, const HttpReply& reply) {
  HttpResponse res;
  const std::optional<Caller> caller = authenticate(req, res, true);
  if (!caller) {
    // Signing out of a session that already ended is done.
    if (res.status == 401 || res.status == 410) {
      // `res` still holds authenticate's refusal and is turned into a success. A 403 for a wrong
      // CSRF token is not covered, so it goes out as it is and the session stays open.
      clearCookie(res);
      answerJson(res, 200, json::object());
    }
    return reply(std::move(res));
  }
  // endSession blocks, so it leaves the event loop. The job holds the session by shared pointer,
  // which keeps it valid until then.
  blocking(req, reply, [this, session = caller->session] {
    endSession(session, "signed out");
    HttpResponse done;
    clearCookie(done);
    answerJson(done, 200, json::object());
    return done;
  });
}

// Three ways to answer: from the session itself while no worker has been started, from the worker
// when there is no `since`, and from the feed when there is, once it has news or kPollWait is
// over.
void FrontServer::state(const HttpRequest& req, const HttpReply& reply) {
  HttpResponse res;
  const std::optional<Caller> caller = authenticate(req, res, false);
  if (!caller) return reply(std::move(res));
  UserSession& s = *caller->session;
  std::shared_ptr<StateFeed> feed;
  {
    std::lock_guard lock(s.mutex);
    feed = s.feed;
    if (!s.worker) {
      // A page loaded again has the cookie but not the CSRF token: the state hands it back.
      // Only the same origin can read it.
      answerJson(res, 200,
                 {{"started", false},
                  {"user", s.user},
                  {"name", s.name},
                  {"workplaces", workplacesJson(s.workplaces)},
                  {"csrf", caller->csrf}});
      return reply(std::move(res));
    }
  }
  const std::optional<std::string> since = req.param("since");
  if (!since) {
    return forward(*caller, req, "GET", "/state", "", reply,
                   [csrf = caller->csrf](HttpResponse& r) {
                     // Only a 200 carries a state to adapt for the browser; the worker's errors
                     // pass unchanged.
                     if (r.status == 200) r.body = stateForBrowser(r.body, csrf);
                   });
  }
  uint64_t version = 0;
  // The whole text must be a number that fits 64 bits. "12x" parses as 12 but stops before the
  // end, "-1" is invalid for an unsigned type, and too large a number sets `ec`; each gets 400.
  const auto [at, ec] = std::from_chars(since->data(), since->data() + since->size(), version);
  if (since->empty() || ec != std::errc() || at != since->data() + since->size())
    return reply(errorResponse(400, "since: se espera un número de versión"));
  // Waits on the feed's timer, not on a thread; the feed asks the worker once for everybody.
  const bool waiting = feed->waitAfter(
      version, kPollWait,
      [this, session = caller->session, csrf = caller->csrf, reply](const std::string* state) {
        HttpResponse r;
        // A null state means the feed has no more to give because the session is over. The end may
        // not be noted in the session yet; Quit then stands in and yields the general 401.
        if (state) {
          answerJsonText(r, 200, stateForBrowser(*state, csrf));
        } else {
          std::optional<WorkerProcess::End> ended;
          {
            std::lock_guard lock(session->mutex);
            ended = session->ended;
          }
          answerEnded(session, ended.value_or(WorkerProcess::End::Quit), r);
        }
        reply(std::move(r));
      });
  // False is taken to mean that the callback will not run, so the refusal is sent here. Only one
  // of the two may use `reply`.
  if (!waiting) {
    HttpResponse busy;
    busy.setHeader("Retry-After", "1");
    answerError(busy, 503, "Demasiadas consultas de la sesión a la vez; intente de nuevo.");
    reply(std::move(busy));
  }
}

void FrontServer::menu(const HttpRequest& req, const HttpReply& reply) {
  HttpResponse res;
  const std::optional<Caller> caller = authenticate(req, res, true);
  if (!caller) return reply(std::move(res));
  const std::optional<json> body = jsonObject(req.body);
  const auto entry = body ? textField(*body, "entry") : std::nullopt;
  if (!entry) return reply(errorResponse(400, "Se espera {\"entry\": texto}"));
  // "&Salir" signs out, as the logout request does.
  if (const MenuEntry* e = findMenuEntry(*entry); e && e->action == MenuAction::Logout) {
    // Not forwarded to the worker: ending the process and forgetting the session is the front's
    // work, and it blocks, hence the pool.
    return blocking(req, reply, [this, session = caller->session] {
      endSession(session, "signed out");
      HttpResponse done;
      clearCookie(done);
      answerJson(done, 200, json::object());
      return done;
    });
  }
  // The body is built anew, so the worker receives `entry` and no other field the client sent. An
  // entry that findMenuEntry does not know is passed on too, and the worker decides.
  forward(*caller, req, "POST", "/menu", json{{"entry", *entry}}.dump(), reply);
}

void FrontServer::event(const HttpRequest& req, const HttpReply& reply) {
  HttpResponse res;
  const std::optional<Caller> caller = authenticate(req, res, true);
  if (!caller) return reply(std::move(res));
  // Parsed only to refuse what is not a JSON object; the worker gets the text exactly as it was
  // received.
  if (!jsonObject(req.body)) return reply(errorResponse(400, "Se espera un objeto JSON"));
  forward(*caller, req, "POST", "/event", req.body, reply);
}

void FrontServer::file(const HttpRequest& req, const HttpReply& reply) {
  HttpResponse res;
  // No CSRF token is required, since a browser that opens a file by its address cannot add the
  // header.
  const std::optional<Caller> caller = authenticate(req, res, false);
  if (!caller) return reply(std::move(res));
  // The path must have at least ten characters, as substr throws otherwise; the rest of it is the
  // file's token.
  const std::string token(req.path().substr(10));
  forward(*caller, req, "GET", "/file/" + token, "", reply, [](HttpResponse& r) {
    // A file the procedure made is shown, never run as part of the application.
    if (r.status == 200) r.setHeader("Content-Security-Policy", "sandbox");
  });
}

// Does not wait: the callback sends the reply when the worker's answer arrives. Each path through
// it calls `reply` once.
void FrontServer::forward(const Caller& caller, const HttpRequest& req, std::string method,
                          std::string target, std::string body, HttpReply reply,
                          std::function<void(HttpResponse&)> then) {
  std::shared_ptr<WorkerProcess> worker;
  {
    // The pointer is copied so the lock is not held during the request. The callback keeps its own
    // reference, so the worker object outlives the call even if the session is forgotten
    // meanwhile.
    std::lock_guard lock(caller.session->mutex);
    worker = caller.session->worker;
  }
  if (!worker)
    return reply(errorResponse(409, "Elija primero dónde trabajar (compañía, sede y bodega)."));
  WorkerCall call;
  call.method = std::move(method);
  call.target = std::move(target);
  call.body = std::move(body);
  call.timeout = kWorkerAnswer;
  call.gone = req.gone;
  worker->link()->request(std::move(call), [this, session = caller.session, worker,
                                            reply = std::move(reply),
                                            then = std::move(then)](WorkerAnswer a) {
    // Abandoned and overloaded are told apart first: neither suggests that the worker died, so
    // neither should lead to the check in unreached.
    if (a.abandoned) return reply(errorResponse(503, "La solicitud se abandonó."));
    if (a.overloaded) {
      HttpResponse busy =
          errorResponse(503, "La sesión tiene demasiadas solicitudes en curso; intente de nuevo.");
      busy.setHeader("Retry-After", "1");
      return reply(std::move(busy));
    }
    // unreached can sleep for half a second, too long for a callback that must not wait. When the
    // pool's queue is full the client gets 502 at once, and the job's own copy of `reply` leaves
    // this one usable for it.
    if (!a.reached) {
      // Whether it ended is for a thread that may wait a moment to see.
      if (!pool_->submit([this, session, worker, reply] { reply(unreached(session, worker)); }))
        reply(errorResponse(502, "La sesión no responde; intente de nuevo."));
      return;
    }
    HttpResponse res;
    // Only status, body, content type and disposition are carried over from the worker. `then`
    // runs last, so it sees the finished response and may change it.
    res.status = a.status;
    res.body = std::move(a.body);
    res.contentType = a.contentType.empty() ? kJsonType : a.contentType;
    if (!a.disposition.empty()) res.setHeader("Content-Disposition", a.disposition);
    if (then) then(res);
    reply(std::move(res));
  });
}

HttpResponse FrontServer::unreached(const std::shared_ptr<UserSession>& session,
                                    const std::shared_ptr<WorkerProcess>& worker) {
  // It may be dying this very moment: give the system a moment to report it.
  WorkerProcess::End end = worker->end();
  // At most 25 waits of 20 ms, about 500 ms in all, and fewer as soon as an end is seen. It must
  // therefore run on a pool thread.
  for (int i = 0; i < 25 && end == WorkerProcess::End::Running; ++i) {
    std::this_thread::sleep_for(20ms);
    end = worker->end();
  }
  HttpResponse res;
  if (end != WorkerProcess::End::Running) {
    // The end is noted and the slot freed before the session is forgotten. A worker still running
    // after the wait keeps its session, and the client may try again.
    workerEnded(*session, end);
    answerEnded(session, end, res);
    return res;
  }
  answerError(res, 502, "La sesión no responde; intente de nuevo.");
  return res;
}

// Repeats authenticate's checks in its own way, because here the token comes among the
// subprotocols and not in a header. The origin is checked before the cookie is even read.
std::optional<FrontHandler::Accepted> FrontServer::upgrade(const HttpRequest& head,
                                                           HttpResponse& refusal) {
  if (head.path() != kFeedPath) {
    answerError(refusal, 404, "No existe");
    return std::nullopt;
  }
  // A browser always names the page's origin on an upgrade: a page of another site gets nothing.
  const std::string origin = head.header("Origin");
  if (origin.empty() ||
      !RequestGuard::sameOrigin(origin, head.header("Sec-Fetch-Site"), head.header("Host"))) {
    answerError(refusal, 403, "La solicitud viene de una página de otro sitio.");
    return std::nullopt;
  }
  const std::string cookie = cookieValue(head.header("Cookie"), kSessionCookie);
  const std::optional<SessionTable::Found> found = sessions_.find(cookie);
  if (!found) {
    answerError(refusal, 401, "No ha ingresado, o su sesión terminó; ingrese de nuevo.");
    return std::nullopt;
  }
  const std::optional<std::string> token = feedToken(head.header("Sec-WebSocket-Protocol"));
  if (!token || !sameSecret(*token, found->csrf)) {
    answerError(refusal, 403, "Falta el token CSRF de la sesión, o no es el suyo.");
    return std::nullopt;
  }
  std::shared_ptr<StateFeed> feed;
  std::optional<WorkerProcess::End> ended;
  {
    // The end and the feed are read together, so the decisions below rest on one moment of the
    // session.
    std::lock_guard lock(found->session->mutex);
    ended = found->session->ended;
    feed = found->session->feed;
    found->session->lastActivity = UserSession::Clock::now();
  }
  if (ended) {
    answerEnded(found->session, *ended, refusal);
    return std::nullopt;
  }
  // The feed is null until startWorker has set it, so a session that has not chosen a workplace
  // gets 409.
  if (!feed) {
    answerError(refusal, 409, "Elija primero dónde trabajar (compañía, sede y bodega).");
    return std::nullopt;
  }
  // Only "pavrq" is named as the accepted protocol, so the token is not echoed in the response;
  // feedToken has made sure the client offered it. The callback shares ownership of the feed,
  // which keeps it alive until the socket is ready to subscribe.
  return Accepted{kFeedProtocol, [feed, csrf = found->csrf](std::shared_ptr<PushSink> sink) {
                    feed->subscribe(std::move(sink), csrf);
                  }};
}

}  // namespace host
