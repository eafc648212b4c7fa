// Internal: the GL driver (Mesa) keeps a few allocations of its own for the life of the
// process. Context creation and shader compilation run inside these marks so the leak checker
// of sanitizer builds reports only our leaks.
#pragma once

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define BV_IGNORE_DRIVER_LEAKS_BEGIN() __lsan_disable()
#define BV_IGNORE_DRIVER_LEAKS_END() __lsan_enable()
#else
#define BV_IGNORE_DRIVER_LEAKS_BEGIN() ((void)0)
#define BV_IGNORE_DRIVER_LEAKS_END() ((void)0)
#endif
