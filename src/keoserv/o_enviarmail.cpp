// O_ENVIARMAIL: a report's page images by SMTP. The server, port, encryption and sender are
// in the settings ([Correo] Servidor, Puerto, TLS = no / starttls / ssl, Remitente, Usuario);
// the password comes from PAVRQ_SMTP_PASSWORD, else [Correo] Clave, and is never shown or
// logged. The recipients of a company's report are [Correo <company>] <report>, else
// [Correo <company>] Destinatarios: addresses separated by "," or ";".
#include <curl/curl.h>

#include <cstring>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "keoserv/output.h"
#include "keoserv/output_folder.h"
#include "runtime/text.h"
#include "runtime/window/display.h"

namespace keoserv {

namespace {

constexpr const char* kCaption = "Correo";

// Strips "\r" too, so a list file with CRLF line ends gives clean paths. A text of blanks alone
// gives an empty one.
std::string trimmed(std::string_view s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return std::string(s.substr(a, b - a + 1));
}

// The "," added to the text closes the last address, so nothing is left over after the loop. Empty
// pieces are dropped: "a@x; ,b@y" gives two addresses.
std::vector<std::string> addressesOf(std::string_view text) {
  std::vector<std::string> out;
  std::string one;
  for (char c : std::string(text) + ",") {
    if (c == ',' || c == ';') {
      if (std::string t = trimmed(one); !t.empty()) out.push_back(t);
      one.clear();
    } else {
      one += c;
    }
  }
  return out;
}

// An address goes into SMTP commands and headers: no line breaks, no angle brackets.
bool sane(std::string_view address) {
  // The limit 0x21 refuses the space along with the control characters; bytes from 0x80 up pass.
  if (address.find('@') == std::string_view::npos) return false;
  for (unsigned char c : address)
    if (c < 0x21 || c == '<' || c == '>' || c == 0x7F) return false;
  return true;
}

// Turns each three bytes into four characters, with "=" for the bytes a short last group lacks:
// "M" gives "TQ==". Lines break at 76 characters, the MIME limit, and any non-empty result ends in
// CRLF, so a boundary can follow it directly.
std::string base64(std::string_view data) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t line = 0;
  for (size_t i = 0; i < data.size(); i += 3) {
    uint32_t v = static_cast<unsigned char>(data[i]) << 16;
    if (i + 1 < data.size()) v |= static_cast<unsigned char>(data[i + 1]) << 8;
    if (i + 2 < data.size()) v |= static_cast<unsigned char>(data[i + 2]);
    out += abc[(v >> 18) & 63];
    out += abc[(v >> 12) & 63];
    out += i + 1 < data.size() ? abc[(v >> 6) & 63] : '=';
    out += i + 2 < data.size() ? abc[v & 63] : '=';
    if ((line += 4) >= 76) {
      out += "\r\n";
      line = 0;
    }
  }
  if (line) out += "\r\n";
  return out;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string baseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The message and how much of it has been handed over. libcurl holds only a pointer to it, so it
// must live until the transfer ends.
struct Upload {
  std::string text;
  size_t at = 0;
};

// libcurl calls this again and again until it returns 0, which marks the end of the message; that
// happens once `at` reaches the size of the text.
size_t readUpload(char* buffer, size_t size, size_t count, void* user) {
  auto* u = static_cast<Upload*>(user);
  const size_t n = std::min(size * count, u->text.size() - u->at);
  std::memcpy(buffer, u->text.data() + u->at, n);
  u->at += n;
  return n;
}

// Builds the whole message in memory: the headers, the body as a text part, then one attachment
// for each page file.
std::string message(const std::string& from, const std::vector<std::string>& to,
                    const std::string& subject, const std::string& body,
                    const std::vector<std::string>& files) {
  std::random_device rd;
  // "_" is not in the base64 alphabet, so no line of an encoded part can be mistaken for this
  // boundary.
  const std::string boundary = "=_pavrq_" + std::to_string(rd()) + std::to_string(rd());
  char date[64];
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  // UTC, to agree with the fixed "+0000" in the date format.
  gmtime_r(&now, &tm);
  std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &tm);
  std::string m = "Date: " + std::string(date) + "\r\nFrom: <" + from + ">\r\nTo: ";
  for (size_t i = 0; i < to.size(); ++i) m += (i ? ", <" : "<") + to[i] + ">";
  m += "\r\nSubject: " + subject +
       "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"" + boundary +
       "\"\r\n\r\n";
  m += "--" + boundary +
       "\r\nContent-Type: text/plain; charset=utf-8\r\n"
       "Content-Transfer-Encoding: base64\r\n\r\n" +
       base64(body);
  for (const std::string& f : files) {
    const std::string name = baseName(f);
    m += "--" + boundary + "\r\nContent-Type: image/wmf; name=\"" + name +
         "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" +
         name + "\"\r\n\r\n" + base64(readAll(f));
  }
  // The two dashes after the last boundary close the multipart body.
  return m + "--" + boundary + "--\r\n";
}

void fail(const std::string& why) {
  rt::message("No se pudo enviar el correo: " + why, kCaption, rt::Icon::Exclamation);
}

}  // namespace

// Collects the pages, recipients and settings first and leaves with a message at the first one
// that is unusable, so no connection is tried before everything needed is at hand.
void O_ENVIARMAIL(uint8_t flag, std::string company, std::string to, std::string cc,
                  std::string subject, std::string listFile, std::string process,
                  std::string body) {
  (void)flag;
  (void)cc;
  company = std::string(rt::clip(company));
  process = std::string(rt::clip(process));
  listFile = std::string(rt::clip(listFile));
  std::vector<std::string> files;
  {
    if (!inOutputFolder(listFile))
      return fail("la lista de páginas no está en la carpeta del usuario");
    std::ifstream in(listFile);
    if (!in) return fail("no se pudo leer la lista de páginas " + baseName(listFile));
    std::string line;
    std::getline(in, line);  // the report's geometry
    while (std::getline(in, line)) {
      line = trimmed(line);
      // The list decides what gets attached, so a line that points outside the user's output
      // folder is skipped.
      if (!line.empty() && inOutputFolder(line)) files.push_back(line);
    }
  }
  // Addresses in `to` win, and the settings are read only when it holds none. For company "01" and
  // process "VENTAS" the key VENTAS of [Correo 01] is tried first, then Destinatarios in the same
  // section.
  std::vector<std::string> recipients = addressesOf(to);
  if (recipients.empty()) {
    const std::string section = "Correo " + company;
    std::string listed = setting(section, process);
    if (trimmed(listed).empty()) listed = setting(section, "Destinatarios");
    recipients = addressesOf(listed);
  }
  // One bad address stops the whole mail, so the user learns of it instead of a recipient being
  // left out unnoticed.
  for (const std::string& r : recipients)
    if (!sane(r)) return fail("la dirección \"" + r + "\" no es válida");
  if (recipients.empty())
    return fail("no hay destinatarios para el reporte " + process + " de la compañía " + company);
  const std::string server = trimmed(setting("Correo", "Servidor"));
  const std::string from = trimmed(setting("Correo", "Remitente"));
  if (server.empty()) return fail("no hay un servidor de correo en la configuración");
  if (!sane(from)) return fail("no hay un remitente válido en la configuración");
  const std::string tls = rt::lower(trimmed(setting("Correo", "TLS", "no")));
  // Port 465 is the usual one for "ssl", where TLS starts with the connection; "starttls" begins
  // in plain text and so shares the default 25.
  const std::string port = trimmed(setting("Correo", "Puerto", tls == "ssl" ? "465" : "25"));
  const std::string user = trimmed(setting("Correo", "Usuario"));
  std::string password;
  if (const char* env = std::getenv("PAVRQ_SMTP_PASSWORD"); env && *env)
    password = env;
  else
    password = setting("Correo", "Clave");

  if (trimmed(subject).empty()) subject = "Reporte " + process;
  if (trimmed(body).empty()) body = "Páginas del reporte " + process + " adjuntas.";
  Upload upload{message(from, recipients, subject, body, files), 0};

  CURL* curl = curl_easy_init();
  if (!curl) return fail("no se pudo preparar el envío");
  // libcurl writes its detailed reason here. It must stay in scope until the handle is cleaned up,
  // and when it is still empty the general text for the result code is shown.
  char error[CURL_ERROR_SIZE] = "";
  curl_slist* rcpt = nullptr;
  // curl_slist_append copies the text, so the temporary may go; the list itself must last until
  // the transfer is over.
  for (const std::string& r : recipients) rcpt = curl_slist_append(rcpt, ("<" + r + ">").c_str());
  const std::string url = (tls == "ssl" ? "smtps://" : "smtp://") + server + ":" + port;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Holds the handle to the mail protocols, whatever the configured server name does to the URL.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // CURLUSESSL_ALL makes the transfer fail when the server offers no TLS, instead of going on in
  // plain text.
  if (tls == "starttls") curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  if (!user.empty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, ("<" + from + ">").c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  const CURLcode rc = curl_easy_perform(curl);
  curl_slist_free_all(rcpt);
  curl_easy_cleanup(curl);
  std::fill(password.begin(), password.end(), '\0');
  if (rc != CURLE_OK) fail(*error ? std::string(error) : curl_easy_strerror(rc));
}

}  // namespace keoserv
