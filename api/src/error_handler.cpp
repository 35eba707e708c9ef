/*
 * Hands out one process-wide error handler, built on first use.
 */
#include "porlu/api/error_handler.h"

namespace porlu::api {

GlobalErrorHandler &globalErrorHandler()
{
    static GlobalErrorHandler instance;
    return instance;
}

} // namespace porlu::api
