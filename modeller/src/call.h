// How every PK_ call runs: an injected test error first, then the session check, and no exception ever
// leaves the interface.
#pragma once

#include "session.h"

#include <Standard_Failure.hxx>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace pk {

std::optional<PK_ERROR_code_t> take_injected_error(const char* call);

enum class Needs { nothing, running_session };

// The body's answer, or the error that an exception out of it stands for.
template <class Body> PK_ERROR_code_t guarded(Body&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return PK_ERROR_memory_full;
    } catch (const Standard_Failure&) {
        return PK_ERROR_modeller_failure;
    } catch (const std::exception&) {
        return PK_ERROR_modeller_failure;
    }
}

template <class Body> PK_ERROR_code_t run(const char* call, Needs needs, Body&& body) {
    if (auto injected = take_injected_error(call))
        return *injected;
    if (needs == Needs::running_session && !session().running)
        return PK_ERROR_not_started;
    return guarded([&] { return body(session()); });
}

// A call that needs the session running.
template <class Body> PK_ERROR_code_t run(const char* call, Body&& body) {
    return run(call, Needs::running_session, std::forward<Body>(body));
}

struct Free {
    void operator()(void* memory) const { std::free(memory); }
};

// An array to hand to the caller, who frees it with PK_MEMORY_free; release() it when handing it over.
template <class T> std::unique_ptr<T[], Free> caller_array(size_t n) {
    T* memory = static_cast<T*>(std::malloc(n * sizeof(T)));
    if (!memory)
        throw std::bad_alloc();
    return std::unique_ptr<T[], Free>(memory);
}

// Hands an array to the caller, who frees it with PK_MEMORY_free; null when empty.
template <class T> PK_ERROR_code_t give_array(const std::vector<T>& values, int* n, T** array) {
    if (!n || !array)
        return PK_ERROR_bad_value;
    *n = 0;
    *array = nullptr;
    if (values.empty())
        return PK_ERROR_no_errors;
    T* copy = static_cast<T*>(std::malloc(values.size() * sizeof(T)));
    if (!copy)
        return PK_ERROR_memory_full;
    std::memcpy(copy, values.data(), values.size() * sizeof(T));
    *n = static_cast<int>(values.size());
    *array = copy;
    return PK_ERROR_no_errors;
}

} // namespace pk
