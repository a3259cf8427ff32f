// Stops the fuzzer when a property fails; libFuzzer then keeps the input that broke it.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

[[noreturn]] void Fail(const std::string& what);

// The input as a C string literal, for failure messages.
std::string Quoted(std::string_view bytes);

}  // namespace fuzz
