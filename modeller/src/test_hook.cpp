/*
 * Holds a process-wide table of errors planted by call name, which take_injected_error looks up
 * and uses up. Planting again for a name replaces the earlier error and its count.
 */
#include "call.h"

#include <modeller/pk_test.h>

#include <map>
#include <string>

namespace pk {
namespace {

struct Injection {
    PK_ERROR_code_t error;
    int remaining; // 0: until cleared
};

std::map<std::string, Injection, std::less<>>& injections() {
    static std::map<std::string, Injection, std::less<>> table;
    return table;
}

} // namespace

std::optional<PK_ERROR_code_t> take_injected_error(const char* call) {
    auto& table = injections();
    if (table.empty())
        return std::nullopt;
    auto it = table.find(std::string_view(call));
    if (it == table.end())
        return std::nullopt;
    // Copied before the entry can be erased. Planted with times 2, an error is returned twice: the
    // count goes to 1, then 0.
    const PK_ERROR_code_t error = it->second.error;
    if (it->second.remaining > 0 && --it->second.remaining == 0)
        table.erase(it);
    return error;
}

} // namespace pk

void PK_TEST_inject_error(const char* call, PK_ERROR_code_t error, int times) {
    if (call && times >= 0)
        pk::injections()[call] = {error, times};
}

void PK_TEST_clear_errors(void) {
    pk::injections().clear();
}
