#pragma once

// The standard coroutine types. LLVM 14's libc++ (the web build's) has them only in
// <experimental/coroutine>, where clang 14 looks for them too; elsewhere this is <coroutine>.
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
