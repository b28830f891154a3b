/*
 * Gives each thread its own three bytes, starting at none.
 */
#include "gxdata/request.h"

namespace gxdata {

thread_local uint8_t GLOBALREQUEST = kNoRequest;
thread_local uint8_t GLOBALRESPONSE = kNoResponse;
thread_local uint8_t VCRREQUEST = kNoRequest;

}  // namespace gxdata
