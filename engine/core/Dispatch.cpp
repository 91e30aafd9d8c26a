/*
 * Turns a caught exception into one log line by rethrowing it, so that the catch clauses can pick
 * the engine's own kind, the type name or a fixed text.
 */
#include "engine/core/Dispatch.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

#include <string>

namespace engine {

void ReportFailure(std::exception_ptr error) noexcept {
    // Building the message can throw as well, and an exception leaving a noexcept function would
    // end the program.
    try {
        try {
            std::rethrow_exception(error);
        } catch (const EngineError& e) {
            Log::Error(std::string(e.kind()) + ": " + e.what());
        } catch (const std::exception& e) {
            Log::Error(ShortTypeName(typeid(e)) + ": " + e.what());
        } catch (...) {
            Log::Error("UnknownError: a handler threw a value that is not an exception");
        }
    } catch (...) {
        // Logging itself failed (out of memory): nothing more can be done.
    }
}

} // namespace engine
