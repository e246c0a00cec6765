#pragma once

namespace teklo::fuzz {

// Ends the run when a property of the code under test does not hold, naming
// it on standard error; libFuzzer then keeps the input that broke it.
void Require(bool holds, const char* property);

}  // namespace teklo::fuzz
