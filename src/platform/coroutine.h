// The coroutine library under one name. Standard libraries that predate C++20's <coroutine> (the WebAssembly
// toolchain's libc++) ship the same types in <experimental/coroutine>; routines use sf::coro either way.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace sf::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace sf::coro
#else
#include <experimental/coroutine>
namespace sf::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace sf::coro
#endif
