// What every request to the front must pass before anything it asks is looked at: its Host is
// one the server answers to (a page of another name that resolves here, DNS rebinding, gets
// nothing), and a POST carries JSON from a page of this same origin with a body no larger than
// its endpoint needs (a form of another site can post text/plain, never application/json
// without asking first).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class RequestGuard {
 public:
  // The Host values answered: the listen address with its port, "localhost" with the port when
  // that address is a loopback one, and `names` (each as it is, and with the port when it has
  // none).
  RequestGuard(const std::string& listenHost, int port, const std::vector<std::string>& names);

  bool hostAllowed(std::string_view host) const;

  // Whether the Content-Type names JSON ("application/json", any parameters after it).
  static bool jsonBody(std::string_view contentType);

  // Whether a POST comes from this origin: an Origin, when there is one, names the Host the
  // request was sent to, and a Sec-Fetch-Site, when there is one, says "same-origin". A client
  // that is no browser sends neither, and a browser cannot be made to post without them.
  static bool sameOrigin(std::string_view origin, std::string_view fetchSite,
                         std::string_view host);

  // The largest body a POST to `path` may carry; 0 for a path that takes none.
  static size_t bodyLimit(std::string_view path);
  // The largest body of any request.
  static constexpr size_t kLargestBody = 8192;

 private:
  std::vector<std::string> hosts_;
};

// The values of "[Servidor] Hosts=" (or PAVRQ_HOSTS): names separated by commas or spaces.
std::vector<std::string> hostNames(std::string_view setting);

}  // namespace host
