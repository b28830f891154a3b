#include "keoserv/report.h"

#include "classlib/error_object.h"

namespace keoserv {

void reportFailure(std::string_view what, const db::Status& status) {
  // The library's tables get no error object at INIT, so the class library's own one reports.
  classlib::ErrorObject::fallback().throwMessage(status, what);
}

}  // namespace keoserv
