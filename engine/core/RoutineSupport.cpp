/*
 * Logs the exception currently being handled by rethrowing it.
 */
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"

namespace engine::detail {

void LogRoutineFailure() {
    try {
        // With no exception in flight, a bare throw terminates the program.
        throw;
    } catch (const std::exception& e) {
        Log(std::string("A routine failed and was stopped: ") + e.what());
    } catch (...) {
        Log("A routine failed and was stopped");
    }
}

}  // namespace engine::detail
