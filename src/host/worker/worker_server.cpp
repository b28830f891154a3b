#include "host/worker/worker_server.h"

#include <httplib.h>

#include <charconv>
#include <fstream>
#include <sstream>

#include "host/web/http_util.h"
#include "host/web/password.h"
#include "host/worker/worker.h"

namespace host {

namespace {

int64_t nowTicks() {
  return std::chrono::steady_clock::now().time_since_epoch().count();
}

// A poll with ?since= waits this long for news before it answers the same state.
constexpr std::chrono::milliseconds kPollWait{2000};

}  // namespace

WorkerServer::WorkerServer(WorkerSession& session, std::string secret, std::function<void()> onQuit)
    : session_(session),
      secret_(std::move(secret)),
      server_(std::make_unique<httplib::Server>()),
      onQuit_(std::move(onQuit)),
      lastRequest_(nowTicks()) {
  server_->set_tcp_nodelay(true);
  routes();
}

WorkerServer::~WorkerServer() = default;

int WorkerServer::bind() {
  return server_->bind_to_any_port("127.0.0.1");
}

void WorkerServer::serve() {
  server_->listen_after_bind();
}

void WorkerServer::stop() {
  server_->stop();
}

std::chrono::steady_clock::time_point WorkerServer::lastRequest() const {
  return std::chrono::steady_clock::time_point(
      std::chrono::steady_clock::duration(lastRequest_.load()));
}

void WorkerServer::routes() {
  httplib::Server& s = *server_;
  // Only the front process knows the secret; anything else gets nothing but a refusal.
  s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (!sameSecret(req.get_header_value(kWorkerSecretHeader), secret_)) {
      answerError(res, 403, "forbidden");
      return httplib::Server::HandlerResponse::Handled;
    }
    lastRequest_ = nowTicks();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    answerError(res, 500, "Error interno de la sesión");
  });

  s.Get("/state", [this](const httplib::Request& req, httplib::Response& res) {
    if (!req.has_param("since")) return answerJsonText(res, 200, session_.state());
    const std::string since = req.get_param_value("since");
    uint64_t version = 0;
    const auto [at, ec] = std::from_chars(since.data(), since.data() + since.size(), version);
    if (ec != std::errc() || at != since.data() + since.size())
      return answerError(res, 400, "since: se espera un número de versión");
    answerJsonText(res, 200, session_.stateAfter(version, kPollWait));
  });

  s.Post("/menu", [this](const httplib::Request& req, httplib::Response& res) {
    const std::optional<nlohmann::json> body = jsonObject(req.body);
    if (!body || !body->contains("entry") || !(*body)["entry"].is_string())
      return answerError(res, 400, "Se espera {\"entry\": texto}");
    WorkerSession::Answer a = session_.open((*body)["entry"].get<std::string>());
    answerJsonText(res, a.status, std::move(a.body));
  });

  s.Post("/event", [this](const httplib::Request& req, httplib::Response& res) {
    const std::optional<nlohmann::json> body = jsonObject(req.body);
    if (!body) return answerError(res, 400, "Se espera un objeto JSON");
    WorkerSession::Answer a = session_.post(*body);
    answerJsonText(res, a.status, std::move(a.body));
  });

  s.Get(R"(/file/([0-9a-f]{32}))", [this](const httplib::Request& req, httplib::Response& res) {
    const std::optional<FileOffers::Entry> entry = session_.file(req.matches[1].str());
    if (!entry) return answerError(res, 404, "No existe ese archivo");
    std::ifstream in(entry->path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    if (!in) return answerError(res, 410, "El archivo ya no está disponible");
    res.set_header("Content-Disposition", inlineDisposition(entry->offer.name));
    res.set_content(content.str(), entry->offer.mime);
  });

  s.Post("/quit", [this](const httplib::Request&, httplib::Response& res) {
    answerJson(res, 200, nlohmann::json::object());
    if (onQuit_) onQuit_();
  });
}

}  // namespace host
