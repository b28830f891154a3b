// The request and response protocol between procedures: a caller puts a request byte in
// GLOBALREQUEST and runs the procedure; the procedure answers one byte in GLOBALRESPONSE. Both
// (and the class library's VCRREQUEST) exist once per thread, like the record buffers, so
// procedures running on two threads never see each other's requests; a nested call runs on its
// caller's thread and shares them with it.
#pragma once

#include <cstdint>

namespace gxdata {

extern thread_local uint8_t GLOBALREQUEST;
extern thread_local uint8_t GLOBALRESPONSE;
extern thread_local uint8_t VCRREQUEST;

// Requests.
constexpr uint8_t kNoRequest = 0;  // a procedure clears GLOBALREQUEST once it has taken it
constexpr uint8_t kInsert = 1;
constexpr uint8_t kChange = 2;
constexpr uint8_t kDelete = 3;
constexpr uint8_t kSelect = 4;  // choose a record and leave it in its table's buffer
constexpr uint8_t kView = 6;    // show the record without saving

// Responses. Callers treat every answer other than kCompleted as not completed.
constexpr uint8_t kNoResponse = 0;
constexpr uint8_t kCompleted = 1;
constexpr uint8_t kCancelled = 2;

}  // namespace gxdata
