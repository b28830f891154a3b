// The request and response protocol between procedures: a caller puts a request byte in
// GLOBALREQUEST and runs the procedure; the procedure answers one byte in GLOBALRESPONSE. Both
// (and the class library's VCRREQUEST) exist once per thread, like the record buffers, so
// procedures running on two threads never see each other's requests; a nested call runs on its
// caller's thread and shares them with it.
#pragma once

#include <cstdint>

#include "classlib/request.h"

namespace gxdata {

extern thread_local uint8_t GLOBALREQUEST;
extern thread_local uint8_t GLOBALRESPONSE;
extern thread_local uint8_t VCRREQUEST;

// The requests and responses of classlib/request.h, as the bytes the variables hold.
constexpr uint8_t kNoRequest = classlib::request::kNone;
constexpr uint8_t kInsert = classlib::request::kInsert;
constexpr uint8_t kChange = classlib::request::kChange;
constexpr uint8_t kDelete = classlib::request::kDelete;
constexpr uint8_t kSelect = classlib::request::kSelect;
constexpr uint8_t kView = classlib::request::kView;

constexpr uint8_t kNoResponse = classlib::response::kNone;
constexpr uint8_t kCompleted = classlib::response::kCompleted;
constexpr uint8_t kCancelled = classlib::response::kCancelled;

}  // namespace gxdata
