#pragma once
// The coroutine types in std, from <coroutine> where the standard library has it.
// libc++ 13 (the browser build's) ships the same types only as
// <experimental/coroutine>; they are named into std here so that the routines are
// written once.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
