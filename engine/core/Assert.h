// Programmer-error checks. On in debug and test builds; they abort with the place and the
// message. Bad data from outside (files, saves, network) never goes through here: it is
// logged and handled where it enters.
#pragma once

namespace engine::detail {
[[noreturn]] void AssertFailed(const char* expr, const char* message, const char* file, int line);
}

#if defined(NDEBUG) && !defined(BV_FORCE_ASSERTS)
#define BV_ASSERT(expr, message) ((void)0)
#else
#define BV_ASSERT(expr, message) \
    ((expr) ? (void)0 : ::engine::detail::AssertFailed(#expr, message, __FILE__, __LINE__))
#endif
